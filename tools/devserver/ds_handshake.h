#pragma once
// The test server's side of the loading handshake, for one logged-in
// client, as a plain state machine: packets from the client go in, packets
// for the client come out. It also sends the keep-alives and switches the
// client between space and docked when the client asks (dock request
// [4][0][u32 1][u32 station], launch request [4][0][u32 0]).
//
// Sequence it plays: client [4][4][u8 1] -> echo request [4][3][0][u32 v];
// client echo [4][3][u32 v] -> clock [4][3][1][u32 clock]; client ack
// [4][4][u32 3] -> state [4][0][u32 kind], the world packets, end of
// loading [4][255][0xFF].
#include <functional>
#include <string>
#include <vector>
#include "platform/win32/w32_types.h"
#include "Shared/network/n_packet.h"

namespace DEVSERVER {

class cHandshake
{
public:
    enum eStep {
        STEP_WAITFIRST,   // waiting for the client's first loading packet
        STEP_WAITECHO,    // echo request sent
        STEP_WAITACK,     // clock sent
        STEP_PLAYING,     // end of loading sent
    };
    enum : DWORD {
        KIND_SPACE = 0,
        KIND_DOCKED = 1,
    };

    typedef std::vector<NETWORK::cPacket> tPackets;

    // keepalive: seconds between two keep-alives; clock: the game clock to
    // hand out (1/10000 s).
    cHandshake(float keepalive, std::function<DWORD()> clock, DWORD echovalue = 0x5EED1234);

    // A packet from the client. Returns false when it is none of the
    // handshake's business (other types), true when it was taken, answered
    // or refused; refusals are described in Error().
    bool Receive(NETWORK::cPacket packet, tPackets& out);
    // The server moves the client to another state on its own: the state
    // packet, that state's world and the end of loading. False (nothing
    // sent) until loading has ended once.
    bool Switch(DWORD kind, tPackets& out);
    // Time passing: a keep-alive each period unless the server plays dead.
    void Tick(float dt, tPackets& out);

    // A server that stops sending keep-alives, for the client's time-out.
    void SetSilent(bool silent) { silent_ = silent; }

    eStep Step() const { return step_; }
    DWORD Kind() const { return kind_; }
    unsigned KeepAliveReplies() const { return keepalivereplies_; }
    unsigned KeepAlivesSent() const { return keepalivessent_; }
    const std::string& Error() const { return error_; }

    // Packets sent after the state packet and before the end of loading:
    // the world of that state. Empty by default.
    std::function<void(DWORD kind, tPackets& out)> worldpackets_;

private:
    void SendState(DWORD kind, tPackets& out);
    void Refuse(const std::string& why) { error_ = why; }

    float keepalive_;
    float sincekeepalive_;
    std::function<DWORD()> clock_;
    DWORD echovalue_;
    eStep step_;
    DWORD kind_;
    bool silent_;
    unsigned keepalivereplies_;
    unsigned keepalivessent_ = 0;
    std::string error_;
};

} // namespace DEVSERVER
