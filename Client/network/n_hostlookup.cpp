#include "Client/network/n_hostlookup.h"

#include <atomic>
#include <cstring>
#include <thread>
#include "platform/winsock/ws_winsock.h"

namespace NETWORK {

// What the helper thread and the caller share; whichever lets go last frees it.
struct cHostLookup::sShared {
    std::atomic<int> state{LOOKUP_PENDING};
    DWORD address = 0;
    int error = 0;
};

cHostLookup::cHostLookup(const std::string& host) : shared_(std::make_shared<sShared>())
{
    std::thread([shared = shared_, host] {
        // The result lives in this thread's own storage.
        const WINSOCK::hostent* found = WINSOCK::gethostbyname(host.c_str());
        if (found && found->h_addr_list && found->h_addr_list[0]) {
            std::memcpy(&shared->address, found->h_addr_list[0], 4);
            shared->state.store(LOOKUP_FOUND, std::memory_order_release);
        } else {
            shared->error = WINSOCK::WSAGetLastError();
            shared->state.store(LOOKUP_NOTFOUND, std::memory_order_release);
        }
    }).detach();
}

cHostLookup::~cHostLookup() = default;

cHostLookup::eState cHostLookup::State() const
{
    return static_cast<eState>(shared_->state.load(std::memory_order_acquire));
}

DWORD cHostLookup::Address() const
{
    return shared_->address;
}

int cHostLookup::Error() const
{
    return shared_->error;
}

} // namespace NETWORK
