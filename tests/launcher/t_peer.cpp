/*
 * Runs a loopback TCP server for tests. The constructor listens on a port the system picks, Accept
 * takes one client, and ReadPacket and SendPacket exchange frames made of one length byte followed
 * by that many payload bytes. Bytes that have arrived but are not yet part of a whole frame wait
 * in pending_: Fill and ClientClosed append to it, and ReadPacket takes frames from its front.
 */
#include "t_peer.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>

namespace LAUNCHERTEST {

using WINSOCK::INVALID_SOCKET;

namespace {

// Waits up to timeout_ms for s to become readable. On a listener, readable means a connection is
// waiting to be accepted. 2500 ms becomes {2 s, 500000 µs}.
bool Readable(WINSOCK::SOCKET s, int timeout_ms)
{
    WINSOCK::fd_set set;
    WINSOCK::WSAFDZero(&set);
    WINSOCK::WSAFDSet(s, &set);
    const WINSOCK::timeval wait = {timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    return WINSOCK::select(0, &set, nullptr, nullptr, &wait) > 0;
}

} // namespace

cPeer::cPeer()
    : listener_(INVALID_SOCKET), client_(INVALID_SOCKET), port_(0)
{
    WINSOCK::WSADATA data;
    WINSOCK::WSAStartup(0x0101, &data);
    listener_ = WINSOCK::socket(WINSOCK::AF_INET, WINSOCK::SOCK_STREAM, WINSOCK::IPPROTO_TCP);
    WINSOCK::sockaddr_in at;
    std::memset(&at, 0, sizeof at);
    at.sin_family = WINSOCK::AF_INET;
    at.sin_addr.s_addr = WINSOCK::htonl(WINSOCK::INADDR_LOOPBACK);
    EXPECT_EQ(WINSOCK::bind(listener_, reinterpret_cast<WINSOCK::sockaddr*>(&at), sizeof at), 0);
    EXPECT_EQ(WINSOCK::listen(listener_, 8), 0);
    int len = sizeof at;
    // The port stays 0 from the memset, so bind takes any free port; getsockname reads back which
    // one Port() reports.
    EXPECT_EQ(WINSOCK::getsockname(listener_, reinterpret_cast<WINSOCK::sockaddr*>(&at), &len), 0);
    port_ = WINSOCK::ntohs(at.sin_port);
}

cPeer::~cPeer()
{
    // Both sockets are closed before WSACleanup.
    CloseClient();
    StopListening();
    WINSOCK::WSACleanup();
}

bool cPeer::Accept(int timeout_ms)
{
    // Any earlier connection and its unread bytes are dropped first.
    CloseClient();
    if (listener_ == INVALID_SOCKET || !Readable(listener_, timeout_ms))
        return false;
    client_ = WINSOCK::accept(listener_, nullptr, nullptr);
    return client_ != INVALID_SOCKET;
}

bool cPeer::Fill(int timeout_ms)
{
    if (client_ == INVALID_SOCKET || !Readable(client_, timeout_ms))
        return false;
    char buffer[1024];
    const int n = WINSOCK::recv(client_, buffer, sizeof buffer, 0);
    if (n <= 0)
        return false;
    pending_.insert(pending_.end(), buffer, buffer + n);
    return true;
}

Bytes cPeer::ReadPacket(int timeout_ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // Loops until pending_ holds a whole frame. With pending_ = {3, 'a', 'b'} it needs 4 bytes but
    // has 3, so it reads more. Each Fill gets only the time left until end, which keeps the total
    // wait within timeout_ms.
    while (pending_.empty() || pending_.size() < size_t(pending_[0]) + 1) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now()).count();
        if (left <= 0 || !Fill(int(left)))
            return {};
    }
    const size_t length = pending_[0];
    // A zero length byte yields an empty packet, the same value a timeout returns.
    Bytes packet(pending_.begin() + 1, pending_.begin() + 1 + length);
    pending_.erase(pending_.begin(), pending_.begin() + 1 + length);
    return packet;
}

void cPeer::SendPacket(const Bytes& packet)
{
    ASSERT_NE(client_, INVALID_SOCKET);
    Bytes frame;
    frame.push_back(BYTE(packet.size()));
    frame.insert(frame.end(), packet.begin(), packet.end());
    ASSERT_EQ(WINSOCK::send(client_, reinterpret_cast<const char*>(frame.data()), int(frame.size()), 0),
              int(frame.size()));
}

void cPeer::CloseClient()
{
    if (client_ != INVALID_SOCKET)
        WINSOCK::closesocket(client_);
    client_ = INVALID_SOCKET;
    // Clearing pending_ keeps bytes from a closed connection out of the next connection's frames.
    pending_.clear();
}

bool cPeer::ClientClosed(int timeout_ms)
{
    if (client_ == INVALID_SOCKET)
        return true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        // Polls in 50 ms slices until end. recv returning 0 or less counts as closed, and data
        // that arrives before the close is kept in pending_ for ReadPacket.
        if (!Readable(client_, 50))
            continue;
        char buffer[256];
        const int n = WINSOCK::recv(client_, buffer, sizeof buffer, 0);
        if (n <= 0)
            return true;
        pending_.insert(pending_.end(), buffer, buffer + n);
    }
    return false;
}

void cPeer::StopListening()
{
    if (listener_ != INVALID_SOCKET)
        WINSOCK::closesocket(listener_);
    listener_ = INVALID_SOCKET;
}

} // namespace LAUNCHERTEST
