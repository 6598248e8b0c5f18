#pragma once
// The game's window: the device draws into it, input and sound are bound to
// it. Closing it asks the frame loop to end.
#include "platform/win32/w32_window.h"

namespace WINDOW {

class cWindow
{
public:
    cWindow();
    ~cWindow();
    cWindow(const cWindow&) = delete;
    cWindow& operator=(const cWindow&) = delete;

    // A window with the given client size, centred on the screen. A null
    // instance means the program's own module.
    bool Create(DWORD width, DWORD height, HINSTANCE instance);
    void Destroy();
    // Windowed or full-screen style, from the renderer's windowed flag.
    void UpdateStyle(bool windowed);

    HWND GetHandle() const { return hwnd_; }
    DWORD GetWidth() const { return width_; }
    DWORD GetHeight() const { return height_; }

    static const DWORD kWindowedStyle = 0x10CA0000;   // visible, caption, system menu, minimise box
    static const DWORD kFullScreenStyle = 0x90000000; // pop-up, visible

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND hwnd_;
    DWORD width_;
    DWORD height_;
};

} // namespace WINDOW
