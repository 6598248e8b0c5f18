/*
 * Peer side of the network tests over Winsock on the loopback address. A cListener is bound to a
 * port the system picks, which Port() reports, and Accept hands back one connected socket.
 * SendAll, ReadSome and PeerClosed then act on that socket. Every wait goes through select with a
 * timeout, so a test that gets no traffic fails instead of hanging. Frames builds the
 * [length][bytes] stream a peer writes, one length byte per packet.
 */
#include "t_netutil.h"

#include <cstring>
#include <gtest/gtest.h>

namespace NETTEST {

using WINSOCK::SOCKET;
using WINSOCK::INVALID_SOCKET;

cListener::cListener()
    : socket_(INVALID_SOCKET), port_(0)
{
    WINSOCK::WSADATA data;
    // Each listener does its own WSAStartup and pairs it with WSACleanup in the destructor;
    // Winsock counts these calls, so several listeners can be alive at once.
    WINSOCK::WSAStartup(0x0101, &data);
    socket_ = WINSOCK::socket(WINSOCK::AF_INET, WINSOCK::SOCK_STREAM, WINSOCK::IPPROTO_TCP);
    WINSOCK::sockaddr_in at;
    std::memset(&at, 0, sizeof at);
    at.sin_family = WINSOCK::AF_INET;
    // Port 0 lets the system choose a free port; getsockname reads the chosen one back in network
    // order, and ntohs turns it into the host-order value Port() returns.
    at.sin_port = 0;
    at.sin_addr.s_addr = WINSOCK::htonl(WINSOCK::INADDR_LOOPBACK);
    EXPECT_EQ(WINSOCK::bind(socket_, reinterpret_cast<WINSOCK::sockaddr*>(&at), sizeof at), 0);
    EXPECT_EQ(WINSOCK::listen(socket_, 8), 0);
    int len = sizeof at;
    EXPECT_EQ(WINSOCK::getsockname(socket_, reinterpret_cast<WINSOCK::sockaddr*>(&at), &len), 0);
    port_ = WINSOCK::ntohs(at.sin_port);
}

cListener::~cListener()
{
    Stop();
    WINSOCK::WSACleanup();
}

void cListener::Stop()
{
    if (socket_ != INVALID_SOCKET)
        WINSOCK::closesocket(socket_);
    socket_ = INVALID_SOCKET;
}

SOCKET cListener::Accept(int timeout_ms)
{
    WINSOCK::fd_set set;
    WINSOCK::WSAFDZero(&set);
    WINSOCK::WSAFDSet(socket_, &set);
    // The millisecond timeout is split into seconds and microseconds, e.g. 2500 ms becomes {2,
    // 500000}.
    const WINSOCK::timeval wait = {timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    // A timeout or a select error both give INVALID_SOCKET, so callers must check the result
    // before using it.
    if (WINSOCK::select(0, &set, nullptr, nullptr, &wait) <= 0)
        return INVALID_SOCKET;
    return WINSOCK::accept(socket_, nullptr, nullptr);
}

void SendAll(SOCKET s, const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const int n = WINSOCK::send(s, reinterpret_cast<const char*>(bytes.data() + done),
                                    static_cast<int>(bytes.size() - done), 0);
        // A failing ASSERT returns from SendAll only, so the rest of the bytes stay unsent while
        // the calling test carries on with a recorded failure.
        ASSERT_GT(n, 0);
        done += static_cast<size_t>(n);
    }
}

Bytes ReadSome(SOCKET s, int timeout_ms, int max)
{
    WINSOCK::fd_set set;
    WINSOCK::WSAFDZero(&set);
    WINSOCK::WSAFDSet(s, &set);
    const WINSOCK::timeval wait = {timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    if (WINSOCK::select(0, &set, nullptr, nullptr, &wait) <= 0)
        return {};
    Bytes buffer(static_cast<size_t>(max));
    const int n = WINSOCK::recv(s, reinterpret_cast<char*>(buffer.data()), max, 0);
    // A closed peer (recv returns 0) or a recv error both give an empty result, the same as a wait
    // in which nothing arrived.
    buffer.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return buffer;
}

bool PeerClosed(SOCKET s, int timeout_ms)
{
    WINSOCK::fd_set set;
    WINSOCK::WSAFDZero(&set);
    WINSOCK::WSAFDSet(s, &set);
    const WINSOCK::timeval wait = {timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    if (WINSOCK::select(0, &set, nullptr, nullptr, &wait) <= 0)
        return false;
    char c;
    return WINSOCK::recv(s, &c, 1, 0x2 /* peek */) == 0;
}

Bytes Frames(const std::vector<Bytes>& packets)
{
    Bytes out;
    for (const Bytes& p : packets) {
        // The length is a single byte, so each packet passed in must be under 256 bytes for its
        // frame to describe it.
        out.push_back(static_cast<BYTE>(p.size()));
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

} // namespace NETTEST
