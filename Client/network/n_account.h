#pragma once
// What the launcher asks the server for: the register flag says whether it
// runs an account creation (1) or a login (0). The texts are kept only for
// the launcher's own use.
#include <string>
#include "platform/win32/w32_types.h"

namespace NETWORK {

struct sAccount {
    std::string user;
    std::string password;
    std::string email;
    BYTE registerflag = 0;
};

} // namespace NETWORK
