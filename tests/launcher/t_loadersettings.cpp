// Storing the launcher's tabs into the settings table and loading them back.
#include <gtest/gtest.h>

#include <string>
#include "Client/fileio/f_config.h"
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
        {"5EBE2294ECD0E0F08EAB7690D2A6EE69", kSecretDigest},            // upper-case digits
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

    // Unchecking it later forgets what an earlier run remembered.
    fields.remember = true;
    settings.Store(cLoaderSettings::TAB_CONNECT, fields);
    EXPECT_EQ(Text(config, "login password"), kSecretDigest);
    fields.remember = false;
    settings.Store(cLoaderSettings::TAB_CONNECT, fields);
    const std::string file = config.SerializeText();
    EXPECT_EQ(file.find(kSecretDigest), std::string::npos) << file;
    EXPECT_EQ(file.find("pilot"), std::string::npos) << file;
}

TEST(LoaderSettings, ConnectFieldsRoundTripThroughTheFile)
{
    struct { const char* port; bool number; } ports[] = {
        {"8008", true}, {"65535", true}, {"70000", true}, {"abc", false}, {"-5", false}, {"", false},
        {"99999999999", false},
    };
    for (const auto& p : ports) {
        FILEIO::cConfig config;
        cLoaderSettings settings(config, nullptr);
        sLoaderFields fields;
        fields.address = "game.example.org";
        fields.port = p.port;
        fields.username = "007";    // digits only: the file reads it as a number
        fields.remember = true;
        settings.Store(cLoaderSettings::TAB_CONNECT, fields);
        int port = 0;
        EXPECT_EQ(config.GetInt("server port", &port), p.number) << p.port;
        ReloadFromText(config);

        sLoaderFields loaded;
        settings.Load(cLoaderSettings::TAB_CONNECT, loaded);
        EXPECT_EQ(loaded.address, "game.example.org");
        EXPECT_EQ(loaded.username, "007");
        if (*p.port) {
            EXPECT_EQ(loaded.port, p.port);
        }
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
