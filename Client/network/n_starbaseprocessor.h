#pragma once
// Packet type 5: the server's messages to a docked player. During docking
// the server downloads the star base's market, its offers and the docked
// ship's loadout with these, then ends the download (sub-type 253); later
// each trade request is answered by updates of the same data and finally a
// result code (sub-type 255). Everything goes into the docked state's
// star-base interface and its docked ship; nothing is answered.
//
// Packets arriving outside the docked state are dropped unread. Every
// handler reads its whole record into temporaries first; a packet cut short,
// or carrying values that are not finite numbers where the screens would
// use them, is dropped with a log line and changes nothing.
#include "Shared/network/n_packetparselet.h"
#include "platform/win32/w32_types.h"

namespace USERINTERFACE { class cStarBaseInterface; }

namespace NETWORK {

class cPacket;

class cStarBaseProcessor : public cPacketParselet
{
public:
    enum : BYTE {
        SUB_PRICES = 0,        // f32 fuel buy price, f32 fuel sell price, f32 money
        SUB_COMMODITY = 1,     // commodity record (32 bytes), u32 cargo amount
        SUB_CONVERTER = 2,     // converter offer key (8 bytes)
        SUB_TANK = 3,          // tank offer key (8 bytes)
        SUB_SHIP = 4,          // u8 kind, then by kind
        SUB_LOADOUT = 5,       // u8 kind, u8 operation, then by kind
        SUB_DOWNLOADED = 253,  // the download has ended
        SUB_MONEY = 254,       // f32 money
        SUB_RESULT = 255,      // u32 result code
    };
    // Kinds of sub-type 4.
    enum : BYTE {
        SHIP_HULLOFFER = 0,    // hull description
        SHIP_NOTHING = 1,
        SHIP_DOCKEDSHIPS = 2,  // u8 add; add: a docked-ship record, else clear
        SHIP_SPACE = 3,        // f32 total space, f32 inverse mass
    };
    // Kinds of sub-type 5.
    enum : BYTE {
        LOADOUT_CONVERTERS = 0,
        LOADOUT_TANKS = 1,
        LOADOUT_HARDPOINTS = 2,
        LOADOUT_TURRETS = 3,
        LOADOUT_WEAPONS = 4,
        LOADOUT_ENGINE = 5,
        LOADOUT_AMMO = 6,
    };
    enum : BYTE {
        OP_CLEAR = 0,
        OP_ADD = 1,
        OP_TANKLEVEL = 2,      // tanks only: u32 kind, u32 instance id, f32 level
    };
    // Result codes of sub-type 255.
    enum : DWORD {
        RESULT_DONE = 0,
        RESULT_NOCREDITS = 1,
        RESULT_NOSPACE = 2,
    };

    void Process(BYTE type, cClientConnection* connection, cPacket* packet) override;

private:
    static void Drop(const char* why);
    static void OnPrices(USERINTERFACE::cStarBaseInterface& base, cPacket* packet);
    static void OnCommodity(USERINTERFACE::cStarBaseInterface& base, cPacket* packet);
    static void OnConverterOffer(USERINTERFACE::cStarBaseInterface& base, cPacket* packet);
    static void OnTankOffer(USERINTERFACE::cStarBaseInterface& base, cPacket* packet);
    static void OnShip(USERINTERFACE::cStarBaseInterface& base, cPacket* packet);
    static void OnLoadout(USERINTERFACE::cStarBaseInterface& base, cPacket* packet);
    static void OnMoney(USERINTERFACE::cStarBaseInterface& base, cPacket* packet);
    static void OnResult(USERINTERFACE::cStarBaseInterface& base, cPacket* packet);
};

} // namespace NETWORK
