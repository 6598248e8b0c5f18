#pragma once
// A listening socket on 127.0.0.1 and blocking helpers for the peer side of
// the network tests. Everything stays on the loopback address and every
// wait is bounded.
#include <string>
#include <vector>
#include "platform/winsock/ws_winsock.h"

namespace NETTEST {

using Bytes = std::vector<BYTE>;

class cListener
{
public:
    cListener();     // binds 127.0.0.1 on a free port
    ~cListener();
    WORD Port() const { return port_; }
    // Waits (bounded) for a connection; INVALID_SOCKET when none came.
    WINSOCK::SOCKET Accept(int timeout_ms = 2000);
    void Stop();

private:
    WINSOCK::SOCKET socket_;
    WORD port_;
};

// Sends everything (blocking socket).
void SendAll(WINSOCK::SOCKET s, const Bytes& bytes);
// Reads whatever arrives within the wait; empty when nothing did.
Bytes ReadSome(WINSOCK::SOCKET s, int timeout_ms = 200, int max = 65536);
// True when the peer closed (recv returned 0) within the wait.
bool PeerClosed(WINSOCK::SOCKET s, int timeout_ms = 1000);

// [len][bytes] for each packet.
Bytes Frames(const std::vector<Bytes>& packets);

} // namespace NETTEST
