/*
 * Serves the docked player. Enter sends a download of prices, commodity lines, ship space, loadout
 * and an end marker. Receive dispatches each type 5 request by its code to a handler. Each handler
 * reads its fields, calls the matching trade or mount method of the player ship, logs the outcome
 * and replies through Answer. On success, Answer sends the changed state, then space and money,
 * and always the result code last. The traded commodities are fixed in the constructor and shared
 * by the price lines, mass lookup and transfers.
 */
#include "tools/devserver/ds_starbase.h"

#include <cmath>
#include <cstdio>
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_shipdescription.h"
#include "tools/devserver/ds_loadoutpackets.h"

namespace DEVSERVER {

namespace {

// Both directions use type 5. The second byte is an answer sub-type from the server, or a request
// code from the client.
const BYTE kTypeStarBase = 5;
// Server to client.
const BYTE kSubPrices = 0;
const BYTE kSubCommodity = 1;
const BYTE kSubConverterOffer = 2;
const BYTE kSubTankOffer = 3;
const BYTE kSubShip = 4;
const BYTE kSubLoadout = 5;
const BYTE kSubDownloadEnd = 253;
const BYTE kSubMoney = 254;
const BYTE kSubResult = 255;
// These are the first byte after sub-type kSubShip: hull offer, docked ship list, or the space
// line.
const BYTE kShipHullOffer = 0;
const BYTE kShipDockedShips = 2;
const BYTE kShipSpace = 3;
// A tank level update is kSubLoadout, kLoadTanks, kOpTankLevel, then kind, id and level.
const BYTE kLoadTanks = 1;
const BYTE kOpTankLevel = 2;
// Client to server request codes.
const BYTE kReqFuel = 0;
const BYTE kReqCommodity = 1;
const BYTE kReqConverterOffers = 2;
const BYTE kReqConverter = 3;
const BYTE kReqTankOffers = 4;
const BYTE kReqTank = 5;
const BYTE kReqShipLists = 6;
const BYTE kReqBuyHull = 7;
const BYTE kReqTransfer = 8;
const BYTE kReqWeapon = 9;
const BYTE kReqTurret = 10;
const BYTE kReqMount = 11;
const BYTE kReqThruster = 12;
const BYTE kReqAmmo = 13;

// An offers request whose type byte is this value or higher gets only the end marker.
const DWORD kEnergyKinds = 5;

NETWORK::cPacket Make(BYTE sub)
{
    NETWORK::cPacket p(kTypeStarBase);
    p.AppendByte(sub);
    return p;
}

void AppendFloats(NETWORK::cPacket& p, std::initializer_list<float> values)
{
    for (float v : values)
        p.AppendFloat(v);
}

// Two decimals for the log. For example, 3.14159 becomes "3.14".
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Log text indexed directly by the cPlayerShip result code.
const char* const kResults[] = {"done", "not enough credits", "not enough space", "failed"};

} // namespace

cStarBase::cStarBase(cPlayerShip& player) : player_(player)
{
    // Hydrogen, iron, gold: id, buying price, selling price, mass per unit.
    commodities_ = {{1, 4.0f, 6.0f, 0.5f}, {26, 18.0f, 24.0f, 4.0f}, {79, 140.0f, 180.0f, 8.0f}};
}

void cStarBase::Log(const std::string& text) const
{
    if (log_)
        log_("star base: " + text);
}

const cStarBase::sCommodity* cStarBase::FindCommodity(DWORD id) const
{
    for (const sCommodity& c : commodities_)
        if (c.id == id)
            return &c;
    return nullptr;
}

float cStarBase::ShipMass() const
{
    // Cargo whose id is not among these commodities counts as weightless.
    return player_.Mass([this](DWORD id) {
        const sCommodity* c = FindCommodity(id);
        return c ? c->mass : 0.0f;
    });
}

void cStarBase::SendPrices(tPackets& out) const
{
    NETWORK::cPacket p = Make(kSubPrices);
    // Fuel buying price, fuel selling price, then the player's money.
    AppendFloats(p, {kFuelBuyPrice, kFuelSellPrice, player_.Money()});
    out.push_back(p);
}

void cStarBase::SendCommodity(const sCommodity& c, tPackets& out) const
{
    NETWORK::cPacket p = Make(kSubCommodity);
    p.AppendInt(c.id);
    p.AppendInt(6332);
    p.AppendInt(10000);
    AppendFloats(p, {c.buying, c.selling, 12.0f, 15.0f, c.mass});
    const auto& cargo = player_.Flown().cargo;
    // Counts what the flown ship carries; 0 when it has none of this commodity.
    auto carried = cargo.find(c.id);
    p.AppendInt(carried == cargo.end() ? 0 : carried->second);
    out.push_back(p);
}

void cStarBase::SendSpace(tPackets& out) const
{
    NETWORK::cPacket p = Make(kSubShip);
    p.AppendByte(kShipSpace);
    const float mass = ShipMass();
    // The second value is the inverse of the mass, or 0 when the mass is not positive. A mass of
    // 4, for example, sends 0.25.
    AppendFloats(p, {player_.Flown().totalspace, mass > 0.0f ? 1.0f / mass : 0.0f});
    out.push_back(p);
}

void cStarBase::SendMoney(tPackets& out) const
{
    NETWORK::cPacket p = Make(kSubMoney);
    p.AppendFloat(player_.Money());
    out.push_back(p);
}

void cStarBase::SendResult(DWORD code, tPackets& out)
{
    NETWORK::cPacket p = Make(kSubResult);
    p.AppendInt(code);
    out.push_back(p);
}

void cStarBase::SendDownloadEnd(tPackets& out)
{
    out.push_back(Make(kSubDownloadEnd));
}

// On success: the changed-state packets, then space and money, then the result. On failure only
// the result is sent. changed may be empty.
void cStarBase::Answer(DWORD code, const std::function<void(tPackets&)>& changed, tPackets& out) const
{
    if (code == cPlayerShip::RESULT_DONE) {
        if (changed)
            changed(out);
        SendSpace(out);
        SendMoney(out);
    }
    SendResult(code, out);
}

void cStarBase::Enter(tPackets& out)
{
    Log("download: money " + Number(player_.Money()) + ", fuel " + Number(player_.Fuel()));
    SendPrices(out);
    for (const sCommodity& c : commodities_)
        SendCommodity(c, out);
    SendSpace(out);
    cLoadoutPackets::Docked(player_, out);
    SendDownloadEnd(out);
}

// Taken by value, so reading moves only this copy's position. Returns false only for other packet
// types, which lets the server offer the packet to the next handler.
bool cStarBase::Receive(NETWORK::cPacket packet, tPackets& out)
{
    if (packet.length_ < 1 || packet.data_[0] != kTypeStarBase)
        return false;
    // Resets to just past the type byte, whatever position the caller left.
    packet.position_ = 1;
    BYTE code = packet.ReadByte();
    if (packet.Bad()) {
        Log("request without code dropped");
        // Claimed even when dropped, so no later handler sees it.
        return true;
    }
    switch (code) {
    case kReqFuel:
        OnFuel(packet, out);
        break;
    case kReqCommodity:
        OnCommodity(packet, out);
        break;
    case kReqConverterOffers:
    case kReqTankOffers:
        OnOffers(code, packet, out);
        break;
    case kReqConverter:
    case kReqTank:
    case kReqWeapon:
    case kReqTurret:
    case kReqThruster:
    case kReqAmmo:
        OnEquipment(code, packet, out);
        break;
    case kReqShipLists:
        OnShipLists(packet, out);
        break;
    case kReqBuyHull:
        OnBuyHull(packet, out);
        break;
    case kReqTransfer:
        OnTransfer(packet, out);
        break;
    case kReqMount:
        OnMount(packet, out);
        break;
    // An unknown code gets no answer at all.
    default:
        Log("unknown request " + std::to_string(code) + " dropped");
        break;
    }
    return true;
}

void cStarBase::OnFuel(NETWORK::cPacket& packet, tPackets& out)
{
    BYTE selling = packet.ReadByte();
    float amount = packet.ReadFloat();
    if (packet.Bad()) {
        Log("fuel trade cut short");
        SendResult(cPlayerShip::RESULT_FAILED, out);
        return;
    }
    const float before = player_.Fuel();
    std::vector<DWORD> changed;
    // Selling uses the sell price and buying the buy price. changed receives the ids of the tanks
    // whose level moved.
    const DWORD code = player_.TradeFuel(selling != 0, amount, selling ? kFuelSellPrice : kFuelBuyPrice, changed);
    Log(std::string(selling ? "fuel sold: " : "fuel bought: ") + Number(std::fabs(player_.Fuel() - before)) +
        ", fuel " + Number(player_.Fuel()) + ", money " + Number(player_.Money()) + ": " + kResults[code]);
    // Each tank of the flown ship whose id is in changed gets a tank level packet with its new
    // level.
    Answer(code,
           [&](tPackets& o) {
               for (const cPlayerShip::sTank& t : player_.Flown().tanks)
                   for (DWORD id : changed)
                       if (t.id == id) {
                           NETWORK::cPacket level = Make(kSubLoadout);
                           level.AppendByte(kLoadTanks);
                           level.AppendByte(kOpTankLevel);
                           level.AppendInt(t.kind);
                           level.AppendInt(t.id);
                           level.AppendFloat(t.level);
                           o.push_back(level);
                       }
           },
           out);
}

void cStarBase::OnCommodity(NETWORK::cPacket& packet, tPackets& out)
{
    DWORD id = packet.ReadInt();
    BYTE selling = packet.ReadByte();
    DWORD quantity = packet.ReadInt();
    if (packet.Bad()) {
        Log("commodity trade cut short");
        SendResult(cPlayerShip::RESULT_FAILED, out);
        return;
    }
    const sCommodity* c = FindCommodity(id);
    if (!c) {
        Log("commodity " + std::to_string(id) + " is not traded here");
        SendResult(cPlayerShip::RESULT_FAILED, out);
        return;
    }
    // The player sells at the station's buying price and buys at its selling price; gold, for
    // example, goes for 140 and costs 180.
    const DWORD code = player_.TradeCommodity(id, selling != 0, quantity, selling ? c->buying : c->selling);
    Log("commodity " + std::to_string(id) + (selling ? " sold: " : " bought: ") + std::to_string(quantity) +
        ", money " + Number(player_.Money()) + ": " + kResults[code]);
    // Only the traded commodity's line is resent.
    Answer(code, [&](tPackets& o) { SendCommodity(*c, o); }, out);
}

void cStarBase::OnOffers(BYTE code, NETWORK::cPacket& packet, tPackets& out)
{
    const BYTE type = packet.ReadByte();
    OBJECTS::cObjectList& catalogue = cPlayerShip::Catalogue();
    if (packet.Bad()) {
        Log("offers request cut short");
    } else if (type < kEnergyKinds) {
        // Every model of the catalogue of that type is on offer. (The
        // turret list asks with its own category; turrets are offered from
        // the catalogue anyway.)
        for (DWORD i = 0;; ++i) {
            const bool converter = code == kReqConverterOffers;
            if (converter ? !catalogue.GetConverterDescription(static_cast<signed char>(type), i)
                          : !catalogue.GetTankDescription(static_cast<signed char>(type), i))
                break;
            NETWORK::cPacket p = Make(converter ? kSubConverterOffer : kSubTankOffer);
            p.AppendInt(type);
            p.AppendInt(i);
            out.push_back(p);
        }
    }
    // The screen waits for the end whatever it asked for.
    SendDownloadEnd(out);
}

void cStarBase::OnEquipment(BYTE code, NETWORK::cPacket& packet, tPackets& out)
{
    // All four fields are read for every kind, but only ammo uses quantity.
    const bool selling = packet.ReadByte() != 0;
    const DWORD type = packet.ReadInt();
    const DWORD index = packet.ReadInt();
    const DWORD quantity = packet.ReadInt();
    if (packet.Bad()) {
        Log("equipment trade cut short");
        SendResult(cPlayerShip::RESULT_FAILED, out);
        return;
    }
    DWORD result = cPlayerShip::RESULT_FAILED;
    switch (code) {
    case kReqConverter: result = player_.TradeConverter(selling, type, index); break;
    case kReqTank: result = player_.TradeTank(selling, type, index, kFuelSellPrice); break;
    case kReqWeapon: result = player_.TradeWeapon(selling, type, index); break;
    case kReqTurret: result = player_.TradeTurret(selling, type, index); break;
    case kReqAmmo: result = player_.TradeAmmo(selling, type, index, quantity); break;
    // A thruster can only be bought; a sell request stays RESULT_FAILED.
    case kReqThruster:
        if (!selling)
            result = player_.BuyThruster(type, index);
        break;
    }
    Log("equipment request " + std::to_string(code) + (selling ? " sell " : " buy ") + std::to_string(type) + "/" +
        std::to_string(index) + " x" + std::to_string(quantity) + ", money " + Number(player_.Money()) + ": " +
        kResults[result]);
    // Any success resends the whole docked loadout.
    Answer(result, [&](tPackets& o) { cLoadoutPackets::Docked(player_, o); }, out);
}

void cStarBase::OnShipLists(NETWORK::cPacket& packet, tPackets& out)
{
    BYTE which = packet.ReadByte();
    OBJECTS::cObjectList& catalogue = cPlayerShip::Catalogue();
    if (packet.Bad()) {
        Log("ship-list request cut short");
    } else if (which == 0) {
        // Hull types missing from the catalogue are skipped.
        for (DWORD t = 0; t < cPlayerShip::kHullCount; ++t) {
            const OBJECTS::cShipDescription* d = catalogue.GetShipDescription(t);
            if (!d)
                continue;
            NETWORK::cPacket p = Make(kSubShip);
            p.AppendByte(kShipHullOffer);
            p.AppendString(d->name_);
            p.AppendInt(t);
            for (float v : d->values_)
                p.AppendFloat(v);
            p.AppendFloat(d->previewdistance_);
            out.push_back(p);
        }
    } else {
        // The player's ships kept here, the flown one flagged.
        NETWORK::cPacket clear = Make(kSubShip);
        clear.AppendByte(kShipDockedShips);
        clear.AppendByte(0);
        out.push_back(clear);
        for (const cPlayerShip::sShip& s : player_.Ships()) {
            const OBJECTS::cShipDescription* d = catalogue.GetShipDescription(s.hull);
            NETWORK::cPacket ship = Make(kSubShip);
            ship.AppendByte(kShipDockedShips);
            ship.AppendByte(1);
            ship.AppendByte(&s == &player_.Flown() ? 1 : 0);
            ship.AppendString(s.name);
            ship.AppendInt(s.hull);
            ship.AppendInt(s.id);
            // Four zeros, then the hull's preview distance, or 10 when the hull is not in the
            // catalogue.
            AppendFloats(ship, {0, 0, 0, 0, d ? d->previewdistance_ : 10.0f});
            out.push_back(ship);
        }
    }
    SendDownloadEnd(out);
}

void cStarBase::OnBuyHull(NETWORK::cPacket& packet, tPackets& out)
{
    // The first byte is read only to move past it.
    packet.ReadByte();
    DWORD type = packet.ReadInt();
    if (packet.Bad()) {
        Log("hull purchase cut short");
        SendResult(cPlayerShip::RESULT_FAILED, out);
        return;
    }
    const DWORD code = player_.BuyHull(type);
    Log("hull " + std::to_string(type) + " bought, money " + Number(player_.Money()) + ": " + kResults[code]);
    Answer(code, nullptr, out);
}

void cStarBase::OnTransfer(NETWORK::cPacket& packet, tPackets& out)
{
    DWORD id = packet.ReadInt();
    if (packet.Bad()) {
        Log("transfer request cut short");
        SendResult(cPlayerShip::RESULT_FAILED, out);
        return;
    }
    // After a transfer every commodity line is resent, because cargo counts belong to the flown
    // ship.
    const DWORD code = player_.Transfer(id);
    Log("transfer to ship " + std::to_string(id) + ": " + kResults[code]);
    // Another ship: its cargo, loadout and space replace the old one's.
    Answer(code,
           [&](tPackets& o) {
               for (const sCommodity& c : commodities_)
                   SendCommodity(c, o);
               cLoadoutPackets::Docked(player_, o);
           },
           out);
}

void cStarBase::OnMount(NETWORK::cPacket& packet, tPackets& out)
{
    DWORD hardpoint = packet.ReadInt();
    BYTE unmount = packet.ReadByte();
    DWORD turret = 0;
    DWORD weapon = 0;
    // Turret and weapon ids follow only in a mount request; an unmount request ends at its flag
    // byte.
    if (!unmount) {
        turret = packet.ReadInt();
        weapon = packet.ReadInt();
    }
    if (packet.Bad()) {
        Log("mount request cut short");
        SendResult(cPlayerShip::RESULT_FAILED, out);
        return;
    }
    const DWORD code = unmount ? player_.Unmount(hardpoint) : player_.Mount(hardpoint, turret, weapon);
    Log(std::string(unmount ? "unmount" : "mount") + " on hard point " + std::to_string(hardpoint) + ": " +
        kResults[code]);
    Answer(code, [&](tPackets& o) { cLoadoutPackets::Docked(player_, o); }, out);
}

} // namespace DEVSERVER
