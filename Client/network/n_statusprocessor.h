#pragma once
// Packet type 2: the stream that keeps the local picture of space in step
// with the server. Movements of other ships and of the player's own, the
// current location with its stations and planets, the arrival, loadout,
// target, status and removal of other players' ships, and the places of the
// planet display. Packets arriving outside space are dropped unread.
//
// Every handler reads its whole packet into temporaries first; a packet cut
// short, or carrying values that are not finite numbers where the world
// would use them, is dropped with a log line and changes nothing.
#include "Shared/network/n_packetparselet.h"
#include "platform/win32/w32_types.h"

namespace OBJECTS { class cShip; }

namespace NETWORK {

class cPacket;

class cStatusProcessor : public cPacketParselet
{
public:
    // Sub-types from the server.
    enum : BYTE {
        SUB_SHIPMOVEMENT = 0,   // u32 ship, movement record, u32 server time
        SUB_OWNMOVEMENT = 1,    // movement record of the player's ship
        SUB_LOCATION = 2,       // u32 count, count x (u8 kind, u32 id, 3 x f32)
        SUB_STATION = 3,        // u32 id, u32 kind, movement record
        SUB_PLANET = 4,         // u32 id, u32 kind, u32 seed, f32 size, movement record
        SUB_NEWSHIP = 5,        // u32 id, u32 hull type, name, f32 server value
        SUB_TARGET = 6,         // u32 ship, u8 mode, u32 target
        SUB_EQUIPMENT = 7,      // u32 ship, u8 kind, u8 operation, record
        SUB_STATUS = 8,         // u32 ship, f32 hull, hull max, shield, shield max
        SUB_NAVENTRY = 9,       // u32, u32 (unused), u32 entry id, 3 x f32
        SUB_REMOVAL = 255,      // u32 ship, u32 flag (low byte: 1 explode, 0 quietly)
    };
    // Equipment kinds shared with the player's own loadout (packet type 6).
    enum : BYTE {
        KIND_HARDPOINTS = 2,
        KIND_TURRETS = 3,
        KIND_WEAPONS = 4,
        KIND_AMMO = 6,
    };
    enum : BYTE {
        OP_CLEAR = 0,
        OP_ADD = 1,
    };
    // Client to server, type 2: "tell me about this ship".
    static constexpr BYTE kSubShipRequest = 3;
    static constexpr BYTE kShipRequestSelector = 1;
    // Seconds per game-clock tick (the clock counts 1/10000 s).
    static constexpr float kTickSeconds = 0.0001f;

    void Process(BYTE type, cClientConnection* connection, cPacket* packet) override;

    // Applies one loadout record of kind 2, 3, 4 or 6 to the ship, the
    // packet positioned just after the operation byte. Other kinds and
    // operations are ignored. A record cut short or not finite is dropped
    // with a log line naming `source`. Used for the player's own ship too.
    static void ApplyEquipment(OBJECTS::cShip* ship, BYTE kind, BYTE op, cPacket* packet, const char* source);

private:
    static void Drop(const char* why);
    static void OnShipMovement(cClientConnection* connection, cPacket* packet);
    static void OnOwnMovement(cPacket* packet);
    static void OnLocation(cPacket* packet);
    static void OnStation(cPacket* packet);
    static void OnPlanet(cPacket* packet);
    static void OnNewShip(cPacket* packet);
    static void OnTarget(cPacket* packet);
    static void OnEquipment(cPacket* packet);
    static void OnStatus(cPacket* packet);
    static void OnNavEntry(cPacket* packet);
    static void OnRemoval(cPacket* packet);
};

} // namespace NETWORK
