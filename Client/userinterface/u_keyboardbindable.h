#pragma once
// A receiver of typed text (the console). While it is the key control's
// capture target, the key control fills the three members every frame and
// calls OnText; no key binding is served meanwhile.
#include "platform/dinput/dinput.h"

namespace USERINTERFACE {

class cKeyboardBindable
{
public:
    static const DWORD kMaxEvents = 256;

    cKeyboardBindable();
    virtual void OnText() = 0;

    // This frame's keyboard events, presses and releases.
    DWORD eventcount_;
    DIDEVICEOBJECTDATA events_[kMaxEvents];
    // The characters of this frame's presses, NUL-terminated.
    char text_[kMaxEvents + 1];

protected:
    // Receivers are destroyed through their own type, never through this base.
    ~cKeyboardBindable() = default;
};

} // namespace USERINTERFACE
