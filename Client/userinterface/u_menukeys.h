#pragma once
// The key actions the star-base screens bind and forward to their widgets,
// and the codes a widget adds to its id when it tells its owner something.
#include "platform/win32/w32_types.h"

namespace USERINTERFACE {

enum eMenuKey : DWORD {
    MENUKEY_ENTER = 0,
    MENUKEY_DOWN = 1,
    MENUKEY_UP = 2,
    MENUKEY_LEFT = 3,
    MENUKEY_RIGHT = 4,
};

enum eMenuKeyState : DWORD {
    MENUKEY_PRESSED = 0,
    MENUKEY_RELEASED = 2,
};

enum eMenuNotify : DWORD {
    MENUNOTIFY_ACTIVATE = 0,    // the widget itself was activated
    MENUNOTIFY_LEAVEDOWN = 1,   // Down on the last position
    MENUNOTIFY_LEAVEUP = 2,     // Up on the first position
    MENUNOTIFY_CLICKED = 3,     // give the widget the focus
};

// Text colours of menu entries.
const DWORD kMenuTextFocused = 0xFFFFFFFF;
const DWORD kMenuTextNormal = 0xFFC0C0C0;

} // namespace USERINTERFACE
