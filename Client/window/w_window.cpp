/*
 * Creates and owns one Win32 window whose client area has the requested size, centred on the
 * screen, and switches its style between windowed and pop-up. Create first drops any earlier
 * window, registers the class once per process, then grows the centred client rectangle by the
 * frame before creating. The static window procedure keeps no per-window state: it reads
 * full-screen from WS_POPUP in the window's current style, so UpdateStyle alone changes how it
 * answers.
 */
#include "Client/window/w_window.h"

#include "Client/processing/p_resource.h"

namespace WINDOW {

namespace {
const char kClassName[] = "KestrelonWnd";
const char kTitle[] = "Kestrelon v0.0.1.50";
}

cWindow::cWindow()
    : hwnd_(nullptr), width_(0), height_(0)
{
}

cWindow::~cWindow()
{
    Destroy();
}

bool cWindow::Create(DWORD width, DWORD height, HINSTANCE instance)
{
    // Destroying first lets a second Create replace the old window instead of losing its handle.
    Destroy();
    width_ = width;
    height_ = height;
    if (!instance)
        instance = GetModuleHandle(nullptr);

    WNDCLASS windowClass {};
    windowClass.lpfnWndProc = &cWindow::WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kClassName;
    // The class stays registered for the life of the process; a second
    // window reuses it.
    static bool registered = false;
    // The flag is shared by every cWindow; a failed RegisterClass leaves it false, so the next
    // Create tries again.
    if (!registered) {
        if (!RegisterClass(&windowClass))
            return false;
        registered = true;
    }

    RECT rect {};
    // Example: 640 wide on a 1920 screen gives left 640 and right 1280; a size larger than the
    // screen gives a negative origin.
    rect.left = (GetSystemMetrics(SM_CXSCREEN) - static_cast<int>(width)) / 2;
    rect.top = (GetSystemMetrics(SM_CYSCREEN) - static_cast<int>(height)) / 2;
    rect.right = rect.left + static_cast<LONG>(width);
    rect.bottom = rect.top + static_cast<LONG>(height);
    // The rectangle grows outward by caption and borders, so the client area keeps exactly width
    // by height.
    AdjustWindowRect(&rect, kWindowedStyle, FALSE);

    hwnd_ = CreateWindow(kClassName, kTitle, kWindowedStyle, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
    return hwnd_ != nullptr;
}

void cWindow::Destroy()
{
    if (hwnd_)
        DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

void cWindow::UpdateStyle(bool windowed)
{
    if (hwnd_)
        SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG>(windowed ? kWindowedStyle : kFullScreenStyle));
}

LRESULT CALLBACK cWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Derived per message from the style, since the static procedure has no cWindow to ask.
    const bool fullScreen = (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & WS_POPUP) != 0;
    switch (message) {
    case WM_CLOSE:
        // The window stays; the frame loop ends and shut-down destroys it.
        if (PROCESSING::g_resource)
            PROCESSING::g_resource->quit_ = 1;
        // Returning without DefWindowProc keeps the system from destroying the window.
        return 0;
    case WM_SETCURSOR:
        if (fullScreen)
            return TRUE;   // the game draws its own pointer
        break;
    case WM_GETMINMAXINFO: {
        MINMAXINFO* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        if (limits) {
            limits->ptMinTrackSize.x = 320;
            limits->ptMinTrackSize.y = 240;
        }
        break;
    }
    case WM_NCHITTEST:
        if (fullScreen)
            return HTCLIENT;
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace WINDOW
