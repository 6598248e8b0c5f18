// The real program under a virtual X display: log in through the launcher
// with the demo account of the local test server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool HaveTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

// Log in, reach space, chat, fire, dock, launch and quit with Escape.
TEST(LauncherEndToEnd, DemoAccountFliesDocksAndLaunches)
{
    const std::string run = KESTRELON_RUN_DIR;
    if (!HaveTool("xvfb-run") || !HaveTool("xdotool"))
        GTEST_SKIP() << "xvfb-run and xdotool are needed";
    if (!Exists(run + "/kestrelon") || !Exists(run + "/devserver"))
        GTEST_SKIP() << "build kestrelon and devserver first";
    // The work folder stays behind with the launcher's screenshot and the logs.
    const std::string work = std::string(KESTRELON_RUN_DIR) + "/../tests/launcher-e2e";
    const std::string script = std::string(KESTRELON_SOURCE_DIR) + "/tests/launcher/e2e_login.sh";
    const std::string command = "xvfb-run -a -s '-screen 0 1024x768x24' bash '" + script + "' '" + run + "' '" +
                                work + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "see " << work;
    EXPECT_TRUE(Exists(work + "/launcher.png"));
    EXPECT_TRUE(Exists(work + "/space.png"));
    EXPECT_TRUE(Exists(work + "/combat.png"));
    EXPECT_TRUE(Exists(work + "/docked.png"));
}

TEST(LauncherEndToEnd, WithoutADisplayTheProgramSaysSoAndFails)
{
    const std::string run = KESTRELON_RUN_DIR;
    if (!Exists(run + "/kestrelon"))
        GTEST_SKIP() << "build kestrelon first";
    const std::string work = std::string(KESTRELON_RUN_DIR) + "/../tests/launcher-nodisplay";
    const std::string command = "rm -rf '" + work + "' && mkdir -p '" + work + "' && cd '" + work +
                                "' && ln -s '" + run + "/data' data && env -u DISPLAY KESTRELON_NO_DIALOGS=1 '" +
                                run + "/kestrelon' 2>stderr.txt";
    const int status = std::system(command.c_str());
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_EQ(std::system(("grep -qi 'display' '" + work + "/stderr.txt'").c_str()), 0);
    EXPECT_TRUE(Exists(work + "/settings.cfg"));
}
