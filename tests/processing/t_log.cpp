/*
 * Writes one plain and one coded entry, then checks the file. It expects a dated "Start Up..."
 * header, time-stamped entries with a nonzero code as eight hex digits before the text, and a
 * closing "Shut Down...".
 */
#include <gtest/gtest.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <cstdio>
#include "Client/processing/p_log.h"

TEST(Log, EntryFormatsWithAndWithoutCode)
{
    const char* name = "t_log_format.log";
    std::remove(name);
    {
        // The log is scoped so that it is closed before the file is read.
        PROCESSING::cLog log(name);
        log.Log(__FILE__, __LINE__, "plain", 0);
        log.Log(__FILE__, __LINE__, "coded", 0x8876017C);
    }
    std::ifstream in(name);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(^\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4} Start Up\.\.\.\n)")));
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\n\d\d:\d\d:\d\d plain\n)")));
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\n\d\d:\d\d:\d\d 8876017C coded\n)")));
    EXPECT_TRUE(std::regex_search(text, std::regex(R"( Shut Down\.\.\.\n$)")));
}
