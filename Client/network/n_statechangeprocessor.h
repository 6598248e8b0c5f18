#pragma once
// Packet type 4: through it the server drives the client's life after the
// launcher. The loading handshake (echo, clock, acknowledgement), the switch
// between space and docked, the keep-alive, tank levels, and the type and
// hull of the player's ship. It holds no data of its own; it works on the
// loading screen's handshake flag, the game clock, the current state and
// the connection.
#include "platform/win32/w32_types.h"
#include "Shared/network/n_packetparselet.h"

namespace NETWORK {

class cStateChangeProcessor : public cPacketParselet
{
public:
    // Sub-types from the server.
    static constexpr BYTE kState = 0;       // u32 kind
    static constexpr BYTE kTank = 2;        // u8 selector; 0: u32 kind, u32 id, f32 level
    static constexpr BYTE kEcho = 3;        // u8 selector, u32 value
    static constexpr BYTE kKeepAlive = 4;   // nothing
    static constexpr BYTE kUserShip = 5;    // u32 ship type, f32 hull maximum, f32 hull
    static constexpr BYTE kLoading = 255;   // u8 handshake flag
    // Selectors of kEcho.
    static constexpr BYTE kEchoRequest = 0;
    static constexpr BYTE kClock = 1;

    void Process(BYTE type, cClientConnection* connection, cPacket* packet) override;

    // The only ways a state is created: the old one is deleted (and the
    // pointer cleared) before the new one is built, so their processes never
    // meet, and a failing constructor leaves no state rather than a dead one.
    static void SwitchToSpaceState();
    static void SwitchToDockingState();

    // The first loading packet, [4][4][u8 1], sent at the end of the second
    // start-up stage; sets the handshake flag to 1.
    static void SendFirstLoadingPacket(cClientConnection* connection);

private:
    static void Drop(const char* why);
    void OnState(cPacket* packet);
    void OnTank(cPacket* packet);
    void OnEcho(cClientConnection* connection, cPacket* packet);
    void OnKeepAlive(cClientConnection* connection);
    void OnUserShip(cPacket* packet);
    void OnLoading(cPacket* packet);
};

} // namespace NETWORK
