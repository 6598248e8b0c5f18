/*
 * Reads packet type 3. Process checks that space is loaded, reads the sub-type and hands the
 * packet to OnTrigger, which copies a trigger state into a weapon on another player's ship, or to
 * OnDamage, which takes damage off the player's shield or hull and sends one destruction report. A
 * record cut short is logged through Drop and changes nothing.
 */
#include "Client/network/n_weaponprocessor.h"

#include <cmath>
#include <string>
#include "Client/network/n_clientconnection.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_usership.h"
#include "Client/objects/o_weaponbase.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Shared/network/n_packet.h"

namespace NETWORK {

namespace {
// Packet type of the destruction report: the status stream, not this one.
const BYTE kTypeStatus = 2;
}

void cWeaponProcessor::Drop(const char* why)
{
    PROCESSING::LogLine(__FILE__, __LINE__, std::string("Weapon packet dropped: ") + why, 0);
}

void cWeaponProcessor::Process(BYTE /*type*/, cClientConnection* connection, cPacket* packet)
{
    // This check also guards OnDamage, which reads SpaceState() without testing it again.
    if (!packet || !PROCESSING::SpaceState())
        return;
    const BYTE sub = packet->ReadByte();
    if (packet->Bad()) {
        Drop("no sub-type");
        return;
    }
    // Any other sub-type is ignored without a log line.
    if (sub == SUB_TRIGGER)
        OnTrigger(packet);
    else if (sub == SUB_DAMAGE)
        OnDamage(connection, packet);
}

void cWeaponProcessor::OnTrigger(cPacket* packet)
{
    const DWORD shipid = packet->ReadInt();
    const DWORD weaponid = packet->ReadInt();
    const BYTE state = packet->ReadByte();
    if (packet->Bad()) {
        Drop("trigger cut short");
        return;
    }
    PROCESSING::cUniverse* universe = PROCESSING::SpaceState()->universe_.get();
    OBJECTS::cNetworkShip* ship = universe ? universe->FindNetworkShip(shipid) : nullptr;
    // A ship not known here is skipped silently.
    if (!ship)
        return;
    // Only weapons in turrets fire; the field is set directly, since the
    // weapon's own SetTrigger would report the change back to the server.
    for (OBJECTS::cHardPoint* h : ship->hardpoints_) {
        // Only the first turret weapon with a matching id takes the state; hardpoints without a
        // turret or weapon are passed over.
        OBJECTS::cWeaponBase* w = h->turret_ ? h->turret_->weapon_ : nullptr;
        if (w && w->id_ == weaponid) {
            w->trigger_ = state;
            return;
        }
    }
}

void cWeaponProcessor::OnDamage(cClientConnection* connection, cPacket* packet)
{
    const float damage = packet->ReadFloat();
    const DWORD attacker = packet->ReadInt();
    if (packet->Bad()) {
        Drop("damage cut short");
        return;
    }
    OBJECTS::cUserShip* ship = PROCESSING::SpaceState()->usership_.get();
    if (!ship)
        return;
    // A NaN damage fails this test and reaches the hull branch, where the check below catches it.
    // Example: with shield 50, damage 30 goes to the shield, while damage 60 takes the hull from
    // 100 to 40 and leaves the shield at 50.
    if (damage <= ship->levels_[OBJECTS::cUserShip::ENERGY_SHIELD]) {
        // Shield tanks that cannot give it all give nothing, and the hull
        // is spared.
        ship->AdjustTankEnergy(-damage, OBJECTS::cUserShip::ENERGY_SHIELD);
    } else {
        // A hull that is not a number never falls below the limit again.
        const float hull = ship->hull_ - damage;
        if (std::isnan(hull)) {
            Drop("damage leaves a hull that is not a number");
            return;
        }
        ship->hull_ = hull;
    }
    // destroyed_ makes this happen once, so later hits lower the hull but send nothing. Without a
    // connection the ship is still marked, so no report is ever sent for it.
    if (!ship->destroyed_ && ship->hull_ < kDestroyedHull) {
        ship->destroyed_ = 1;
        if (connection) {
            cPacket report(kTypeStatus);
            report.AppendByte(kSubDestroyed);
            report.AppendInt(attacker);
            connection->Send(report);
        }
    }
}

} // namespace NETWORK
