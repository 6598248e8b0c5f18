/*
 * Backs each HWND with a heap record that owns an SDL window and the procedure of its class.
 * Classes map names to procedures without regard to case. The set of live records is what IsWindow
 * checks, and the calls that use a handle check it there first. CreateWindow makes the SDL window
 * hidden, sends WM_GETMINMAXINFO and then WM_CREATE, and only then applies the style: WS_POPUP
 * means full screen and WS_VISIBLE shows it. One cursor counter is shared by ShowCursor,
 * DefWindowProc and SendMessage's handling of WM_SETCURSOR.
 */
#include "platform/win32/w32_window.h"

#include <SDL.h>
#include <strings.h>
#include <map>
#include <set>
#include <string>
#include "platform/win32/w32_message.h"

struct sWin32Module { int unused; };

// width and height record the size asked for at creation or by SetWindowPos; GetClientRect reads
// the live size from SDL instead.
struct sWin32Window {
    SDL_Window* sdl;
    WNDPROC procedure;
    DWORD style;
    int width;
    int height;
};

namespace {

// Orders keys with strcasecmp, so "GameWnd" and "GAMEWND" are the same key in g_classes.
struct sNoCase {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

sWin32Module g_module;
std::map<std::string, WNDPROC, sNoCase> g_classes;
std::set<HWND> g_windows;
// Starts at 0 with the pointer shown. Each ShowCursor(FALSE) lowers it and each TRUE raises it,
// and the pointer shows only while the count is 0 or more: two hides and one show leave -1,
// hidden.
int g_cursorCount = 0;

// Starts SDL video on first use, since GetSystemMetrics or CreateWindow may run before anything
// else has.
bool EnsureVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void ApplyStyle(HWND window)
{
    const bool fullScreen = (window->style & WS_POPUP) != 0;
    SDL_SetWindowFullscreen(window->sdl, fullScreen ? SDL_WINDOW_FULLSCREEN : 0);
    if (window->style & WS_VISIBLE)
        SDL_ShowWindow(window->sdl);
    else
        SDL_HideWindow(window->sdl);
}

} // namespace

HINSTANCE GetModuleHandle(LPCSTR /*name*/)
{
    return &g_module;
}

HICON LoadIcon(HINSTANCE /*instance*/, LPCSTR name)
{
    return const_cast<char*>(name);
}

HGDIOBJ GetStockObject(int object)
{
    // One is added so that object 0, WHITE_BRUSH, still gives a non-null handle.
    return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(object + 1));
}

int GetSystemMetrics(int index)
{
    if (!EnsureVideo())
        return 0;
    SDL_DisplayMode mode {};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    if (index == SM_CXSCREEN)
        return mode.w;
    if (index == SM_CYSCREEN)
        return mode.h;
    return 0;
}

WORD RegisterClass(const WNDCLASS* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc)
        return 0;
    // emplace fails for a name already present in any letter case. The atom is 0xC000 plus the
    // number of classes, so the first class gets 0xC001.
    if (!g_classes.emplace(windowClass->lpszClassName, windowClass->lpfnWndProc).second)
        return 0;
    return static_cast<WORD>(0xC000 + g_classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE /*instance*/)
{
    return className && g_classes.erase(className) ? TRUE : FALSE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD /*style*/, BOOL /*menu*/)
{
    // The window manager draws the frame outside the SDL window's size.
    return rect ? TRUE : FALSE;
}

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND /*parent*/, HMENU /*menu*/, HINSTANCE /*instance*/, LPVOID /*param*/)
{
    if (!className)
        return nullptr;
    auto found = g_classes.find(className);
    if (found == g_classes.end() || width <= 0 || height <= 0 || !EnsureVideo())
        return nullptr;
    // Made hidden so that the procedure handles WM_CREATE before anything is shown.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    SDL_Window* sdl = SDL_CreateWindow(title ? title : "", x, y, width, height, flags);
    if (!sdl)
        return nullptr;
    HWND window = new sWin32Window{sdl, found->second, static_cast<DWORD>(style), width, height};
    g_windows.insert(window);
    SDL_SetWindowData(sdl, "hwnd", window);

    MINMAXINFO limits {};
    // The requested size is offered as the maximum; only a minimum with both sides positive is
    // applied afterwards.
    limits.ptMaxTrackSize = {width, height};
    window->procedure(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    if (limits.ptMinTrackSize.x > 0 && limits.ptMinTrackSize.y > 0)
        SDL_SetWindowMinimumSize(sdl, limits.ptMinTrackSize.x, limits.ptMinTrackSize.y);
    window->procedure(window, WM_CREATE, 0, 0);
    ApplyStyle(window);
    return window;
}

BOOL DestroyWindow(HWND window)
{
    if (!IsWindow(window))
        return FALSE;
    window->procedure(window, WM_DESTROY, 0, 0);
    // Removed from the set before the record is freed, so IsWindow no longer accepts the handle.
    g_windows.erase(window);
    SDL_DestroyWindow(window->sdl);
    delete window;
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    return window && g_windows.count(window) ? TRUE : FALSE;
}

LONG GetWindowLong(HWND window, int index)
{
    // Only GWL_STYLE is kept; other indices read 0, and SetWindowLong ignores them too.
    if (!IsWindow(window) || index != GWL_STYLE)
        return 0;
    return static_cast<LONG>(window->style);
}

LONG SetWindowLong(HWND window, int index, LONG value)
{
    if (!IsWindow(window) || index != GWL_STYLE)
        return 0;
    LONG old = static_cast<LONG>(window->style);
    window->style = static_cast<DWORD>(value);
    ApplyStyle(window);
    // Ask the procedure again whether the pointer is wanted in the new style.
    SendMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), HTCLIENT);
    return old;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    if (!IsWindow(window) || !rect)
        return FALSE;
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdl, &w, &h);
    *rect = RECT{0, 0, w, h};
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND /*after*/, int x, int y, int width, int height, UINT /*flags*/)
{
    if (!IsWindow(window))
        return FALSE;
    // A non-positive width or height keeps the current size, but the window still moves.
    if (width > 0 && height > 0) {
        SDL_SetWindowSize(window->sdl, width, height);
        window->width = width;
        window->height = height;
    }
    SDL_SetWindowPosition(window->sdl, x, y);
    return TRUE;
}

BOOL ShowWindow(HWND window, int /*command*/)
{
    // The command is ignored: the window is always shown and WS_VISIBLE is set, so a later
    // ApplyStyle keeps it visible.
    if (!IsWindow(window))
        return FALSE;
    window->style |= WS_VISIBLE;
    SDL_ShowWindow(window->sdl);
    return TRUE;
}

int ShowCursor(BOOL show)
{
    g_cursorCount += show ? 1 : -1;
    // Before video starts only the count changes; SDL is told the next time the count is applied.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(g_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return g_cursorCount;
}

LRESULT DefWindowProc(HWND /*window*/, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    switch (message) {
    case WM_SETCURSOR:
        // The system's pointer, unless ShowCursor has hidden it.
        if (SDL_WasInit(SDL_INIT_VIDEO))
            SDL_ShowCursor(g_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
        // FALSE tells SendMessage not to hide the pointer.
        return FALSE;
    case WM_NCHITTEST:
        return HTCLIENT;
    default:
        return 0;
    }
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(window))
        return 0;
    LRESULT result = window->procedure(window, message, wParam, lParam);
    // A procedure that returns non-zero for WM_SETCURSOR hides the pointer, whatever the count
    // says.
    if (message == WM_SETCURSOR && result && SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(SDL_DISABLE);
    return result;
}

SDL_Window* W32_GetSDLWindow(HWND window)
{
    return IsWindow(window) ? window->sdl : nullptr;
}

HWND W32_FindWindowById(UINT sdlWindowId)
{
    // A linear search over the live windows only.
    for (HWND window : g_windows)
        if (SDL_GetWindowID(window->sdl) == sdlWindowId)
            return window;
    return nullptr;
}

// Used by the message queue.
const std::set<HWND>& W32_AllWindows()
{
    return g_windows;
}
