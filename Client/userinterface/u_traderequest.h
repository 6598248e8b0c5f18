#pragma once
// The star-base requests of the trading screens (packet type 5, client to
// server) and the console lines of their answers. Every screen builds its
// packet here, so the layouts live in one place and every value that came
// from the player or the server is checked once before it goes on the wire:
// a builder that refuses its input returns false and leaves the packet
// untouched, and the screen then sends nothing and does not wait.
#include <string>
#include "platform/win32/w32_types.h"

namespace NETWORK { class cPacket; }

namespace USERINTERFACE {

class cStarBaseInterface;

class cTradeRequest
{
public:
    static const BYTE kPacketType = 5;

    // The second byte of every star-base request.
    enum eCode : BYTE
    {
        CODE_FUEL = 0,
        CODE_COMMODITY = 1,
        CODE_CONVERTER_OFFERS = 2,
        CODE_CONVERTER = 3,
        CODE_TANK_OFFERS = 4,       // also the turret offers, with the turret category
        CODE_TANK = 5,
        CODE_SHIP_LISTS = 6,
        CODE_BUY_HULL = 7,
        CODE_TRANSFER = 8,
        CODE_WEAPON = 9,
        CODE_TURRET = 10,
        CODE_MOUNT = 11,
        CODE_THRUSTER = 12,
        CODE_AMMO = 13
    };

    // Third byte of a ship-list request.
    static const BYTE kListHulls = 0;
    static const BYTE kListDockedShips = 2;
    static const DWORD kHullTypes = 4;

    // Result codes of the server's answer.
    static const int RESULT_DONE = 0;
    static const int RESULT_NO_CREDITS = 1;
    static const int RESULT_NO_SPACE = 2;

    // The 15-byte equipment trade: code, buy 0 / sell 1, category, catalogue
    // index or instance id, quantity. Refused: a code that is not an
    // equipment trade (3, 5, 9, 10, 12, 13), a mode other than 0 or 1, and a
    // negative quantity (a selector whose limits went wrong must not turn
    // into a request for four thousand million units).
    static bool Transaction(BYTE code, BYTE sellMode, DWORD type, DWORD index, int quantity, NETWORK::cPacket& out);

    // Commodity trade: id, direction (1 sell when amount < 0), |amount|. An
    // amount of 0 is sent as it is (direction 0, quantity 0).
    static bool Commodity(DWORD commodity, int amount, NETWORK::cPacket& out);

    // Fuel trade: direction (1 sell when change < 0), |change| x capacity as
    // a float. Refused when the change is outside -1..1, the capacity is
    // negative, or either (or the amount) is not finite.
    static bool Fuel(float change, float capacity, NETWORK::cPacket& out);
    // The fuel slider's level F / C, 0 without tanks (C not above 0) and
    // held to 0..1 when the server's levels disagree with the capacities.
    static float FuelLevel(float fuel, float capacity);

    // Offers of one converter type (2) or tank kind / turret category (4);
    // the low byte of the entry id is sent. The converter types are 1..4,
    // tank kinds 0..4; anything else is refused. Turrets ask with category
    // 0 through TankOffers.
    static bool ConverterOffers(DWORD type, NETWORK::cPacket& out);
    static bool TankOffers(DWORD kind, NETWORK::cPacket& out);

    // Ship lists: 5, 6, what (0 hulls on offer, 2 the player's docked ships).
    static void ShipList(BYTE what, NETWORK::cPacket& out);
    // Hull purchase 5, 7, 0, ship type; types above 3 are refused.
    static bool BuyHull(DWORD shipType, NETWORK::cPacket& out);
    // Move the player to a docked ship: 5, 8, ship id.
    static void Transfer(DWORD shipId, NETWORK::cPacket& out);

    // Turret mounting (code 11): 15 bytes with mode 0, or 7 with mode 1.
    static void Mount(DWORD hardPointId, DWORD turretId, DWORD weaponId, NETWORK::cPacket& out);
    static void Unmount(DWORD hardPointId, NETWORK::cPacket& out);

    // Console lines: the equipment lists and the commodity screen name the
    // reason; fuel, hull and mount screens only say whether it worked.
    static const char* ResultLine(int code);
    static const char* ShortResultLine(int code);

    // Queues the packet on the game connection; false without one or when
    // the packet overflowed. The star-base interface's verifying flag is
    // set only by the screens, after a request was queued.
    static bool Send(const NETWORK::cPacket& packet);
    // Sets the star-base interface's verifying (a transaction is out) or
    // downloading (offers were asked for) flag, when the client is docked;
    // the interface then holds all input until the server answers.
    static void WaitForVerification();
    static void WaitForDownload();
    // The docked state's star-base interface; null when not docked.
    static cStarBaseInterface* StarBase();
    // What the browsers read from the star base: the preview distance of a
    // hull on offer (false when the star base sent none for that type), and
    // the player's ships kept there (false past the end of the list).
    static bool HullPreviewDistance(DWORD shipType, float& distance);
    static DWORD DockedShipCount();
    static bool DockedShipAt(DWORD position, DWORD& shipType, DWORD& shipId, float& distance);
    // Adds the line to the console when there is one.
    static void Report(const std::string& line);
};

} // namespace USERINTERFACE
