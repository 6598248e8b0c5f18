#pragma once
// A host-name look-up that never keeps the caller waiting: it runs on a
// helper thread of its own, and the caller asks now and then whether it has
// ended. A look-up that is no longer wanted is simply dropped; its thread
// ends on its own when the name service answers, and touches nothing of the
// caller's.
#include <memory>
#include <string>
#include "platform/win32/w32_types.h"

namespace NETWORK {

class cHostLookup
{
public:
    enum eState { LOOKUP_PENDING = 0, LOOKUP_FOUND = 1, LOOKUP_NOTFOUND = 2 };

    explicit cHostLookup(const std::string& host);
    ~cHostLookup();
    cHostLookup(const cHostLookup&) = delete;
    cHostLookup& operator=(const cHostLookup&) = delete;

    eState State() const;
    // The first IPv4 address found, in network byte order; valid once found.
    DWORD Address() const;
    // The look-up's error code (Winsock's) when nothing was found.
    int Error() const;

private:
    struct sShared;
    std::shared_ptr<sShared> shared_;
};

} // namespace NETWORK
