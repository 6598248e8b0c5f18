#pragma once
// A scripted server for the launcher's steps: listens on 127.0.0.1, accepts
// the client, reads its frames and answers exactly the bytes a test gives.
// Every wait is bounded.
#include <string>
#include <vector>
#include "platform/winsock/ws_winsock.h"

namespace LAUNCHERTEST {

using Bytes = std::vector<BYTE>;

// How long a wait for something that is expected may last: long enough for
// a slow, busy machine, and never reached when it comes.
constexpr int kExpectedMs = 30000;

class cPeer
{
public:
    cPeer();     // binds a free port
    ~cPeer();
    WORD Port() const { return port_; }

    // Takes the waiting client (bounded wait); false when none came.
    bool Accept(int timeout_ms = kExpectedMs);
    // The next whole frame from the client, without its length byte; empty
    // when none arrived in time.
    Bytes ReadPacket(int timeout_ms = kExpectedMs);
    // Sends one packet behind its length byte.
    void SendPacket(const Bytes& packet);
    // Closes the accepted connection (the listener stays).
    void CloseClient();
    // True when the client closed its end within the wait.
    bool ClientClosed(int timeout_ms = kExpectedMs);
    // Closes the listener: later connects are refused.
    void StopListening();

private:
    bool Fill(int timeout_ms);

    WINSOCK::SOCKET listener_;
    WINSOCK::SOCKET client_;
    WORD port_;
    Bytes pending_;
};

} // namespace LAUNCHERTEST
