/*
 * Checks the Win32 layer on a POSIX system. It covers paths resolved against the case used on disk
 * with backslashes turned to slashes, the message queue's order and quit, a message box that
 * prints instead of showing, and the nanosecond performance counter beside the millisecond clock.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <string>
#include "platform/win32/w32_message.h"
#include "platform/win32/w32_msgbox.h"
#include "platform/win32/w32_path.h"
#include "platform/win32/w32_time.h"

TEST(Win32, PathsWithBackslashesAndAnyCase)
{
    const std::string root = "t_win32_paths";
    ::mkdir(root.c_str(), 0700);
    ::mkdir((root + "/Data").c_str(), 0700);
    ::mkdir((root + "/Data/Texture").c_str(), 0700);
    { std::ofstream out(root + "/Data/Texture/Ship.PNG"); out << "x"; }

    struct sCase {
        std::string name;
        std::string expected;
    };
    // Existing files match whatever case is given. The missing file keeps "data" as written even
    // though "Data" exists, so when the whole path is not found only the slashes change.
    const sCase cases[] = {
        {root + "\\Data\\Texture\\Ship.PNG", root + "/Data/Texture/Ship.PNG"},
        {root + "\\data\\texture\\ship.png", root + "/Data/Texture/Ship.PNG"},
        {root + "/DATA/texture/SHIP.png", root + "/Data/Texture/Ship.PNG"},
        // Missing files keep the converted name, so they can be created.
        {root + "\\data\\new.cfg", root + "/data/new.cfg"},
        {"", ""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(W32_NativePath(c.name.c_str()), c.expected);
    }
    // A null name gives an empty string, just as the empty name does.
    EXPECT_EQ(W32_NativePath(nullptr), "");
    std::remove((root + "/Data/Texture/Ship.PNG").c_str());
    ::rmdir((root + "/Data/Texture").c_str());
    ::rmdir((root + "/Data").c_str());
    ::rmdir(root.c_str());
}

TEST(Win32, MessageQueueOrderAndQuit)
{
    W32_ClearMessageQueue();
    MSG msg {};
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(PostMessage(nullptr, WM_USER + 1, 11, 0));
    // Quit is posted after the user message and is still read after it.
    PostQuitMessage(3);
    EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), TRUE);   // peek left it there
    EXPECT_EQ(msg.wParam, 11u);
    // GetMessage returns FALSE for WM_QUIT and puts the code given to PostQuitMessage in wParam.
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), FALSE);  // WM_QUIT
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Win32, MessageBoxWithoutDialogsReturnsAtOnce)
{
    ::setenv("KESTRELON_NO_DIALOGS", "1", 1);
    ::testing::internal::CaptureStderr();
    // With KESTRELON_NO_DIALOGS set, the box writes "caption: text" to standard error and returns
    // IDOK without waiting.
    EXPECT_EQ(MessageBox(nullptr, "text of the box", "Fatal error", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Fatal error: text of the box\n");
}

TEST(Win32, Clocks)
{
    LARGE_INTEGER frequency {}, a {}, b {};
    EXPECT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000000LL);
    EXPECT_TRUE(QueryPerformanceCounter(&a));
    const DWORD before = timeGetTime();
    Sleep(3);
    EXPECT_TRUE(QueryPerformanceCounter(&b));
    // The counter ticks in nanoseconds, so Sleep(3) moves it by at least 3 000 000.
    EXPECT_GE(b.QuadPart - a.QuadPart, 3000000LL);
    // timeGetTime is allowed 2 ms, one less than the sleep. The DWORD cast keeps the difference
    // right across a wrap.
    EXPECT_GE(static_cast<DWORD>(timeGetTime() - before), 2u);
}
