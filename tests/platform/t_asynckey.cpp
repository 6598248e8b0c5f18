// The asynchronous key state's low bit: a key pressed since the last reading
// of that key, even when it went up again before the reading.
#include <gtest/gtest.h>
#include "platform/win32/w32_keyboard.h"
#include "platform/win32/w32_message.h"
#include "platform/win32/w32_sdlevents.h"
#include "platform/win32/w32_window.h"
#include "support/t_testdevice.h"

namespace {

void Key(SDL_Scancode code, bool down)
{
    SDL_Event e {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

void Tap(SDL_Scancode code)
{
    Key(code, true);
    Key(code, false);
}

// What the frame loop does first each frame: peek, which pumps the events.
void PeekOnce()
{
    MSG msg {};
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

} // namespace

TEST(AsyncKeyState, ATapBetweenTwoReadingsIsReportedOnce)
{
    HWND window = TESTSUPPORT::MakeTestWindow(32, 24);
    ASSERT_NE(window, nullptr);
    PeekOnce();
    for (int key : {VK_ESCAPE, VK_SHIFT, int('A')})
        GetAsyncKeyState(key);   // clears whatever the window's start left

    struct Row { const char* what; SDL_Scancode tapped; int key; } rows[] = {
        {"Escape", SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {"a letter", SDL_SCANCODE_A, 'A'},
        {"the right-hand shift for VK_SHIFT", SDL_SCANCODE_RSHIFT, VK_SHIFT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Tap(row.tapped);
        EXPECT_EQ(GetAsyncKeyState(row.key), 0) << "not pumped yet";
        PeekOnce();
        EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0) << "another key";
        EXPECT_EQ(GetAsyncKeyState(row.key), 1);
        EXPECT_EQ(GetAsyncKeyState(row.key), 0) << "the reading cleared it";
    }

    // Two taps before one reading are one report; a release alone is none.
    Tap(SDL_SCANCODE_ESCAPE);
    Tap(SDL_SCANCODE_ESCAPE);
    Key(SDL_SCANCODE_SPACE, false);
    PeekOnce();
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 1);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE), 0);

    W32_ClearMessageQueue();
    DestroyWindow(window);
}
