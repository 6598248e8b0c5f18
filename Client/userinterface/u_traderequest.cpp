/*
 * Builds the client's trade packets and reads the docked star base's state for the trade screens.
 * Every packet starts through Start with kPacketType and a one-byte code, followed by its fields.
 * Builders that validate return false and leave out untouched, and Send hands a finished packet to
 * the global connection. The remaining helpers reach the star base through the docking state, so
 * each of them returns false or zero, or does nothing, when the player is not docked.
 */
#include "Client/userinterface/u_traderequest.h"

#include <cmath>
#include <iterator>
#include "Client/network/n_clientconnection.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

namespace {

// Without the detour through unsigned, -INT_MIN would overflow.
DWORD Magnitude(int value)
{
    // Example: -5 becomes 4294967291 as unsigned, and 0u minus that wraps back to 5.
    return value < 0 ? 0u - static_cast<DWORD>(value) : static_cast<DWORD>(value);
}

NETWORK::cPacket Start(BYTE code)
{
    NETWORK::cPacket packet(cTradeRequest::kPacketType);
    packet.AppendByte(code);
    return packet;
}

} // namespace

bool cTradeRequest::Transaction(BYTE code, BYTE sellMode, DWORD type, DWORD index, int quantity,
                                NETWORK::cPacket& out)
{
    // Only these six item codes are accepted here; commodity, fuel and the others have their own
    // builders.
    switch (code) {
    case CODE_CONVERTER: case CODE_TANK: case CODE_WEAPON: case CODE_TURRET: case CODE_THRUSTER: case CODE_AMMO:
        break;
    default:
        return false;
    }
    // sellMode must be 0 or 1, and the quantity is sent unsigned, so negative quantities are
    // refused.
    if (sellMode > 1 || quantity < 0)
        return false;
    // The layout is: code, sellMode byte, type, index, quantity.
    NETWORK::cPacket packet = Start(code);
    packet.AppendByte(sellMode);
    packet.AppendInt(type);
    packet.AppendInt(index);
    packet.AppendInt(static_cast<DWORD>(quantity));
    out = packet;
    return true;
}

bool cTradeRequest::Commodity(DWORD commodity, int amount, NETWORK::cPacket& out)
{
    NETWORK::cPacket packet = Start(CODE_COMMODITY);
    packet.AppendInt(commodity);
    // The sign travels as its own byte and the size as an unsigned int; for example, -30 becomes
    // byte 1 followed by 30.
    packet.AppendByte(amount < 0 ? 1 : 0);
    packet.AppendInt(Magnitude(amount));
    out = packet;
    return true;
}

bool cTradeRequest::Fuel(float change, float capacity, NETWORK::cPacket& out)
{
    // change is a fraction of capacity within [-1, 1]; NaN fails every comparison here.
    if (!std::isfinite(change) || !std::isfinite(capacity) || capacity < 0.0f || change < -1.0f || change > 1.0f)
        return false;
    // Example: change -0.25 with capacity 400 sends byte 1 followed by 100. The product of two
    // finite values can still overflow to infinity, which is why the result is checked again.
    const float amount = std::fabs(change) * capacity;
    if (!std::isfinite(amount))
        return false;
    NETWORK::cPacket packet = Start(CODE_FUEL);
    packet.AppendByte(change < 0.0f ? 1 : 0);
    packet.AppendFloat(amount);
    out = packet;
    return true;
}

float cTradeRequest::FuelLevel(float fuel, float capacity)
{
    // A capacity that is zero, negative or NaN gives 0.
    if (!std::isfinite(fuel) || !std::isfinite(capacity) || !(capacity > 0.0f))
        return 0.0f;
    const float level = fuel / capacity;
    // Negative or NaN fuel gives 0, and more than full gives 1; for example, 150 of 200 gives
    // 0.75.
    if (!(level > 0.0f))
        return 0.0f;
    return level > 1.0f ? 1.0f : level;
}

bool cTradeRequest::ConverterOffers(DWORD type, NETWORK::cPacket& out)
{
    // Accepts types 1 to 4 only, whereas TankOffers below accepts kinds 0 to 4.
    if (type < 1 || type > 4)
        return false;
    NETWORK::cPacket packet = Start(CODE_CONVERTER_OFFERS);
    packet.AppendByte(static_cast<BYTE>(type));
    out = packet;
    return true;
}

bool cTradeRequest::TankOffers(DWORD kind, NETWORK::cPacket& out)
{
    if (kind > 4)
        return false;
    NETWORK::cPacket packet = Start(CODE_TANK_OFFERS);
    packet.AppendByte(static_cast<BYTE>(kind));
    out = packet;
    return true;
}

void cTradeRequest::ShipList(BYTE what, NETWORK::cPacket& out)
{
    // what is sent as given, with no range check.
    NETWORK::cPacket packet = Start(CODE_SHIP_LISTS);
    packet.AppendByte(what);
    out = packet;
}

bool cTradeRequest::BuyHull(DWORD shipType, NETWORK::cPacket& out)
{
    // A shipType at or beyond kHullTypes is refused; a zero byte comes before the type.
    if (shipType >= kHullTypes)
        return false;
    NETWORK::cPacket packet = Start(CODE_BUY_HULL);
    packet.AppendByte(0);
    packet.AppendInt(shipType);
    out = packet;
    return true;
}

void cTradeRequest::Transfer(DWORD shipId, NETWORK::cPacket& out)
{
    NETWORK::cPacket packet = Start(CODE_TRANSFER);
    packet.AppendInt(shipId);
    out = packet;
}

void cTradeRequest::Mount(DWORD hardPointId, DWORD turretId, DWORD weaponId, NETWORK::cPacket& out)
{
    // Mount and Unmount share CODE_MOUNT. The byte after the hard point is 0 to mount and 1 to
    // unmount, and only mounting carries the turret and weapon ids.
    NETWORK::cPacket packet = Start(CODE_MOUNT);
    packet.AppendInt(hardPointId);
    packet.AppendByte(0);
    packet.AppendInt(turretId);
    packet.AppendInt(weaponId);
    out = packet;
}

void cTradeRequest::Unmount(DWORD hardPointId, NETWORK::cPacket& out)
{
    NETWORK::cPacket packet = Start(CODE_MOUNT);
    packet.AppendInt(hardPointId);
    packet.AppendByte(1);
    out = packet;
}

const char* cTradeRequest::ResultLine(int code)
{
    switch (code) {
    case RESULT_DONE: return "Transaction Verifyed";
    case RESULT_NO_CREDITS: return "Transaction Failed, Not enough Credits";
    case RESULT_NO_SPACE: return "Transaction Failed, Not enough space";
    // Any code other than the three named ones gets the generic failure line.
    default: return "Transaction Failed for unknown reason";
    }
}

const char* cTradeRequest::ShortResultLine(int code)
{
    return code == RESULT_DONE ? "Transaction Verifyed" : "Transaction Failed";
}

bool cTradeRequest::Send(const NETWORK::cPacket& packet)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    // An overflowed packet is never sent; the caller then sees false, just as when there is no
    // connection.
    if (!res || !res->connection_ || packet.Overflowed())
        return false;
    res->connection_->Send(packet);
    return true;
}

void cTradeRequest::WaitForVerification()
{
    // Does nothing when the player is not docked.
    if (cStarBaseInterface* starbase = StarBase())
        starbase->verifying = 1;
}

void cTradeRequest::WaitForDownload()
{
    if (cStarBaseInterface* starbase = StarBase())
        starbase->downloading = 1;
}

cStarBaseInterface* cTradeRequest::StarBase()
{
    // Null when the player is not docked.
    PROCESSING::cDockingState* docked = PROCESSING::DockedState();
    return docked ? docked->starbase_.get() : nullptr;
}

bool cTradeRequest::HullPreviewDistance(DWORD shipType, float& distance)
{
    cStarBaseInterface* starbase = StarBase();
    if (!starbase)
        return false;
    auto offer = starbase->hullOffers.find(shipType);
    if (offer == starbase->hullOffers.end())
        return false;
    // distance is left unchanged on every false return.
    distance = offer->second.previewdistance_;
    return true;
}

DWORD cTradeRequest::DockedShipCount()
{
    cStarBaseInterface* starbase = StarBase();
    return starbase ? DWORD(starbase->dockedShips.size()) : 0;
}

bool cTradeRequest::DockedShipAt(DWORD position, DWORD& shipType, DWORD& shipId, float& distance)
{
    cStarBaseInterface* starbase = StarBase();
    if (!starbase || position >= starbase->dockedShips.size())
        return false;
    // position was checked against the size above, so advancing stays inside the list; the outputs
    // are untouched on false.
    auto ship = starbase->dockedShips.begin();
    std::advance(ship, position);
    shipType = ship->shipType;
    shipId = ship->shipId;
    distance = ship->previewDistance;
    return true;
}

void cTradeRequest::Report(const std::string& line)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    // Without a resource or a console, the line is dropped.
    if (res && res->console_)
        res->console_->AddLine(line);
}

} // namespace USERINTERFACE
