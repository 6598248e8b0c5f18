#pragma once
// A game state: in space or docked. Its constructor files the processes of
// the state, together with those every state shares, in the scheduler; its
// destructor takes all of it down again. Only the state-change processor
// creates and deletes states, one at a time.
#include "platform/win32/w32_types.h"

namespace PROCESSING {

class cStateBase
{
public:
    enum : DWORD {
        KIND_SPACE = 0,
        KIND_DOCKED = 1,
    };

    explicit cStateBase(DWORD kind);
    virtual ~cStateBase();
    cStateBase(const cStateBase&) = delete;
    cStateBase& operator=(const cStateBase&) = delete;
};

} // namespace PROCESSING
