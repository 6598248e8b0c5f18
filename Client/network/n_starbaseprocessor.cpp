/*
 * Routes each star-base message to one handler that writes into the docked state's star-base
 * interface and, for cargo, space and loadout, into its docked ship. Process reads the sub-type
 * and switches on it. Every handler reads its fields into locals and checks the packet's Bad flag
 * before it writes anything, so a short record leaves the interface as it was. Nested records
 * (offers, hulls, docked ships, loadout parts) are read by their own Read methods, which report
 * failure through their return value. Unknown sub-types, kinds and operations are skipped without
 * a log line.
 */
#include "Client/network/n_starbaseprocessor.h"

#include <string>
#include "Client/objects/o_dockedship.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_log.h"
#include "Client/userinterface/u_commodityitem.h"
#include "Client/userinterface/u_starbasedata.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_starbaseuser.h"
#include "Client/userinterface/u_usershipdiscription.h"
#include "Shared/network/n_packet.h"

namespace NETWORK {

using USERINTERFACE::cStarBaseInterface;

namespace {

// After a hard-point id when the record says it is mounted.
struct sMount
{
    // Nonzero means a u32 hard-point id follows in the packet; zero means the part is loose.
    BYTE mounted = 0;
    DWORD hardpoint = 0;
};

// Reads one byte, plus four more only when the byte is nonzero. For example, [1][id] gives mounted
// 1 and that id, while [0] consumes one byte and leaves hardpoint at 0. It does not check Bad;
// each caller does that after the call.
sMount ReadMount(cPacket* packet)
{
    sMount mount;
    mount.mounted = packet->ReadByte();
    if (mount.mounted)
        mount.hardpoint = packet->ReadInt();
    return mount;
}

} // namespace

// Only logs the reason with a fixed prefix. The caller returns right after, so no state changes.
void cStarBaseProcessor::Drop(const char* why)
{
    PROCESSING::LogLine(__FILE__, __LINE__, std::string("Star-base packet dropped: ") + why, 0);
}

void cStarBaseProcessor::Process(BYTE /*type*/, cClientConnection* /*connection*/, cPacket* packet)
{
    // With no docked state, no star-base interface or no packet, the message is ignored without a
    // log line and without being read.
    PROCESSING::cDockingState* docked = PROCESSING::DockedState();
    if (!docked || !docked->starbase_ || !packet)
        return;
    cStarBaseInterface& base = *docked->starbase_;
    BYTE sub = packet->ReadByte();
    if (packet->Bad()) {
        Drop("no sub-type");
        return;
    }
    switch (sub) {
    case SUB_PRICES:
        OnPrices(base, packet);
        break;
    case SUB_COMMODITY:
        OnCommodity(base, packet);
        break;
    case SUB_CONVERTER:
        OnConverterOffer(base, packet);
        break;
    case SUB_TANK:
        OnTankOffer(base, packet);
        break;
    case SUB_SHIP:
        OnShip(base, packet);
        break;
    case SUB_LOADOUT:
        OnLoadout(base, packet);
        break;
    case SUB_DOWNLOADED:
        // This sub-type has no payload; it only clears the download flag.
        base.downloading = 0;
        break;
    case SUB_MONEY:
        OnMoney(base, packet);
        break;
    case SUB_RESULT:
        OnResult(base, packet);
        break;
    default:
        break;
    }
}

void cStarBaseProcessor::OnPrices(cStarBaseInterface& base, cPacket* packet)
{
    // All three values are read before the single Bad check, so a packet cut after the buy price
    // writes none of them.
    float buy = packet->ReadFloat();
    float sell = packet->ReadFloat();
    float money = packet->ReadFloat();
    if (packet->Bad()) {
        Drop("prices cut short");
        return;
    }
    // Only shown, by code that copes with any value: kept as sent.
    base.data->fuelBuyPrice = buy;
    base.data->fuelSellPrice = sell;
    base.user->money = money;
}

void cStarBaseProcessor::OnCommodity(cStarBaseInterface& base, cPacket* packet)
{
    USERINTERFACE::sCommodityItem item;
    // The amount is read even when the record failed, but both failures are tested together before
    // anything is stored.
    const bool whole = USERINTERFACE::sCommodityItem::Read(packet, &item);
    DWORD amount = packet->ReadInt();
    if (!whole || packet->Bad()) {
        Drop("commodity cut short");
        return;
    }
    std::map<DWORD, DWORD>& cargo = base.dockedShip->cargo_;
    // A zero amount removes the commodity from the cargo map rather than storing a zero. For
    // example, amount 0 for id 7 erases key 7, and amount 3 sets it to 3.
    if (amount == 0)
        cargo.erase(item.id);
    else
        cargo[item.id] = amount;
    // Prices and masses are only shown (products included): kept as sent.
    base.data->commodities[item.id] = item;
    // The commodity screen is redrawn only when it is the open menu and a menu object exists.
    if (base.openMenuId == cStarBaseInterface::MENU_COMMODITIES && base.openMenu)
        USERINTERFACE::RefreshCommodityScreen(base.openMenu.get());
}

void cStarBaseProcessor::OnConverterOffer(cStarBaseInterface& base, cPacket* packet)
{
    OBJECTS::cConverterSystemMiniDesc key;
    if (!key.Read(packet))
        return;   // the record logged why
    // The type selects the first dimension of the offer table and must lie below kEnergyKinds. A
    // larger type is dropped silently after the record has been read.
    if (key.type_ >= cStarBaseInterface::kEnergyKinds)
        return;
    base.converterOffers[key.type_][key.index_] = key;
}

void cStarBaseProcessor::OnTankOffer(cStarBaseInterface& base, cPacket* packet)
{
    OBJECTS::cTankSystemMiniDesc key;
    if (!key.Read(packet))
        return;
    if (key.type_ >= cStarBaseInterface::kEnergyKinds)
        return;
    base.tankOffers[key.type_][key.index_] = key;
}

void cStarBaseProcessor::OnShip(cStarBaseInterface& base, cPacket* packet)
{
    BYTE kind = packet->ReadByte();
    if (packet->Bad()) {
        Drop("ship message without kind");
        return;
    }
    switch (kind) {
    case SHIP_HULLOFFER: {
        OBJECTS::cShipDescription hull;
        if (!hull.Read(packet))
            return;
        base.hullOffers[hull.shiptype_] = hull;
        break;
    }
    case SHIP_DOCKEDSHIPS: {
        BYTE add = packet->ReadByte();
        if (packet->Bad()) {
            Drop("docked-ships message cut short");
            return;
        }
        // A zero add flag clears the whole docked-ship list, and no record follows it in the
        // packet.
        if (!add) {
            base.dockedShips.clear();
            return;
        }
        USERINTERFACE::cUserShipDiscription ship;
        if (!USERINTERFACE::cUserShipDiscription::Read(packet, &ship)) {
            Drop("docked ship cut short or of a type without a model");
            return;
        }
        base.dockedShips.push_back(ship);
        break;
    }
    case SHIP_SPACE: {
        float total = packet->ReadFloat();
        float inverse = packet->ReadFloat();
        if (packet->Bad()) {
            Drop("ship space cut short");
            return;
        }
        // Both kept as sent: the mass is only shown, and the free space the
        // total feeds is checked by each of its users.
        base.dockedShip->totalspace_ = total;
        // The mass is the reciprocal of the sent value. For example, 0.002 gives 500, and 0 gives
        // IEEE infinity.
        base.dockedShip->shipmass_ = 1.0f / inverse;
        break;
    }
    default:
        break;
    }
}

void cStarBaseProcessor::OnLoadout(cStarBaseInterface& base, cPacket* packet)
{
    BYTE kind = packet->ReadByte();
    // Both bytes are read for every kind, including the engine, which ignores the operation.
    BYTE op = packet->ReadByte();
    if (packet->Bad()) {
        Drop("loadout message without kind or operation");
        return;
    }
    OBJECTS::cDockedShip& ship = *base.dockedShip;
    switch (kind) {
    case LOADOUT_CONVERTERS:
        if (op == OP_CLEAR) {
            ship.converters_.clear();
        } else if (op == OP_ADD) {
            OBJECTS::cConverterSystem converter;
            if (converter.ReadAsSent(packet))
                ship.converters_.push_back(converter);
        }
        break;
    case LOADOUT_TANKS:
        if (op == OP_CLEAR) {
            ship.tanks_.clear();
        } else if (op == OP_ADD) {
            OBJECTS::cTankSystem tank;
            if (tank.ReadAsSent(packet))
                ship.tanks_.push_back(tank);
        } else if (op == OP_TANKLEVEL) {
            OBJECTS::cTankSystem record;
            // The kind arrives as a u32, but only its low byte is kept. For example, 0x102 becomes
            // 2.
            record.kind_ = BYTE(packet->ReadInt());
            record.id_ = packet->ReadInt();
            record.level_ = packet->ReadFloat();
            if (packet->Bad()) {
                Drop("tank level cut short");
                return;
            }
            // The record carries only kind, id and level; SetTankLevel decides which tank it
            // matches.
            ship.SetTankLevel(record);
        }
        break;
    case LOADOUT_HARDPOINTS:
        if (op == OP_CLEAR) {
            ship.hardpoints_.clear();
        } else if (op == OP_ADD) {
            OBJECTS::cHardPointMiniInst hardpoint;
            if (hardpoint.Read(packet))
                ship.hardpoints_.push_back(hardpoint);
        }
        break;
    case LOADOUT_TURRETS:
        if (op == OP_CLEAR) {
            ship.turrets_.clear();
        } else if (op == OP_ADD) {
            // The mount prefix comes before the turret record, so Bad is checked on the prefix
            // before the turret's own Read runs.
            sMount mount = ReadMount(packet);
            OBJECTS::cTurretMiniInst turret;
            if (packet->Bad()) {
                Drop("turret cut short");
                return;
            }
            if (!turret.Read(packet))
                return;
            // A loose turret is kept in the ship's list. A mounted one is copied to the heap and
            // handed to the hard point with that id; if no such hard point exists, it is dropped
            // without a log line.
            if (!mount.mounted) {
                ship.turrets_.push_back(turret);
                return;
            }
            OBJECTS::cHardPointMiniInst* hardpoint = ship.FindHardPoint(mount.hardpoint);
            if (hardpoint)
                hardpoint->SetTurret(new OBJECTS::cTurretMiniInst(turret));
        }
        break;
    case LOADOUT_WEAPONS:
        if (op == OP_CLEAR) {
            ship.weapons_.clear();
        } else if (op == OP_ADD) {
            sMount mount = ReadMount(packet);
            OBJECTS::cWeaponMiniInst weapon;
            weapon.type_ = packet->ReadInt();
            weapon.index_ = packet->ReadInt();
            packet->ReadInt();   // overwritten by the instance id that follows
            weapon.id_ = packet->ReadInt();
            // The flag is cleared rather than taken from the packet.
            weapon.flag_ = 0;
            if (packet->Bad()) {
                Drop("weapon cut short");
                return;
            }
            if (!mount.mounted) {
                ship.weapons_.push_back(weapon);
                return;
            }
            OBJECTS::cHardPointMiniInst* hardpoint = ship.FindHardPoint(mount.hardpoint);
            // A mounted weapon needs a known hard point that already carries a turret; otherwise
            // it is dropped without a log line.
            if (hardpoint && hardpoint->turret_)
                hardpoint->turret_->SetWeapon(new OBJECTS::cWeaponMiniInst(weapon));
        }
        break;
    case LOADOUT_ENGINE: {
        // The engine record is two u32s and is applied whatever the operation byte says.
        DWORD type = packet->ReadInt();
        DWORD index = packet->ReadInt();
        if (packet->Bad()) {
            Drop("engine cut short");
            return;
        }
        ship.enginetype_ = type;
        ship.engineindex_ = index;
        break;
    }
    case LOADOUT_AMMO:
        if (op == OP_CLEAR) {
            ship.ammo_.clear();
        } else if (op == OP_ADD) {
            OBJECTS::cAmmoMiniInst ammo;
            if (ammo.Read(packet))
                ship.ammo_.push_back(ammo);
        }
        break;
    default:
        break;
    }
}

void cStarBaseProcessor::OnMoney(cStarBaseInterface& base, cPacket* packet)
{
    float money = packet->ReadFloat();
    if (packet->Bad()) {
        Drop("money cut short");
        return;
    }
    // Only the balance is taken; the screens read it from the user record.
    base.user->money = money;
}

void cStarBaseProcessor::OnResult(cStarBaseInterface& base, cPacket* packet)
{
    DWORD code = packet->ReadInt();
    if (packet->Bad()) {
        Drop("transaction result cut short");
        return;
    }
    // May close the open screen and open the main menu.
    base.OnTransactionResult(int(code));
}

} // namespace NETWORK
