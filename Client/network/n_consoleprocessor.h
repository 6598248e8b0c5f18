#pragma once
// Packet type 1: lines for the in-game console (chat and server messages)
// and one server command, "#gather", that drops the player's ship at a
// random point near the origin of the system. It holds no data.
#include "Shared/math/m_vector3.h"
#include "Shared/network/n_packetparselet.h"
#include "platform/win32/w32_types.h"

namespace NETWORK {

class cConsoleProcessor : public cPacketParselet
{
public:
    // Sub-types from the server.
    static constexpr BYTE kText = 0;      // string: a console line
    static constexpr BYTE kCommand = 1;   // string: a server command

    void Process(BYTE type, cClientConnection* connection, cPacket* packet) override;

    // Where "#gather" puts the ship: each coordinate a whole number from -30
    // to 29 from the run-time generator, drawn x, y, z.
    static MATH::cVector3 GatherPoint();

private:
    static void Drop(const char* why);
    static void OnCommand(const char* command);
};

} // namespace NETWORK
