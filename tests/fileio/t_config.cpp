#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "Client/fileio/f_config.h"

namespace {

std::string ReadAll(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// What one entry answers: its integer (if any) and its text (if any).
struct sAnswer {
    bool isint;
    int intvalue;
    bool hastext;
    std::string text;
};

sAnswer Ask(const FILEIO::cConfig& config, const char* name)
{
    sAnswer answer {false, -999, false, ""};
    answer.isint = config.GetInt(name, &answer.intvalue);
    answer.hastext = config.GetString(name, &answer.text);
    return answer;
}

} // namespace

TEST(Config, ParseClassifiesValues)
{
    struct sCase {
        const char* line;
        bool exists;      // the entry is there (possibly without value)
        bool isint;
        int intvalue;
        bool hastext;
        const char* text; // what GetString answers
        const char* saved; // the entry's line in the serialized text
    };
    const sCase cases[] = {
        {"a = 5", true, true, 5, false, "", "a = 5"},
        {"a = 5.0", true, false, 0, false, "", "a = 5.000000"},
        {"a = .5", true, false, 0, false, "", "a = 0.500000"},
        {"a = -5", true, false, 0, true, "-5", "a = -5"},
        {"a = 1.2.3", true, false, 0, true, "1.2.3", "a = 1.2.3"},
        {"a = x = y", true, false, 0, true, "x = y", "a = x = y"},
        {"a", true, false, 0, false, "", "a"},
        {"a =", true, false, 0, false, "", "a"},
        {"a =   \r", true, false, 0, false, "", "a"},
        {"a = 5 // x", true, false, 0, true, "5 // x", "a = 5 // x"},
        {"  a  =  hello world  \r", true, false, 0, true, "hello world", "a = hello world"},
        {"a = 007", true, true, 7, false, "", "a = 7"},
        {"a = 99999999999", true, false, 0, true, "99999999999", "a = 99999999999"},
        {"a = 2147483647", true, true, 2147483647, false, "", "a = 2147483647"},
        {"// a = 5", false, false, 0, false, "", nullptr},
        {"   // a = 5", false, false, 0, false, "", nullptr},
        {"= 5", false, false, 0, false, "", nullptr},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.line);
        FILEIO::cConfig config;
        ASSERT_TRUE(config.Parse(c.line, false));
        EXPECT_EQ(config.Count(), c.exists ? 1 : 0);
        sAnswer answer = Ask(config, "a");
        EXPECT_EQ(answer.isint, c.isint);
        if (c.isint) {
            EXPECT_EQ(answer.intvalue, c.intvalue);
        }
        EXPECT_EQ(answer.hastext, c.hastext);
        if (c.hastext) {
            EXPECT_EQ(answer.text, c.text);
        }
        if (c.saved) {
            EXPECT_NE(config.SerializeText().find(std::string("\r\n") + c.saved + "\r\n"), std::string::npos);
        }
    }
    FILEIO::cConfig config;
    EXPECT_FALSE(config.Parse(nullptr, false));
}

TEST(Config, ValuesAreKeptAsWrittenThroughSaveAndReload)
{
    // A value that is not only digits (and one '.') is a string, kept as
    // written whatever characters it holds. A value the program sets is held
    // as given; only the file leaves out a line feed, which it cannot hold
    // inside a value. Saved and loaded again, the table is what was saved.
    struct sCase {
        const char* line;   // parsed, or
        const char* set;    // set with SetString
        bool isint;
        bool hastext;
        std::string text;
        const char* fromfile = nullptr;   // when the saved value reads back otherwise
    };
    const sCase cases[] = {
        {"a = 1\t2", nullptr, false, true, "1\t2"},
        {"a = 80\x01" "08", nullptr, false, true, "80\x01" "08"},
        {"a = \x01\x02\x7F", nullptr, false, true, "\x01\x02\x7F"},
        {"a =\x1B \x01 \r", nullptr, false, true, "\x1B \x01"},
        {"a = 12\x01", nullptr, false, true, "12\x01"},
        {"a = x\ry", nullptr, false, true, "x\ry"},
        {"a = \t \r", nullptr, false, false, ""},
        {"a = 12\t\r", nullptr, true, false, ""},
        {nullptr, "x\ny = 1\nb = 2", false, true, "x\ny = 1\nb = 2", "xy = 1b = 2"},
        {nullptr, "1\t2", false, true, "1\t2"},
        {nullptr, "one\r\ntwo", false, true, "one\r\ntwo", "one\rtwo"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.line ? c.line : c.set);
        FILEIO::cConfig loaded;
        if (c.line) {
            ASSERT_TRUE(loaded.Parse(c.line, false));
        } else {
            ASSERT_TRUE(loaded.SetString("a", c.set));
        }
        const std::string saved = loaded.SerializeText();
        FILEIO::cConfig reloaded;
        ASSERT_TRUE(reloaded.Parse(saved.c_str(), false));
        EXPECT_EQ(reloaded.SerializeText(), saved);
        for (const FILEIO::cConfig* config : {&loaded, &reloaded}) {
            EXPECT_EQ(config->Count(), 1);
            sAnswer answer = Ask(*config, "a");
            EXPECT_EQ(answer.isint, c.isint);
            EXPECT_EQ(answer.hastext, c.hastext);
            EXPECT_EQ(answer.text, config == &reloaded && c.fromfile ? c.fromfile : c.text);
        }
    }
}

TEST(Config, LinesEndingsAndReplacement)
{
    FILEIO::cConfig config;
    ASSERT_TRUE(config.Parse("x\r\ny\nz = 1\r\nz = 2\n\n  \r\nw = 3", false));
    EXPECT_EQ(config.Count(), 4);
    int z = 0, w = 0;
    EXPECT_TRUE(config.GetInt("Z", &z));
    EXPECT_EQ(z, 2);
    EXPECT_TRUE(config.GetInt("w", &w));
    EXPECT_EQ(w, 3);
    // The parse stops at the first zero byte; an owned text is released.
    char* owned = new char[8];
    std::snprintf(owned, 8, "q = 4");
    owned[3] = 0;
    ASSERT_TRUE(config.Parse(owned, true));
    EXPECT_EQ(config.Count(), 5);
    EXPECT_FALSE(config.GetInt("q", &z));
}

TEST(Config, OrderNamesAndCapacity)
{
    FILEIO::cConfig config;
    EXPECT_TRUE(config.SetInt("abc", 1));
    EXPECT_TRUE(config.SetInt("Abc", 2));   // the same entry
    EXPECT_TRUE(config.SetInt("ab", 3));
    EXPECT_TRUE(config.SetInt("a_", 4));
    EXPECT_TRUE(config.SetInt("aZ", 5));
    EXPECT_TRUE(config.SetString("\xE9t\xE9", "high bytes"));
    EXPECT_EQ(config.Count(), 5);
    int value = 0;
    EXPECT_TRUE(config.GetInt("ABC", &value));
    EXPECT_EQ(value, 2);
    const std::string text = config.SerializeText();
    const size_t ab = text.find("\r\nab = "), abc = text.find("\r\nabc = "), az = text.find("\r\naZ = "),
                 underscore = text.find("\r\na_ = "), high = text.find("\r\n\xE9t\xE9 = ");
    EXPECT_LT(ab, abc);          // the shorter name first
    EXPECT_LT(abc, az);
    EXPECT_LT(az, underscore);   // '_' after the letters
    EXPECT_LT(underscore, high); // bytes above 0x7F last, never upper-cased

    EXPECT_TRUE(config.SetNone(std::string(31, 'n').c_str()));
    EXPECT_FALSE(config.SetNone(std::string(32, 'n').c_str()));
    EXPECT_FALSE(config.SetString(std::string(32, 'n').c_str(), "x"));

    FILEIO::cConfig table;
    EXPECT_EQ(table.Capacity(), 64);
    char name[16];
    for (int i = 0; i < 256; ++i) {
        std::snprintf(name, sizeof name, "key%03d", i);
        ASSERT_TRUE(table.SetInt(name, i));
        if (i == 63) {
            EXPECT_EQ(table.Capacity(), 64);
        }
        if (i == 64) {
            EXPECT_EQ(table.Capacity(), 96);
        }
    }
    EXPECT_EQ(table.Capacity(), 256);
    EXPECT_FALSE(table.SetInt("one more", 1));
    EXPECT_TRUE(table.SetInt("key100", 7));   // replacing still works when full
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.Capacity(), 256);
}

TEST(Config, SerializeHeaderAndLines)
{
    FILEIO::cConfig config;
    config.SetNone("b none");
    config.SetInt("c int", -12);
    config.SetFloat("d float", 0.5f);
    config.SetString("e string", "some text");
    int length = 0;
    std::unique_ptr<char[]> text(config.Serialize(&length));
    const std::string expected =
        "// This config is automatically\r\n"
        "// generated. Comments will be\r\n"
        "// overwritten. Do not edit\r\n"
        "// unless you know what you're\r\n"
        "// doing!\r\n"
        "\r\n"
        "b none\r\n"
        "c int = -12\r\n"
        "d float = 0.500000\r\n"
        "e string = some text\r\n";
    EXPECT_EQ(std::string(text.get(), length), expected);
}

TEST(Config, SaveAndLoadKeepTheKindOfEachValue)
{
    // Numbers are written in the program's own format; a string that looks
    // like a number comes back as one, and a negative number as a string.
    const char* file = "t_config_roundtrip.cfg";
    std::remove(file);
    {
        FILEIO::cConfig config;
        config.SetString("login username", "pilot");
        config.SetString("digits", "007");
        config.SetString("line breaks", "one\r\ntwo\nthree");
        std::string held;
        EXPECT_TRUE(config.GetString("line breaks", &held));
        EXPECT_EQ(held, "one\r\ntwo\nthree");
        config.SetInt("server port", 8008);
        config.SetInt("negative", -12);
        config.SetFloat("ratio", 0.25f);
        config.SetNone("flag");
        ASSERT_TRUE(config.Save(file));
    }
    for (int generation = 0; generation < 2; ++generation) {
        SCOPED_TRACE(generation);
        // The string "007" is written as it is; loaded, it is the number 7,
        // and that is what the next save writes.
        const std::string saved = ReadAll(file);
        EXPECT_NE(saved.find("\r\nratio = 0.250000\r\n"), std::string::npos) << saved;
        const std::string digits = generation == 0 ? "\r\ndigits = 007\r\n" : "\r\ndigits = 7\r\n";
        EXPECT_NE(saved.find(digits), std::string::npos) << saved;
        FILEIO::cConfig config;
        ASSERT_TRUE(config.Load(file));
        EXPECT_EQ(config.Count(), 7);
        std::string text;
        EXPECT_TRUE(config.GetString("login username", &text));
        EXPECT_EQ(text, "pilot");
        EXPECT_TRUE(config.GetString("line breaks", &text));
        EXPECT_EQ(text, "one\rtwothree");
        int number = 0;
        EXPECT_FALSE(config.GetString("digits", &text));
        EXPECT_TRUE(config.GetInt("digits", &number));
        EXPECT_EQ(number, 7);
        EXPECT_TRUE(config.GetInt("server port", &number));
        EXPECT_EQ(number, 8008);
        EXPECT_FALSE(config.GetInt("negative", &number));
        EXPECT_TRUE(config.GetString("negative", &text));
        EXPECT_EQ(text, "-12");
        EXPECT_FALSE(config.GetString("ratio", &text));
        EXPECT_FALSE(config.GetString("flag", &text));
        ASSERT_TRUE(config.Save(file));
    }
    // Only the owner may read it: it can hold a password digest.
    struct stat info {};
    ASSERT_EQ(::stat(file, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_NE(::access((std::string(file) + ".tmp").c_str(), F_OK), 0);
    std::remove(file);
}

// The text GetString gives stays where it is while other entries are added
// around it, before and after it in the order and past a growth of the
// table, and while they change.
TEST(Config, StringTextStaysPutWhileOtherEntriesAreAdded)
{
    FILEIO::cConfig config;
    ASSERT_TRUE(config.SetString("m name", "pilot"));
    const char* held = nullptr;
    ASSERT_TRUE(config.GetString("m name", &held));
    for (int i = 0; i < 100; ++i) {
        const std::string before = "a" + std::to_string(i), after = "z" + std::to_string(i);
        ASSERT_TRUE(config.SetString(before.c_str(), "short"));
        ASSERT_TRUE(config.SetInt(after.c_str(), i));
        ASSERT_TRUE(config.SetString(before.c_str(), "changed"));
    }
    const int initial = FILEIO::cConfig::kInitialCapacity;
    ASSERT_GT(config.Capacity(), initial);
    const char* now = nullptr;
    ASSERT_TRUE(config.GetString("m name", &now));
    EXPECT_EQ(now, held);
    EXPECT_STREQ(held, "pilot");
}

TEST(Config, LoadMissingEmptyAndAdding)
{
    FILEIO::cConfig config;
    EXPECT_FALSE(config.Load("t_config_does_not_exist.cfg"));
    // A folder where the file should be opens for reading on Linux, but it
    // is not a settings file.
    const char* folder = "t_config_folder.cfg";
    ::rmdir(folder);
    ASSERT_EQ(::mkdir(folder, 0700), 0);
    EXPECT_FALSE(config.Load(folder));
    ::rmdir(folder);
    const char* file = "t_config_empty.cfg";
    { std::ofstream out(file); }
    config.SetInt("kept", 1);
    EXPECT_TRUE(config.Load(file));
    { std::ofstream out(file, std::ios::binary); out << "added = 2\r\n"; }
    EXPECT_TRUE(config.Load(file));
    int value = 0;
    EXPECT_TRUE(config.GetInt("kept", &value));
    EXPECT_TRUE(config.GetInt("added", &value));
    EXPECT_EQ(value, 2);
    std::remove(file);
}

TEST(Config, FailedSaveKeepsTheOldFile)
{
    // The temporary file cannot be made (a folder is in its place), as when
    // the disk is full or the folder read-only: the old file must stay whole.
    const std::string file = "t_config_failsave.cfg";
    const std::string blocker = file + ".tmp";
    ::rmdir(blocker.c_str());
    { std::ofstream out(file, std::ios::binary); out << "old = 1\r\n"; }
    ASSERT_EQ(::mkdir(blocker.c_str(), 0700), 0);
    FILEIO::cConfig config;
    config.SetInt("new", 2);
    EXPECT_FALSE(config.Save(file.c_str()));
    EXPECT_EQ(ReadAll(file), "old = 1\r\n");
    ::rmdir(blocker.c_str());
    std::remove(file.c_str());
}

TEST(Config, CheckedIntegerSettings)
{
    FILEIO::cConfig config;
    config.Parse("window width = 1024\r\nwindow height = 4294968320\r\nfullscreen mode = -1\r\n"
                 "fullscreen adapter = 7\r\n", false);
    struct sCase {
        const char* name;
        int fallback, low, high, expected;
    };
    const sCase cases[] = {
        {"window width", 800, 320, 16384, 1024},
        {"window height", 600, 240, 16384, 600},    // 2^32 + 1024, too large for an integer: a string
        {"fullscreen mode", 0, 0, 5, 0},            // "-1" is not an integer setting
        {"fullscreen adapter", 0, 0, 1, 0},         // out of range
        {"fullscreen adapter", 0, 0, 7, 7},
        {"missing", 42, 0, 1, 42},                  // the default even outside the range
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PROCESSING::ReadCheckedInt(config, c.name, c.fallback, c.low, c.high), c.expected);
    }
}
