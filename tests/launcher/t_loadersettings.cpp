// Storing the launcher's tabs into the settings table and loading them back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include "Client/fileio/f_config.h"
#include "Client/graphics/g_enumeration.h"
#include "Client/window/w_loadersettings.h"

using WINDOW::cLoaderSettings;
using WINDOW::sLoaderFields;

namespace {

const char* const kKiruDigest = "1294c89671a474e0dd9951cc6b32605c";
const char* const kSecretDigest = "5ebe2294ecd0e0f08eab7690d2a6ee69";

std::string Text(const FILEIO::cConfig& config, const char* name)
{
    std::string value = "<absent>";
    config.GetString(name, &value);
    return value;
}

// The table as it comes back from the file: what the next start sees.
void ReloadFromText(FILEIO::cConfig& config)
{
    const std::string text = config.SerializeText();
    config.Clear();
    config.Parse(text.c_str(), false);
}

} // namespace

TEST(LoaderSettings, RememberedDigestIsNeverHashedTwice)
{
    FILEIO::cConfig config;
    config.SetInt("login remember", 1);
    config.SetString("login username", "pilot");
    config.SetString("login password", kSecretDigest);
    cLoaderSettings settings(config, nullptr);

    sLoaderFields fields;
    settings.Load(cLoaderSettings::TAB_CONNECT, fields);
    EXPECT_TRUE(fields.remember);
    EXPECT_EQ(fields.username, "pilot");
    EXPECT_EQ(fields.password, kSecretDigest);
    EXPECT_TRUE(fields.digestunedited);

    // Stored and loaded again several times (every Connect does that).
    for (int i = 0; i < 3; ++i) {
        ReloadFromText(config);
        settings.Store(cLoaderSettings::TAB_CONNECT, fields);
        settings.Load(cLoaderSettings::TAB_CONNECT, fields);
    }
    EXPECT_EQ(Text(config, "login password"), kSecretDigest);
    EXPECT_EQ(fields.password, kSecretDigest);

    // Once the player types a new password, that is hashed.
    fields.password = "kiru";
    fields.digestunedited = false;
    settings.Store(cLoaderSettings::TAB_CONNECT, fields);
    EXPECT_EQ(Text(config, "login password"), kKiruDigest);
}

TEST(LoaderSettings, LoadTurnsAnythingButADigestIntoOne)
{
    struct { const char* stored; const char* loaded; } cases[] = {
        {"kiru", kKiruDigest},                                           // an old file's password
        // A digest is used as written, upper-case digits too: the file and
        // what is sent stay as they are.
        {"5EBE2294ECD0E0F08EAB7690D2A6EE69", "5EBE2294ECD0E0F08EAB7690D2A6EE69"},
        {"12345678901234567890123456789012", "12345678901234567890123456789012"},   // all digits
    };
    for (const auto& c : cases) {
        FILEIO::cConfig config;
        config.Parse((std::string("login remember = 1\nlogin password = ") + c.stored + "\n").c_str(), false);
        cLoaderSettings settings(config, nullptr);
        sLoaderFields fields;
        settings.Load(cLoaderSettings::TAB_CONNECT, fields);
        EXPECT_EQ(fields.password, c.loaded) << c.stored;
        EXPECT_EQ(fields.digest, c.loaded) << c.stored;
        EXPECT_TRUE(fields.digestunedited) << c.stored;
        settings.Store(cLoaderSettings::TAB_CONNECT, fields);
        EXPECT_EQ(Text(config, "login password"), c.loaded) << c.stored;
    }
}

TEST(LoaderSettings, UncheckedRememberWritesNeitherNameNorPassword)
{
    FILEIO::cConfig config;
    cLoaderSettings settings(config, nullptr);
    sLoaderFields fields;
    fields.username = "pilot";
    fields.password = "secret";
    fields.remember = false;
    settings.Store(cLoaderSettings::TAB_CONNECT, fields);
    EXPECT_EQ(Text(config, "login username"), "<absent>");
    EXPECT_EQ(Text(config, "login password"), "<absent>");
    int remember = -1;
    EXPECT_TRUE(config.GetInt("login remember", &remember));
    EXPECT_EQ(remember, 0);

    // Unchecking it later writes nothing either: what an earlier run
    // remembered stays as it was, and the new name and password are not
    // written.
    fields.remember = true;
    settings.Store(cLoaderSettings::TAB_CONNECT, fields);
    EXPECT_EQ(Text(config, "login password"), kSecretDigest);
    fields.remember = false;
    fields.username = "other";
    fields.password = "kiru";
    settings.Store(cLoaderSettings::TAB_CONNECT, fields);
    ReloadFromText(config);
    EXPECT_EQ(Text(config, "login username"), "pilot");
    EXPECT_EQ(Text(config, "login password"), kSecretDigest);
    const std::string file = config.SerializeText();
    EXPECT_EQ(file.find("other"), std::string::npos) << file;
    EXPECT_EQ(file.find(kKiruDigest), std::string::npos) << file;
}

TEST(LoaderSettings, ConnectFieldsRoundTripThroughTheFile)
{
    // The port field is stored as the integer it converts to, whatever it
    // holds; the field shows that integer again when the file has it as one.
    struct { const char* port; int stored; const char* loaded; } ports[] = {
        {"8008", 8008, "8008"},
        {"65535", 65535, "65535"},
        {"70000", 70000, "70000"},
        {"", 0, "0"},
        {"abc", 0, "0"},
        {" 8009x", 8009, "8009"},
        {"007", 7, "7"},
        // A sign is written, but the file reads "-5" back as text, not as a
        // port: the field keeps what it showed.
        {"-5", -5, "8008"},
        {"99999999999", 2147483647, "2147483647"},
    };
    for (const auto& p : ports) {
        SCOPED_TRACE(p.port);
        FILEIO::cConfig config;
        cLoaderSettings settings(config, nullptr);
        sLoaderFields fields;
        fields.address = "game.example.org";
        fields.port = p.port;
        fields.username = "pilot";
        fields.remember = true;
        settings.Store(cLoaderSettings::TAB_CONNECT, fields);
        int port = -1;
        EXPECT_TRUE(config.GetInt("server port", &port));
        EXPECT_EQ(port, p.stored);
        ReloadFromText(config);

        sLoaderFields loaded;
        settings.Load(cLoaderSettings::TAB_CONNECT, loaded);
        EXPECT_EQ(loaded.address, "game.example.org");
        EXPECT_EQ(loaded.username, "pilot");
        EXPECT_EQ(loaded.port, p.loaded);
    }
}

TEST(LoaderSettings, ConfigTabReplacesTheWholeTable)
{
    FILEIO::cConfig config;
    config.SetInt("window width", 1024);
    config.SetString("login password", kSecretDigest);
    cLoaderSettings settings(config, nullptr);

    sLoaderFields fields;
    settings.Load(cLoaderSettings::TAB_CONFIG, fields);
    EXPECT_NE(fields.configtext.find("window width = 1024\r\n"), std::string::npos);

    // The player deletes the digest line and changes the width.
    fields.configtext = "window width = 800\nfullscreen mode = 1\n";
    settings.Store(cLoaderSettings::TAB_CONFIG, fields);
    int width = 0;
    EXPECT_TRUE(config.GetInt("window width", &width));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(Text(config, "login password"), "<absent>");
    EXPECT_EQ(config.Count(), 2);
}

TEST(LoaderSettings, VideoTabKeys)
{
    FILEIO::cConfig config;
    cLoaderSettings settings(config, nullptr);
    sLoaderFields fields;
    fields.texture32 = true;
    fields.depth24 = false;
    fields.adapter = 0;
    fields.mode = 1;
    settings.Store(cLoaderSettings::TAB_VIDEO, fields);
    struct { const char* name; int value; } keys[] = {
        {"texture bits", 32}, {"depth stencil bits", 16}, {"fullscreen adapter", 0}, {"fullscreen mode", 1},
    };
    for (const auto& k : keys) {
        int value = -1;
        EXPECT_TRUE(config.GetInt(k.name, &value)) << k.name;
        EXPECT_EQ(value, k.value) << k.name;
    }

    sLoaderFields loaded;
    settings.Load(cLoaderSettings::TAB_VIDEO, loaded);
    EXPECT_TRUE(loaded.texture32);
    EXPECT_FALSE(loaded.depth24);
    EXPECT_EQ(loaded.mode, 1);

    // A mode that is not in the list leaves the selection alone.
    config.SetInt("fullscreen mode", 40);
    settings.Load(cLoaderSettings::TAB_VIDEO, loaded);
    EXPECT_EQ(loaded.mode, 1);
}

TEST(LoaderSettings, VideoListsComeFromTheEnumeration)
{
    GRAPHICS::cEnumeration enumeration;
    enumeration.adaptercount_ = 2;
    enumeration.adapters_.reset(new GRAPHICS::cEnumeration::sAdapter[2]);
    std::snprintf(enumeration.adapters_[0].identifier_.Description,
                  sizeof enumeration.adapters_[0].identifier_.Description, "First/Display & Co");
    std::snprintf(enumeration.adapters_[1].identifier_.Description,
                  sizeof enumeration.adapters_[1].identifier_.Description, "Second");
    GRAPHICS::cEnumeration::sAdapter& second = enumeration.adapters_[1];
    second.modes_.reset(new D3DDISPLAYMODE[3]);
    second.modecount_ = 3;
    second.modes_[0] = {800, 600, 60, D3DFMT_X8R8G8B8};
    second.modes_[1] = {1024, 768, 85, D3DFMT_R5G6B5};
    second.modes_[2] = {1280, 1024, 75, D3DFMT_A8};

    FILEIO::cConfig config;
    cLoaderSettings settings(config, &enumeration);
    EXPECT_EQ(settings.AdapterNames(), (std::vector<std::string>{"First/Display & Co", "Second"}));
    EXPECT_EQ(settings.ModeNames(0), (std::vector<std::string>{"Windowed", "Custom"}));
    EXPECT_EQ(settings.ModeNames(1), (std::vector<std::string>{"Windowed", "Custom", "800x600 32-bit 60 Hz",
                                                               "1024x768 16-bit 85 Hz", "1280x1024 -1-bit 75 Hz"}));
    EXPECT_EQ(settings.ModeNames(2).size(), 2u);
    EXPECT_EQ(settings.ModeNames(-1).size(), 2u);

    // The second adapter's third mode: list entry 4, which start-up reads as
    // entry 4 - 2 of that adapter.
    sLoaderFields fields;
    fields.adapter = 1;
    fields.mode = 4;
    settings.Store(cLoaderSettings::TAB_VIDEO, fields);
    sLoaderFields loaded;
    settings.Load(cLoaderSettings::TAB_VIDEO, loaded);
    EXPECT_EQ(loaded.adapter, 1);
    EXPECT_EQ(loaded.mode, 4);

    // Adapter 0 has no mode 4: the mode is not taken over.
    config.SetInt("fullscreen adapter", 0);
    sLoaderFields other;
    settings.Load(cLoaderSettings::TAB_VIDEO, other);
    EXPECT_EQ(other.adapter, 0);
    EXPECT_EQ(other.mode, 0);
}
