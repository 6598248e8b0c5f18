#pragma once
// Test hooks of the input layer. Always compiled in, inert until a test
// arms them.
#include "platform/win32/w32_types.h"

namespace DINPUT {
namespace FAULT {

// Back to one keyboard, one mouse, nothing failing.
void Clear();
// DirectInput8Create fails (as on a system without DirectInput).
void FailCreate(bool fail);
// How many keyboards and mice EnumDevices reports (SDL shows one of each).
void SetAttached(DWORD keyboards, DWORD mice);
// The nth CreateDevice from now fails (1: the next one; 0: none).
void FailCreateDevice(DWORD nth);

} // namespace FAULT
} // namespace DINPUT
