#pragma once
// The test server's accounts: a small text file of its own, one account per
// line, "user<TAB>md5hex(password)<TAB>e-mail". Passwords are never stored:
// the client only ever sends their digest. A missing file is created with
// the demo account (user "demo", password "demo").
#include <map>
#include <string>

namespace DEVSERVER {

class cAccounts
{
public:
    static constexpr const char* kDemoUser = "demo";
    static constexpr const char* kDemoPassword = "demo";

    // Account-creation answers, as the client reads them.
    enum eCreate {
        CREATE_OK = 1,
        CREATE_TOOSHORT = 2,
        CREATE_TOOLONG = 3,
        CREATE_BADCHARS = 4,
        CREATE_EXISTS = 5,
        CREATE_FAILED = 6,
    };
    // Name rules, as the readme states them to players.
    static constexpr size_t kMinName = 3;
    static constexpr size_t kMaxName = 16;

    explicit cAccounts(std::string file);

    // Reads the file, or creates it with the demo account. False when the
    // file can be neither read nor created.
    bool Load();

    bool Exists(const std::string& user) const;
    // The stored password digest; empty for an unknown user.
    std::string PasswordDigest(const std::string& user) const;
    eCreate Create(const std::string& user, const std::string& passworddigest, const std::string& email);

    const std::string& File() const { return file_; }
    size_t Count() const { return accounts_.size(); }

private:
    struct sEntry {
        std::string user;
        std::string digest;
        std::string email;
    };
    bool Save() const;
    static std::string Key(const std::string& user);   // names are unique regardless of case

    std::string file_;
    std::map<std::string, sEntry> accounts_;
};

} // namespace DEVSERVER
