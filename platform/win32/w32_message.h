#pragma once
// The message queue. PeekMessage pumps SDL's events: window events become
// messages for the window procedure (close -> WM_CLOSE, focus, size, cursor
// entry -> WM_SETCURSOR); every event is also handed to the input listeners
// of the layer (platform/win32/w32_sdlevents.h), so keyboard and mouse input
// reaches the input devices at once.
#include "platform/win32/w32_window.h"

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

#define PM_NOREMOVE 0x0000
#define PM_REMOVE   0x0001

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits for a message; 0 when it is WM_QUIT, -1 when nothing can ever come.
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// True once the system asked the program to end (SIGINT, SIGTERM, session
// end) while no game window pumps the queue, e.g. during the launcher dialog.
// Looks without taking the request, so the frame loop still sees it.
BOOL W32_QuitRequested();

// Test hook: drops every queued message.
void W32_ClearMessageQueue();
