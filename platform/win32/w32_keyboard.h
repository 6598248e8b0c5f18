#pragma once
// The asynchronous key state: read from SDL's keyboard state, which only
// reports keys while one of our windows has the keyboard focus, and from the
// key-down events pumped by PeekMessage/GetMessage.
#include "platform/win32/w32_types.h"

#define VK_BACK    0x08
#define VK_TAB     0x09
#define VK_RETURN  0x0D
#define VK_SHIFT   0x10
#define VK_CONTROL 0x11
#define VK_MENU    0x12
#define VK_ESCAPE  0x1B
#define VK_SPACE   0x20
#define VK_LEFT    0x25
#define VK_UP      0x26
#define VK_RIGHT   0x27
#define VK_DOWN    0x28

// Bit 0x8000: the key is down now. Bit 1: it was pressed (a key-down event
// was pumped) since the last call for this key; the call clears it, so a
// quick tap between two calls is reported once. Letters and digits use their
// upper-case ASCII codes as on Windows.
short GetAsyncKeyState(int virtualKey);

// Test hook: a key reported down regardless of the keyboard (0 = none).
void W32_SetTestKeyDown(int virtualKey);
