#pragma once
// Anything that receives bound keys: the key control calls OnKey with the
// action number the owner chose when it bound the key.
#include "platform/win32/w32_types.h"

namespace USERINTERFACE {

class cKeyBindable
{
public:
    // state: 0 the key went down, 2 it came up. The key control ignores the
    // result.
    virtual bool OnKey(DWORD action, DWORD state) = 0;

protected:
    // Owners are destroyed through their own type, never through this base.
    ~cKeyBindable() = default;
};

} // namespace USERINTERFACE
