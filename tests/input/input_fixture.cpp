/*
 * Builds a small test window and feeds it synthetic SDL focus, keyboard, mouse-button, motion and
 * wheel events, all addressed to that window's SDL ID. It also provides helpers to create the
 * DirectInput object, open and acquire a device, and drain a device's buffer. Key, Button, Motion
 * and Wheel only queue their event, so nothing reaches a device until Pump runs. Focus pushes its
 * event and pumps at once. Take reads at most 512 records per call and can hand the HRESULT back
 * to the caller.
 */
#include "input_fixture.h"

#include "platform/win32/w32_message.h"
#include "platform/win32/w32_sdlevents.h"
#include "platform/win32/w32_window.h"
#include "support/t_testdevice.h"

namespace INPUTTEST {

cInputWindow::cInputWindow(bool focused) : window_(TESTSUPPORT::MakeTestWindow(64, 48)), id_(0)
{
    // If the handle has no SDL window, id_ stays 0 and every pushed event carries window ID 0.
    if (SDL_Window* sdl = W32_GetSDLWindow(window_))
        id_ = SDL_GetWindowID(sdl);
    // Whatever the driver queued about the new window first.
    Pump();
    // Focus pumps on its own, so the window's focus is settled before the constructor returns.
    Focus(focused);
}

cInputWindow::~cInputWindow()
{
    // Delivers anything still queued, then clears the message queue, so events for this window are
    // not left behind for the next one.
    Pump();
    W32_ClearMessageQueue();
    DestroyWindow(window_);
}

void cInputWindow::Push(SDL_Event event) const
{
    // The event arrives by value and SDL_PushEvent copies it into SDL's queue, so the local copy
    // may go out of scope.
    SDL_PushEvent(&event);
}

void cInputWindow::Pump()
{
    W32_PumpEvents();
}

void cInputWindow::Focus(bool gained) const
{
    SDL_Event e {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id_;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    Pump();
}

void cInputWindow::Key(SDL_Scancode code, bool down, bool repeat) const
{
    SDL_Event e {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = id_;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // The repeat flag lets tests check that auto-repeat presses are kept out of the device
    // buffers.
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = code;
    Push(e);
}

void cInputWindow::Tap(SDL_Scancode code) const
{
    Key(code, true);
    Key(code, false);
}

void cInputWindow::Button(Uint8 button, bool down) const
{
    SDL_Event e {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = id_;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    Push(e);
}

void cInputWindow::Motion(int dx, int dy) const
{
    SDL_Event e {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id_;
    // Only relative motion is set; the absolute x and y stay zero.
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    Push(e);
}

void cInputWindow::Wheel(int notches, bool flipped) const
{
    SDL_Event e {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = id_;
    // The value is raw notches; the mouse test expects 2 notches to read back as 240 and a flipped
    // 1 as -120.
    e.wheel.y = notches;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    Push(e);
}

IDirectInput8A* CreateInput()
{
    void* out = nullptr;
    // On failure the caller gets nullptr rather than a partly built object.
    if (FAILED(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &out, nullptr)))
        return nullptr;
    return static_cast<IDirectInput8A*>(out);
}

IDirectInputDevice8A* OpenDevice(IDirectInput8A* input, DWORD deviceClass, const cInputWindow& window, DWORD level,
                                 DWORD bufferSize)
{
    struct sFound
    {
        GUID guid;
        bool found;
    } found {{}, false};
    input->EnumDevices(
        deviceClass,
        [](LPCDIDEVICEINSTANCEA instance, LPVOID context) -> BOOL {
            auto* f = static_cast<sFound*>(context);
            f->guid = instance->guidInstance;
            f->found = true;
            return DIENUM_STOP;
        },
        &found, DIEDFL_ATTACHEDONLY);
    if (!found.found)
        return nullptr;
    IDirectInputDevice8A* device = nullptr;
    if (FAILED(input->CreateDevice(found.guid, &device, nullptr)))
        return nullptr;
    // Every class other than DI8DEVCLASS_KEYBOARD gets the c_dfDIMouse2 format.
    device->SetDataFormat(deviceClass == DI8DEVCLASS_KEYBOARD ? &c_dfDIKeyboard : &c_dfDIMouse2);
    device->SetCooperativeLevel(window.handle(), level);
    window.Focus(true);
    // The header gives the struct and header sizes, object 0 and DIPH_DEVICE, so the buffer size
    // applies to the whole device.
    DIPROPDWORD property {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, bufferSize};
    device->SetProperty(DIPROP_BUFFERSIZE, &property.diph);
    device->Acquire();
    return device;
}

std::vector<DIDEVICEOBJECTDATA> Take(IDirectInputDevice8A* device, HRESULT* result)
{
    // Records beyond 512 stay in the device for the next call.
    std::vector<DIDEVICEOBJECTDATA> records(512);
    DWORD count = DWORD(records.size());
    const HRESULT hr = device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), &count, 0);
    if (result)
        *result = hr;
    // DI_BUFFEROVERFLOW counts as success, so the records read with it are kept; any failure
    // yields an empty vector.
    records.resize(SUCCEEDED(hr) ? count : 0);
    return records;
}

} // namespace INPUTTEST
