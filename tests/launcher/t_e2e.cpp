// The real program under a virtual X display: log in through the launcher
// with the demo account of the local test server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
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

// Runs e2e_login.sh, which brings its own virtual display; its exit
// status. The work folder stays behind with the screenshots and the logs.
// env (variable assignments) goes before the command, redirect after it.
int RunScript(const std::string& work, const std::string& mode, const std::string& env = "",
              const std::string& redirect = "")
{
    const std::string script = std::string(KESTRELON_SOURCE_DIR) + "/tests/launcher/e2e_login.sh";
    const std::string command =
        env + " bash '" + script + "' '" + KESTRELON_RUN_DIR + "' '" + work + "' " + mode + " " + redirect;
    return std::system(command.c_str());
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Why the end-to-end runs cannot run here, or empty.
std::string MissingTools()
{
    if (!HaveTool("Xvfb") || !HaveTool("xdotool") || !HaveTool("import"))
        return "Xvfb, xdotool and ImageMagick's import are needed";
    const std::string run = KESTRELON_RUN_DIR;
    if (!Exists(run + "/kestrelon") || !Exists(run + "/devserver"))
        return "build kestrelon and devserver first";
    return "";
}

} // namespace

// Log in, reach space, chat, fire, dock, launch and quit with Escape.
TEST(LauncherEndToEnd, DemoAccountFliesDocksAndLaunches)
{
    if (const std::string why = MissingTools(); !why.empty())
        GTEST_SKIP() << why;
    const std::string work = std::string(KESTRELON_RUN_DIR) + "/../tests/launcher-e2e";
    EXPECT_EQ(RunScript(work, ""), 0) << "see " << work;
    EXPECT_TRUE(Exists(work + "/launcher.png"));
    EXPECT_TRUE(Exists(work + "/space.png"));
    EXPECT_TRUE(Exists(work + "/combat.png"));
    EXPECT_TRUE(Exists(work + "/docked.png"));
}

// Docked, buy fuel on the fuel screen, launch, dock again: the fuel is
// still there.
TEST(LauncherEndToEnd, FuelBoughtIsStillThereAfterDockingAgain)
{
    if (const std::string why = MissingTools(); !why.empty())
        GTEST_SKIP() << why;
    const std::string work = std::string(KESTRELON_RUN_DIR) + "/../tests/launcher-e2e-trade";
    EXPECT_EQ(RunScript(work, "trade"), 0) << "see " << work;
    EXPECT_TRUE(Exists(work + "/fuel.png"));
}

// A run that stalls fails by its own deadline, before the test's time-out,
// and says which step it was in: here a deadline that has passed before the
// first wait.
TEST(LauncherEndToEnd, ARunPastItsDeadlineSaysWhichStepItWasIn)
{
    if (const std::string why = MissingTools(); !why.empty())
        GTEST_SKIP() << why;
    const std::string work = std::string(KESTRELON_RUN_DIR) + "/../tests/launcher-e2e-deadline";
    const std::string said = work + "-stderr.txt";
    const int status = RunScript(work, "", "KESTRELON_E2E_DEADLINE=0", "2>'" + said + "'");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text = ReadFile(said);
    EXPECT_TRUE(std::regex_search(text, std::regex("(^|\n)e2e: [a-z][^:]*: did not finish within the run's deadline of 0 s")))
        << text;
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
