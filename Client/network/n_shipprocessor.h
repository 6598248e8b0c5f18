#pragma once
// Packet type 6: the loadout of the player's own ship while in space:
// converters, tanks and single tank levels, hard points, turrets, weapons,
// ammunition, the engine record, the thrust configuration and a stored
// value. Docked, the docked ship's loadout comes through the star-base
// packets instead and these are dropped.
#include "Shared/network/n_packetparselet.h"
#include "platform/win32/w32_types.h"

namespace NETWORK {

class cShipProcessor : public cPacketParselet
{
public:
    // Sub-types from the server.
    enum : BYTE {
        SUB_VALUE = 0,       // u8 selector (only 0 counts), f32 value
        SUB_EQUIPMENT = 2,   // u8 kind, u8 operation, record
        SUB_THRUST = 3,      // thrust configuration, 24 x f32
    };
    // Equipment kinds handled here; 2, 3, 4 and 6 as for other ships.
    enum : BYTE {
        KIND_CONVERTERS = 0,
        KIND_TANKS = 1,
        KIND_THRUSTER = 5,
    };
    enum : BYTE {
        OP_CLEAR = 0,
        OP_ADD = 1,
        OP_LEVEL = 2,   // tanks: u32 kind, u32 instance id, f32 level
    };

    void Process(BYTE type, cClientConnection* connection, cPacket* packet) override;

private:
    static void Drop(const char* why);
};

} // namespace NETWORK
