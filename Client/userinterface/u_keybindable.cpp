#include "Client/userinterface/u_keybindable.h"

// The interface has no code of its own; this file keeps the class's
// definition in the library's one-file-per-class layout.
