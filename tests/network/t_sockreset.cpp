/*
 * Bounded waits and an abortive close on raw POSIX sockets; both waits recheck their condition
 * about once a millisecond until a steady-clock deadline, and report a timeout as false.
 */
#include "t_sockreset.h"

#include <chrono>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace NETTEST {

bool WaitUnread(int s, unsigned bytes, int timeout_ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int unread = 0;
        // A failed ioctl or a negative count counts as not yet; with bytes 0, any successful query
        // returns true.
        if (::ioctl(s, FIONREAD, &unread) == 0 && unread >= 0 && static_cast<unsigned>(unread) >= bytes)
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        pollfd one = {s, POLLIN, 0};
        ::poll(&one, 1, 1);
    }
}

void CloseWithReset(int s)
{
    // Linger on with a zero timeout makes close drop unsent data and send a reset.
    const linger now = {1, 0};
    ::setsockopt(s, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(s);
}

bool WaitHangUp(int s, int timeout_ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // Readable data is there all along; only the hang-up counts.
        pollfd one = {s, 0, 0};
        if (::poll(&one, 1, 1) > 0 && (one.revents & (POLLERR | POLLHUP)))
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
    }
}

} // namespace NETTEST
