#pragma once
// A window of the offscreen driver and SDL events pushed through the message
// pump, as the player's keyboard and mouse would send them.
#include <SDL.h>
#include <vector>
#include "platform/dinput/dinput.h"
#include "platform/dinput/dinput_fault.h"

namespace INPUTTEST {

class cInputWindow
{
public:
    // The window has the focus unless `focused` is false.
    explicit cInputWindow(bool focused = true);
    ~cInputWindow();
    cInputWindow(const cInputWindow&) = delete;
    cInputWindow& operator=(const cInputWindow&) = delete;

    HWND handle() const { return window_; }
    Uint32 id() const { return id_; }

    void Focus(bool gained) const;
    void Key(SDL_Scancode code, bool down, bool repeat = false) const;
    // Press and release.
    void Tap(SDL_Scancode code) const;
    void Button(Uint8 button, bool down) const;
    void Motion(int dx, int dy) const;
    void Wheel(int notches, bool flipped = false) const;
    // Runs the pump, as PeekMessage does every frame.
    static void Pump();

private:
    void Push(SDL_Event event) const;

    HWND window_;
    Uint32 id_;
};

// A device opened and set up as the client does it, acquired. The window
// gains the focus after the device is bound to it: the device learns of the
// focus from the window's events, and pushed events do not reach SDL's own
// window flags.
IDirectInputDevice8A* OpenDevice(IDirectInput8A* input, DWORD deviceClass, const cInputWindow& window, DWORD level,
                                 DWORD bufferSize);

// Everything buffered, taken.
std::vector<DIDEVICEOBJECTDATA> Take(IDirectInputDevice8A* device, HRESULT* result = nullptr);

IDirectInput8A* CreateInput();

} // namespace INPUTTEST
