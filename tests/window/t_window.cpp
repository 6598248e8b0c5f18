/*
 * Tests WINDOW::cWindow through the SDL window found from its handle: client size, centring,
 * minimum size and style after Create, replacement on a second Create, and clean-up on Destroy. A
 * second test sends a close event and checks that it sets quit_ on the resource
 * PROCESSING::g_resource points at. A third checks the style and pointer switch that UpdateStyle
 * makes. The close test must set g_resource before pumping and reset it before its local resource
 * goes out of scope.
 */
#include <gtest/gtest.h>
#include <SDL.h>
#include "Client/processing/p_resource.h"
#include "Client/window/w_window.h"
#include "platform/win32/w32_message.h"

namespace {

// A frame's message step: at most one message, dispatched.
void PumpOneMessage()
{
    MSG msg {};
    // The non-removing peek comes first so that GetMessage never blocks on an empty queue.
    if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace

TEST(Window, CreatedCentredWithTheClientSize)
{
    WINDOW::cWindow window;
    ASSERT_TRUE(window.Create(640, 480, nullptr));
    SDL_Window* sdl = W32_GetSDLWindow(window.GetHandle());
    ASSERT_NE(sdl, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Kestrelon v0.0.1.50");
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(window.GetWidth(), 640u);
    EXPECT_EQ(window.GetHeight(), 480u);
    SDL_DisplayMode desktop {};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    // Centred with integer halving: a 1920 x 1080 desktop gives (640, 300).
    EXPECT_EQ(x, (desktop.w - 640) / 2);
    EXPECT_EQ(y, (desktop.h - 480) / 2);
    int minW = 0, minH = 0;
    SDL_GetWindowMinimumSize(sdl, &minW, &minH);
    EXPECT_EQ(minW, 320);
    EXPECT_EQ(minH, 240);
    EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window.GetHandle(), GWL_STYLE)), 0x10CA0000u);

    // A second Create replaces the window; Destroy clears the handle.
    HWND first = window.GetHandle();
    ASSERT_TRUE(window.Create(400, 300, nullptr));
    EXPECT_FALSE(IsWindow(first));
    window.Destroy();
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_EQ(W32_GetSDLWindow(first), nullptr);
}

TEST(Window, CloseBoxSetsTheQuitFlag)
{
    PROCESSING::cResource resource;
    PROCESSING::g_resource = &resource;
    WINDOW::cWindow window;
    ASSERT_TRUE(window.Create(400, 300, nullptr));
    W32_ClearMessageQueue();

    SDL_Event event {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(W32_GetSDLWindow(window.GetHandle()));
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    // At most ten messages, stopping once quit_ is set, so the test cannot hang if the close never
    // arrives.
    for (int i = 0; i < 10 && !resource.quit_; ++i)
        PumpOneMessage();
    EXPECT_EQ(resource.quit_, 1);
    // The window is left for shut-down to destroy.
    EXPECT_TRUE(IsWindow(window.GetHandle()));
    PROCESSING::g_resource = nullptr;
}

TEST(Window, NoSystemPointerInFullScreen)
{
    WINDOW::cWindow window;
    ASSERT_TRUE(window.Create(400, 300, nullptr));
    HWND hwnd = window.GetHandle();
    // Passing false gives the full-screen style, and true restores the windowed one; each call
    // also switches the pointer.
    window.UpdateStyle(false);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)), 0x90000000u);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, 0), HTCLIENT);
    window.UpdateStyle(true);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)), 0x10CA0000u);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}
