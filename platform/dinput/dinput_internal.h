#pragma once
// Shared by the DirectInput object and its devices; not for game code.
#include "platform/dinput/dinput.h"

namespace DINPUT {

enum eKind : WORD {
    KIND_KEYBOARD = 1,
    KIND_MOUSE = 2,
    KIND_CONTROLLER = 3,
};

// A device of that kind; controllers open SDL joystick `index`. Null when
// the joystick cannot be opened.
sDevice* NewDevice(eKind kind, int index);
void DeleteDevice(sDevice* device);

} // namespace DINPUT
