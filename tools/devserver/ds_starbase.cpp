#include "tools/devserver/ds_starbase.h"

#include <cmath>

namespace DEVSERVER {

namespace {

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
const BYTE kShipHullOffer = 0;
const BYTE kShipDockedShips = 2;
const BYTE kShipSpace = 3;
const BYTE kLoadConverters = 0;
const BYTE kLoadTanks = 1;
const BYTE kLoadHardPoints = 2;
const BYTE kLoadTurrets = 3;
const BYTE kLoadWeapons = 4;
const BYTE kLoadEngine = 5;
const BYTE kLoadAmmo = 6;
const BYTE kOpClear = 0;
const BYTE kOpAdd = 1;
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

const char* const kHullNames[] = {"Scout", "Wanderer", "Trader", "Hauler"};
const unsigned kHulls = 4;
const unsigned kOffersPerType = 2;
const float kInverseMass = 0.02f;
const float kAmmoSpace = 0.1f;   // per round, as the catalogue's smallest

NETWORK::cPacket Make(BYTE sub)
{
    NETWORK::cPacket p(kTypeStarBase);
    p.AppendByte(sub);
    return p;
}

NETWORK::cPacket Loadout(BYTE kind, BYTE op)
{
    NETWORK::cPacket p = Make(kSubLoadout);
    p.AppendByte(kind);
    p.AppendByte(op);
    return p;
}

void AppendFloats(NETWORK::cPacket& p, std::initializer_list<float> values)
{
    for (float v : values)
        p.AppendFloat(v);
}

} // namespace

cStarBase::cStarBase() : money_(kStartMoney), fuel_(kFuelCapacity / 2), nextid_(1000)
{
    // Hydrogen, iron, gold: id, buying price, selling price, mass per unit.
    commodities_ = {{1, 4.0f, 6.0f, 0.5f}, {26, 18.0f, 24.0f, 4.0f}, {79, 140.0f, 180.0f, 8.0f}};
    cargo_[26] = 10;
    weapons_.push_back({0, 0, nextid_++});
    ammo_[0] = 20;
}

void cStarBase::Log(const std::string& text) const
{
    if (log_)
        log_("star base: " + text);
}

float cStarBase::FreeSpace() const
{
    float free = kTotalSpace;
    for (const auto& c : cargo_)
        free -= float(c.second);
    for (const auto& a : ammo_)
        free -= kAmmoSpace * float(a.second);
    return free;
}

const cStarBase::sCommodity* cStarBase::FindCommodity(DWORD id) const
{
    for (const sCommodity& c : commodities_)
        if (c.id == id)
            return &c;
    return nullptr;
}

void cStarBase::SendPrices(tPackets& out) const
{
    NETWORK::cPacket p = Make(kSubPrices);
    AppendFloats(p, {kFuelBuyPrice, kFuelSellPrice, money_});
    out.push_back(p);
}

void cStarBase::SendCommodity(const sCommodity& c, tPackets& out) const
{
    NETWORK::cPacket p = Make(kSubCommodity);
    p.AppendInt(c.id);
    p.AppendInt(6332);
    p.AppendInt(10000);
    AppendFloats(p, {c.buying, c.selling, 12.0f, 15.0f, c.mass});
    auto carried = cargo_.find(c.id);
    p.AppendInt(carried == cargo_.end() ? 0 : carried->second);
    out.push_back(p);
}

void cStarBase::SendSpace(tPackets& out) const
{
    NETWORK::cPacket p = Make(kSubShip);
    p.AppendByte(kShipSpace);
    AppendFloats(p, {kTotalSpace, kInverseMass});
    out.push_back(p);
}

void cStarBase::SendMoney(tPackets& out) const
{
    NETWORK::cPacket p = Make(kSubMoney);
    p.AppendFloat(money_);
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

void cStarBase::SendWeapons(tPackets& out) const
{
    out.push_back(Loadout(kLoadWeapons, kOpClear));
    for (const sWeapon& w : weapons_) {
        NETWORK::cPacket p = Loadout(kLoadWeapons, kOpAdd);
        p.AppendByte(0);   // loose
        p.AppendInt(w.type);
        p.AppendInt(w.index);
        p.AppendInt(0);
        p.AppendInt(w.id);
        out.push_back(p);
    }
}

void cStarBase::SendAmmo(tPackets& out) const
{
    out.push_back(Loadout(kLoadAmmo, kOpClear));
    for (const auto& a : ammo_) {
        NETWORK::cPacket p = Loadout(kLoadAmmo, kOpAdd);
        p.AppendInt(0);
        p.AppendInt(a.first);
        p.AppendInt(a.second);
        out.push_back(p);
    }
}

void cStarBase::SendLoadout(tPackets& out) const
{
    // A fusion converter making plasma from fuel.
    out.push_back(Loadout(kLoadConverters, kOpClear));
    NETWORK::cPacket converter = Loadout(kLoadConverters, kOpAdd);
    for (DWORD v : {1u, 0u, 0u, 21u, 0u})   // type, index, tag, id, input kind
        converter.AppendInt(v);
    AppendFloats(converter, {10.0f, 0.8f, 2.0f, 0.0f, 100.0f, 10.0f, 0.0f});
    out.push_back(converter);

    out.push_back(Loadout(kLoadTanks, kOpClear));
    NETWORK::cPacket tank = Loadout(kLoadTanks, kOpAdd);
    for (DWORD v : {0u, 0u, 0u, kFuelTankId})   // kind, index, tag, id
        tank.AppendInt(v);
    AppendFloats(tank, {kFuelCapacity, fuel_, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    out.push_back(tank);

    out.push_back(Loadout(kLoadHardPoints, kOpClear));
    NETWORK::cPacket hardpoint = Loadout(kLoadHardPoints, kOpAdd);
    hardpoint.AppendInt(0);
    hardpoint.AppendInt(kHardPointId);
    AppendFloats(hardpoint, {1, 0, 0, 0, 0, 1, -2, 5});
    out.push_back(hardpoint);

    out.push_back(Loadout(kLoadTurrets, kOpClear));
    NETWORK::cPacket turret = Loadout(kLoadTurrets, kOpAdd);
    turret.AppendByte(1);
    turret.AppendInt(kHardPointId);
    for (DWORD v : {0u, 31u, 0u})   // type, id, index
        turret.AppendInt(v);
    out.push_back(turret);

    SendWeapons(out);

    NETWORK::cPacket engine = Loadout(kLoadEngine, 0);
    engine.AppendInt(0);
    engine.AppendInt(0);
    out.push_back(engine);

    SendAmmo(out);
}

void cStarBase::Enter(tPackets& out)
{
    SendPrices(out);
    for (const sCommodity& c : commodities_)
        SendCommodity(c, out);
    SendSpace(out);
    SendLoadout(out);
    SendDownloadEnd(out);
}

bool cStarBase::Receive(NETWORK::cPacket packet, tPackets& out)
{
    if (packet.length_ < 1 || packet.data_[0] != kTypeStarBase)
        return false;
    packet.position_ = 1;
    BYTE code = packet.ReadByte();
    if (packet.Bad()) {
        Log("request without code dropped");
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
        OnConverterOffers(packet, out);
        break;
    case kReqTankOffers:
        OnTankOffers(packet, out);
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
    if (packet.Bad() || !std::isfinite(amount) || amount < 0.0f) {
        Log("unusable fuel trade refused");
        SendResult(RESULT_FAILED, out);
        return;
    }
    if (selling) {
        amount = std::fmin(amount, fuel_);
        fuel_ -= amount;
        money_ += amount * kFuelSellPrice;
    } else {
        amount = std::fmin(amount, kFuelCapacity - fuel_);
        if (amount * kFuelBuyPrice > money_) {
            SendResult(RESULT_NOCREDITS, out);
            return;
        }
        fuel_ += amount;
        money_ -= amount * kFuelBuyPrice;
    }
    NETWORK::cPacket level = Loadout(kLoadTanks, kOpTankLevel);
    level.AppendInt(0);
    level.AppendInt(kFuelTankId);
    level.AppendFloat(fuel_);
    out.push_back(level);
    SendMoney(out);
    SendResult(RESULT_DONE, out);
}

void cStarBase::OnCommodity(NETWORK::cPacket& packet, tPackets& out)
{
    DWORD id = packet.ReadInt();
    BYTE selling = packet.ReadByte();
    DWORD quantity = packet.ReadInt();
    if (packet.Bad()) {
        Log("commodity trade cut short");
        SendResult(RESULT_FAILED, out);
        return;
    }
    const sCommodity* c = FindCommodity(id);
    if (!c) {
        Log("commodity " + std::to_string(id) + " is not traded here");
        SendResult(RESULT_FAILED, out);
        return;
    }
    DWORD carried = cargo_.count(id) ? cargo_[id] : 0;
    if (selling) {
        if (quantity > carried) {
            SendResult(RESULT_FAILED, out);
            return;
        }
        carried -= quantity;
        money_ += float(quantity) * c->buying;
    } else {
        if (float(quantity) * c->selling > money_) {
            SendResult(RESULT_NOCREDITS, out);
            return;
        }
        if (float(quantity) > FreeSpace()) {
            SendResult(RESULT_NOSPACE, out);
            return;
        }
        carried += quantity;
        money_ -= float(quantity) * c->selling;
    }
    if (carried)
        cargo_[id] = carried;
    else
        cargo_.erase(id);
    SendCommodity(*c, out);
    SendMoney(out);
    SendResult(RESULT_DONE, out);
}

void cStarBase::OnConverterOffers(NETWORK::cPacket& packet, tPackets& out)
{
    BYTE type = packet.ReadByte();
    if (packet.Bad() || type > 4) {
        Log("unusable converter-offers request");
    } else {
        for (DWORD i = 0; i < kOffersPerType; ++i) {
            NETWORK::cPacket p = Make(kSubConverterOffer);
            p.AppendInt(type);
            p.AppendInt(i);
            out.push_back(p);
        }
    }
    // The screen waits for the end whatever it asked for.
    SendDownloadEnd(out);
}

void cStarBase::OnTankOffers(NETWORK::cPacket& packet, tPackets& out)
{
    BYTE kind = packet.ReadByte();
    if (packet.Bad()) {
        Log("tank-offers request cut short");
    } else if (kind <= 4) {
        for (DWORD i = 0; i < kOffersPerType; ++i) {
            NETWORK::cPacket p = Make(kSubTankOffer);
            p.AppendInt(kind);
            p.AppendInt(i);
            out.push_back(p);
        }
    }
    // Other categories (the turret list asks with its own) get the end only:
    // turrets are offered from the catalogue.
    SendDownloadEnd(out);
}

void cStarBase::OnEquipment(BYTE code, NETWORK::cPacket& packet, tPackets& out)
{
    BYTE selling = packet.ReadByte();
    DWORD type = packet.ReadInt();
    DWORD index = packet.ReadInt();
    DWORD quantity = packet.ReadInt();
    if (packet.Bad() || quantity == 0 || quantity > 10000) {
        Log("unusable equipment trade refused");
        SendResult(RESULT_FAILED, out);
        return;
    }
    if (selling) {
        if (code == kReqWeapon) {
            auto it = weapons_.begin();
            while (it != weapons_.end() && it->id != index)
                ++it;
            if (it == weapons_.end()) {
                SendResult(RESULT_FAILED, out);
                return;
            }
            weapons_.erase(it);
        } else if (code == kReqAmmo) {
            if (ammo_[index] < quantity) {
                SendResult(RESULT_FAILED, out);
                return;
            }
            ammo_[index] -= quantity;
            if (!ammo_[index])
                ammo_.erase(index);
        }
        money_ += kEquipmentRefund * float(quantity);
    } else {
        float price = kEquipmentPrice * float(quantity);
        if (price > money_) {
            SendResult(RESULT_NOCREDITS, out);
            return;
        }
        if (code == kReqAmmo && kAmmoSpace * float(quantity) > FreeSpace()) {
            SendResult(RESULT_NOSPACE, out);
            return;
        }
        if (code == kReqWeapon)
            weapons_.push_back({type, index, nextid_++});
        else if (code == kReqAmmo)
            ammo_[index] += quantity;
        money_ -= price;
    }
    if (code == kReqWeapon)
        SendWeapons(out);
    if (code == kReqAmmo)
        SendAmmo(out);
    SendMoney(out);
    SendResult(RESULT_DONE, out);
}

void cStarBase::OnShipLists(NETWORK::cPacket& packet, tPackets& out)
{
    BYTE which = packet.ReadByte();
    if (packet.Bad()) {
        Log("ship-list request cut short");
    } else if (which == 0) {
        for (unsigned t = 0; t < kHulls; ++t) {
            NETWORK::cPacket p = Make(kSubShip);
            p.AppendByte(kShipHullOffer);
            p.AppendString(kHullNames[t]);
            p.AppendInt(t);
            AppendFloats(p, {1, 1, 1, 1, 1, 12.0f + 4.0f * float(t)});
            out.push_back(p);
        }
    } else {
        NETWORK::cPacket clear = Make(kSubShip);
        clear.AppendByte(kShipDockedShips);
        clear.AppendByte(0);
        out.push_back(clear);
        NETWORK::cPacket ship = Make(kSubShip);
        ship.AppendByte(kShipDockedShips);
        ship.AppendByte(1);
        ship.AppendByte(0);
        ship.AppendString("Spare Hauler");
        ship.AppendInt(3);
        ship.AppendInt(77);
        AppendFloats(ship, {0, 0, 0, 0, 24});
        out.push_back(ship);
    }
    SendDownloadEnd(out);
}

void cStarBase::OnBuyHull(NETWORK::cPacket& packet, tPackets& out)
{
    packet.ReadByte();
    DWORD type = packet.ReadInt();
    if (packet.Bad() || type >= kHulls) {
        Log("unusable hull purchase refused");
        SendResult(RESULT_FAILED, out);
        return;
    }
    if (kHullPrice > money_) {
        SendResult(RESULT_NOCREDITS, out);
        return;
    }
    money_ -= kHullPrice;
    SendMoney(out);
    SendResult(RESULT_DONE, out);
}

void cStarBase::OnTransfer(NETWORK::cPacket& packet, tPackets& out)
{
    DWORD id = packet.ReadInt();
    if (packet.Bad()) {
        Log("transfer request cut short");
        SendResult(RESULT_FAILED, out);
        return;
    }
    SendResult(id == 77 ? RESULT_DONE : RESULT_FAILED, out);
}

void cStarBase::OnMount(NETWORK::cPacket& packet, tPackets& out)
{
    DWORD hardpoint = packet.ReadInt();
    BYTE unmount = packet.ReadByte();
    if (!unmount) {
        packet.ReadInt();
        packet.ReadInt();
    }
    if (packet.Bad()) {
        Log("mount request cut short");
        SendResult(RESULT_FAILED, out);
        return;
    }
    // Only the one hard point exists; what is mounted stays as it is.
    SendResult(hardpoint == kHardPointId ? RESULT_DONE : RESULT_FAILED, out);
}

} // namespace DEVSERVER
