/*
 * Keeps the local test server's accounts both in a tab-separated text file and in a map keyed by
 * the lower-cased user name, so lookups ignore the case of the name. Load must run first: it fills
 * the map from the file, or, when the file cannot be opened, seeds the map with the demo account
 * and writes a new file. Exists and PasswordDigest only read the map. Create checks a new name,
 * digest and e-mail, adds the entry and saves the whole map, and removes the entry again if the
 * save fails.
 */
#include "tools/devserver/ds_accounts.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>
#include "Shared/math/m_md5.h"

namespace DEVSERVER {

namespace {

// A digest is exactly 32 characters, each a digit or a lower-case a to f; upper-case hex is
// refused.
bool IsDigest(const std::string& text)
{
    if (text.size() != 32)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'a' && c <= 'f'))
            return false;
    return true;
}

// Tabs and line breaks would break the file's lines.
bool IsPlainText(const std::string& text)
{
    for (char c : text)
        if (c == '\t' || c == '\r' || c == '\n')
            return false;
    return true;
}

} // namespace

cAccounts::cAccounts(std::string file)
    : file_(std::move(file))
{
}

std::string cAccounts::Key(const std::string& user)
{
    std::string key = user;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool cAccounts::Load()
{
    accounts_.clear();
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        accounts_[Key(kDemoUser)] = {kDemoUser, MATH::Md5Hex(kDemoPassword), "demo@localhost"};
        return Save();
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        sEntry e;
        // A line needs at least a user and a digest; the e-mail is the rest of the line and may be
        // empty.
        if (!std::getline(fields, e.user, '\t') || !std::getline(fields, e.digest, '\t'))
            continue;
        std::getline(fields, e.email);
        if (e.user.empty() || !IsDigest(e.digest))
            continue;   // a damaged line is skipped, the rest still loads
        // A later line whose name differs only in case replaces the earlier entry.
        accounts_[Key(e.user)] = e;
    }
    return true;
}

bool cAccounts::Save() const
{
    // Written beside the file and renamed over it, so a crash never leaves
    // half a file.
    const std::string temp = file_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << "# Accounts of the local test server: user, md5 of the password, e-mail.\n"
               "# The demo account is user \"demo\" with password \"demo\".\n";
        for (const auto& [key, e] : accounts_)
            out << e.user << '\t' << e.digest << '\t' << e.email << '\n';
        if (!out.flush())
            return false;
    }
    return std::rename(temp.c_str(), file_.c_str()) == 0;
}

bool cAccounts::Exists(const std::string& user) const
{
    return accounts_.count(Key(user)) != 0;
}

std::string cAccounts::PasswordDigest(const std::string& user) const
{
    const auto it = accounts_.find(Key(user));
    return it == accounts_.end() ? std::string() : it->second.digest;
}

cAccounts::eCreate cAccounts::Create(const std::string& user, const std::string& passworddigest,
                                     const std::string& email)
{
    if (user.size() < kMinName)
        return CREATE_TOOSHORT;
    if (user.size() > kMaxName)
        return CREATE_TOOLONG;
    // Names hold only letters, digits and underscores, so they can never contain a tab or a line
    // break.
    for (char c : user)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return CREATE_BADCHARS;
    if (Exists(user))
        return CREATE_EXISTS;
    if (!IsDigest(passworddigest) || !IsPlainText(email))
        return CREATE_FAILED;
    // The entry goes in before saving because Save writes the map; on failure it is erased, so the
    // map again matches the unchanged file.
    accounts_[Key(user)] = {user, passworddigest, email};
    if (!Save()) {
        accounts_.erase(Key(user));
        return CREATE_FAILED;
    }
    return CREATE_OK;
}

} // namespace DEVSERVER
