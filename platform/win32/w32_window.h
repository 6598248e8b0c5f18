#pragma once
// Window classes, windows and the window procedure over SDL2. An HWND is our
// own window record; it owns the SDL_Window and knows the procedure of its
// class. Frame decorations belong to the window manager, so a window's outer
// rectangle here is its client rectangle.
#include "platform/win32/w32_types.h"

struct SDL_Window;

#define CALLBACK
#define WINAPI

typedef LRESULT (CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void* HICON;
typedef void* HCURSOR;
typedef void* HBRUSH;
typedef void* HMENU;
typedef void* HGDIOBJ;

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// Window messages the layer sends or posts.
#define WM_CREATE        0x0001
#define WM_DESTROY       0x0002
#define WM_MOVE          0x0003
#define WM_SIZE          0x0005
#define WM_ACTIVATE      0x0006
#define WM_SETFOCUS      0x0007
#define WM_KILLFOCUS     0x0008
#define WM_CLOSE         0x0010
#define WM_QUIT          0x0012
#define WM_SETCURSOR     0x0020
#define WM_GETMINMAXINFO 0x0024
#define WM_NCHITTEST     0x0084
#define WM_USER          0x0400

#define HTCLIENT 1

// Window styles.
#define WS_OVERLAPPED  0x00000000L
#define WS_POPUP       0x80000000L
#define WS_VISIBLE     0x10000000L
#define WS_CAPTION     0x00C00000L
#define WS_SYSMENU     0x00080000L
#define WS_THICKFRAME  0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L

#define GWL_STYLE (-16)

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1

#define WHITE_BRUSH 0
#define IDI_APPLICATION ((LPCSTR)32512)

#define SW_SHOW 5

HINSTANCE GetModuleHandle(LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
HGDIOBJ GetStockObject(int object);
int GetSystemMetrics(int index);

// Class names are compared without regard to case. Returns a non-zero atom,
// or 0 when the class exists already or has no procedure.
WORD RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);

// The largest width or height a window can be made with (SDL's limit).
#define W32_MAX_WINDOW_SIZE 16384

// Creates an OpenGL-capable SDL window (not resizable) at (x, y) of size
// width x height; WS_POPUP makes it full screen. Sends WM_GETMINMAXINFO so
// the procedure can set a minimum size. Null on failure.
HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
LONG GetWindowLong(HWND window, int index);
// GWL_STYLE: switches between windowed and full screen by the WS_POPUP bit.
LONG SetWindowLong(HWND window, int index, LONG value);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL SetWindowPos(HWND window, HWND after, int x, int y, int width, int height, UINT flags);
BOOL ShowWindow(HWND window, int command);
int ShowCursor(BOOL show);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The SDL window behind a handle (null for null or a destroyed window). The
// graphics and input layers bind to it.
SDL_Window* W32_GetSDLWindow(HWND window);
// The handle of an SDL window id, null when it is none of ours.
HWND W32_FindWindowById(UINT sdlWindowId);
