#pragma once
// Packet type 3: the trigger state of weapons on other players' ships (so
// their cannons and launchers fire here too) and the damage dealt to the
// player's own ship, with the one report of its destruction. Packets that
// arrive outside space are dropped unread.
#include "Shared/network/n_packetparselet.h"
#include "platform/win32/w32_types.h"

namespace NETWORK {

class cWeaponProcessor : public cPacketParselet
{
public:
    // Sub-types from the server.
    enum : BYTE {
        SUB_TRIGGER = 1,    // u32 ship, u32 weapon, u8 state
        SUB_DAMAGE = 255,   // f32 damage, u32 attacker
    };
    // Client to server, type 2: the own ship is destroyed; u32 attacker.
    static constexpr BYTE kSubDestroyed = 255;
    // A hull below this is destroyed.
    static constexpr float kDestroyedHull = 0.1f;

    void Process(BYTE type, cClientConnection* connection, cPacket* packet) override;

private:
    static void Drop(const char* why);
    static void OnTrigger(cPacket* packet);
    static void OnDamage(cClientConnection* connection, cPacket* packet);
};

} // namespace NETWORK
