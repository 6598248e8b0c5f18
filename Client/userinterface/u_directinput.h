#pragma once
// Every attached keyboard, game controller and mouse, opened through
// DirectInput, and the few reads the client needs. Only keyboard 0 and
// mouse 0 are read; controllers are opened and never acquired or read.
// Reads of a device that was not opened (or with no DirectInput at all)
// deliver nothing.
#include <vector>
#include "platform/dinput/dinput.h"

namespace USERINTERFACE {

class cDirectInput
{
public:
    // Buffer sizes in records; a keyboard read takes at most one buffer.
    static const DWORD kKeyboardBuffer = 256;
    static const DWORD kMouseBuffer = 16;
    // Records asked for when peeking at a mouse: more than it can hold.
    static const DWORD kMousePeek = 32;

    cDirectInput(HINSTANCE instance, HWND window);
    ~cDirectInput();
    cDirectInput(const cDirectInput&) = delete;
    cDirectInput& operator=(const cDirectInput&) = delete;

    // Takes up to 256 records into `events` and returns how many; with a
    // null pointer the buffered events are thrown away and 0 returned.
    DWORD ReadKeyboard(DWORD index, DIDEVICEOBJECTDATA* events);
    void ReadKeyboardState(DWORD index);
    // From the state the last ReadKeyboardState read.
    bool IsKeyDown(BYTE code) const { return (keyboardstate_[code] & 0x80) != 0; }
    // The mouse's buffered records, oldest first (empty when none).
    void ReadMouse(DWORD index, std::vector<DIDEVICEOBJECTDATA>& events);
    void FlushMouse(DWORD index);

    BYTE KeyboardCount() const { return keyboardcount_; }
    BYTE ControllerCount() const { return controllercount_; }
    BYTE MouseCount() const { return mousecount_; }

private:
    static BOOL CALLBACK OnKeyboard(LPCDIDEVICEINSTANCEA instance, LPVOID self);
    static BOOL CALLBACK OnController(LPCDIDEVICEINSTANCEA instance, LPVOID self);
    static BOOL CALLBACK OnMouse(LPCDIDEVICEINSTANCEA instance, LPVOID self);
    // The device callback's steps for one class; the list and count of that
    // class grow only when every step worked.
    void Open(LPCDIDEVICEINSTANCEA instance, std::vector<IDirectInputDevice8A*>& list, BYTE& count,
              const DIDATAFORMAT* format, DWORD level, DWORD buffer);
    IDirectInputDevice8A* Keyboard(DWORD index) const;
    IDirectInputDevice8A* Mouse(DWORD index) const;

    HWND window_;
    BYTE keyboardstate_[256];
    std::vector<IDirectInputDevice8A*> keyboards_;
    std::vector<IDirectInputDevice8A*> controllers_;
    std::vector<IDirectInputDevice8A*> mice_;
    BYTE keyboardcount_;
    BYTE controllercount_;
    BYTE mousecount_;
    IDirectInput8A* directinput_;
};

} // namespace USERINTERFACE
