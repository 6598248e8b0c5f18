/*
 * A capture target starts with no events and an all-NUL text before the key control first fills
 * it.
 */
#include "Client/userinterface/u_keyboardbindable.h"

#include <cstring>

namespace USERINTERFACE {

cKeyboardBindable::cKeyboardBindable() : eventcount_(0)
{
    std::memset(events_, 0, sizeof events_);
    std::memset(text_, 0, sizeof text_);
}

} // namespace USERINTERFACE
