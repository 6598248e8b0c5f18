#include "Client/window/w_loadersettings.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include "Client/fileio/f_config.h"
#include "Client/graphics/g_enumeration.h"
#include "Shared/math/m_md5.h"

namespace {

const char* const kRemember = "login remember";
const char* const kHostname = "server hostname";
const char* const kPort = "server port";
const char* const kUsername = "login username";
const char* const kPassword = "login password";
const char* const kTextureBits = "texture bits";
const char* const kDepthBits = "depth stencil bits";
const char* const kAdapter = "fullscreen adapter";
const char* const kMode = "fullscreen mode";

const size_t kDigestLength = 32;

bool IsDigest(const std::string& text)
{
    if (text.size() != kDigestLength)
        return false;
    for (char c : text)
        if (!std::isxdigit((unsigned char)c))
            return false;
    return true;
}

// A port text of digits only (at most nine, so it fits an int) is stored as
// the number. Anything else is kept as the text the player typed: the
// connect step then refuses it by name instead of connecting to whatever a
// lenient conversion would make of it.
bool PortNumber(const std::string& text, int* value)
{
    if (text.empty() || text.size() > 9)
        return false;
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    *value = number;
    return true;
}

} // namespace

namespace WINDOW {

cLoaderSettings::cLoaderSettings(FILEIO::cConfig& config, const GRAPHICS::cEnumeration* enumeration)
    : config_(config), enumeration_(enumeration)
{
}

void cLoaderSettings::Store(int tab, const sLoaderFields& fields)
{
    switch (tab) {
    case TAB_CONNECT:
        StoreConnect(fields);
        break;
    case TAB_VIDEO:
        StoreVideo(fields);
        break;
    case TAB_CONFIG:
        config_.Clear();
        config_.Parse(fields.configtext.c_str(), false);
        break;
    default:
        break;
    }
}

void cLoaderSettings::Load(int tab, sLoaderFields& fields) const
{
    switch (tab) {
    case TAB_CONNECT:
        LoadConnect(fields);
        break;
    case TAB_VIDEO:
        LoadVideo(fields);
        break;
    case TAB_CONFIG:
        fields.configtext = config_.SerializeText();
        break;
    default:
        break;
    }
}

void cLoaderSettings::StoreConnect(const sLoaderFields& fields)
{
    config_.SetInt(kRemember, fields.remember ? 1 : 0);
    config_.SetString(kHostname, fields.address.c_str());
    int port = 0;
    if (PortNumber(fields.port, &port))
        config_.SetInt(kPort, port);
    else
        config_.SetString(kPort, fields.port.c_str());
    if (!fields.remember) {
        // The digest is as good as the password to anyone reading the file;
        // a player who stops remembering must not leave it behind.
        Forget(kUsername);
        Forget(kPassword);
        return;
    }
    config_.SetString(kUsername, fields.username.c_str());
    const std::string digest = fields.digestunedited ? fields.digest : MATH::Md5Hex(fields.password);
    config_.SetString(kPassword, digest.c_str());
}

void cLoaderSettings::StoreVideo(const sLoaderFields& fields)
{
    config_.SetInt(kTextureBits, fields.texture32 ? 32 : 16);
    config_.SetInt(kDepthBits, fields.depth24 ? 24 : 16);
    config_.SetInt(kAdapter, fields.adapter);
    config_.SetInt(kMode, fields.mode);
}

void cLoaderSettings::LoadConnect(sLoaderFields& fields) const
{
    int remember = 0;
    config_.GetInt(kRemember, &remember);
    fields.remember = remember != 0;
    ReadText(kHostname, &fields.address);
    int port = 0;
    if (config_.GetInt(kPort, &port)) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", port);
        fields.port = text;
    } else {
        ReadText(kPort, &fields.port);
    }
    if (!fields.remember)
        return;
    ReadText(kUsername, &fields.username);
    std::string digest;
    if (!ReadText(kPassword, &digest))
        return;
    // An older file may hold the password itself: it becomes its digest now
    // and is never written again.
    if (!IsDigest(digest))
        digest = MATH::Md5Hex(digest);
    // The server compares lower-case digits.
    for (char& c : digest)
        c = (char)std::tolower((unsigned char)c);
    fields.digest = digest;
    fields.password = digest;
    fields.digestunedited = true;
}

void cLoaderSettings::LoadVideo(sLoaderFields& fields) const
{
    int value = 0;
    if (config_.GetInt(kTextureBits, &value))
        fields.texture32 = value == 32;
    if (config_.GetInt(kDepthBits, &value))
        fields.depth24 = value == 24;
    // Indexes outside the lists (another machine's settings, a hand-edited
    // file) leave the selection as it is rather than selecting nothing.
    if (config_.GetInt(kAdapter, &value) && value >= 0 && value < (int)AdapterNames().size()) {
        if (value != fields.adapter)
            fields.mode = 0;
        fields.adapter = value;
    }
    if (config_.GetInt(kMode, &value) && value >= 0 && value < (int)ModeNames(fields.adapter).size())
        fields.mode = value;
}

bool cLoaderSettings::ReadText(const char* name, std::string* value) const
{
    return config_.GetString(name, value);
}

void cLoaderSettings::Forget(const char* name)
{
    // Whatever it holds: a name of digits only is a number in the file.
    if (config_.Has(name))
        config_.SetNone(name);
}

std::vector<std::string> cLoaderSettings::AdapterNames() const
{
    std::vector<std::string> names;
    if (!enumeration_)
        return names;
    for (DWORD a = 0; a < enumeration_->adaptercount_; ++a) {
        const char* description = enumeration_->adapters_[a].identifier_.Description;
        // The identifier is a fixed array; do not trust it to be terminated.
        names.push_back(std::string(description, strnlen(description, sizeof enumeration_->adapters_[a].identifier_.Description)));
    }
    return names;
}

std::vector<std::string> cLoaderSettings::ModeNames(int adapter) const
{
    std::vector<std::string> names = {"Windowed", "Custom"};
    if (!enumeration_ || adapter < 0 || DWORD(adapter) >= enumeration_->adaptercount_)
        return names;
    const GRAPHICS::cEnumeration::sAdapter& entry = enumeration_->adapters_[adapter];
    for (DWORD m = 0; m < entry.modecount_; ++m) {
        const D3DDISPLAYMODE& mode = entry.modes_[m];
        const int bits = mode.Format == D3DFMT_X8R8G8B8 ? 32 : mode.Format == D3DFMT_R5G6B5 ? 16 : -1;
        char text[64];
        std::snprintf(text, sizeof text, "%dx%d %d-bit %d Hz", int(mode.Width), int(mode.Height), bits,
                      int(mode.RefreshRate));
        names.push_back(text);
    }
    return names;
}

} // namespace WINDOW
