#include "Client/network/n_statusprocessor.h"

#include <cmath>
#include <string>
#include <vector>
#include "Client/graphics/g_particleburst.h"
#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_textureobject.h"
#include "Client/network/n_clientconnection.h"
#include "Client/objects/o_ammo.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_planet.h"
#include "Client/objects/o_positiontrace.h"
#include "Client/objects/o_spacestation.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_usership.h"
#include "Client/objects/o_weaponbase.h"
#include "Client/objects/o_weapondescription.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_navsectordata.h"
#include "Client/userinterface/Gauges/ug_planetdisplaygauge.h"
#include "Client/userinterface/Gauges/ug_starnavgauge.h"
#include "Shared/math/m_movementstate.h"
#include "Shared/network/n_packet.h"
#include "Shared/network/n_timestamp.h"

using PROCESSING::g_resource;

namespace NETWORK {

namespace {

const BYTE kTypeStatus = 2;
const DWORD kTraceBytes = 17;   // u8 kind, u32 id, 3 x f32

PROCESSING::cUniverse* Universe()
{
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    return space ? space->universe_.get() : nullptr;
}

DWORD Remaining(const cPacket* packet)
{
    return packet->length_ > packet->position_ ? packet->length_ - packet->position_ : 0;
}

void DropRecord(const char* source, const std::string& why)
{
    PROCESSING::LogLine(__FILE__, __LINE__, std::string(source) + " equipment record dropped: " + why, 0);
}

// The weapon every turret on a hard point carries, and every loose one.
template <typename F> void ForEachWeapon(OBJECTS::cShip* ship, F f)
{
    for (OBJECTS::cWeaponBase* w : ship->weapons_)
        f(w);
    for (OBJECTS::cTurret* t : ship->turrets_)
        if (t->weapon_)
            f(t->weapon_);
    for (OBJECTS::cHardPoint* h : ship->hardpoints_)
        if (h->turret_ && h->turret_->weapon_)
            f(h->turret_->weapon_);
}

OBJECTS::cHardPoint* FindHardPoint(OBJECTS::cShip* ship, DWORD id)
{
    for (OBJECTS::cHardPoint* h : ship->hardpoints_)
        if (h->id_ == id)
            return h;
    return nullptr;
}

void Explode(const OBJECTS::cNetworkShip& ship)
{
    if (!g_resource || !g_resource->particles_)
        return;
    GRAPHICS::cParticleBurst* burst = new GRAPHICS::cParticleBurst();
    burst->positionspread_ = 0.1f;
    burst->velocityspread_ = 10.0f;
    burst->velocitymode_ = 1;
    burst->startsize_ = 5.0f;
    burst->endsize_ = 0.05f;
    const BYTE start[4] = {255, 253, 74, 24};
    const BYTE end[4] = {0, 255, 0, 0};
    for (int i = 0; i < 4; ++i) {
        burst->startcolor_[i] = start[i];
        burst->endcolor_[i] = end[i];
    }
    burst->lifetime_ = 10.0f;
    burst->lifetimevariation_ = 25.0f;
    burst->origin_ = ship.Position();
    burst->emittervelocity_ = MATH::cVector3(25.0f, 25.0f, 25.0f);
    burst->addedvelocity_ = ship.movement_.velocity_;
    burst->Emit(1000, true, true);
    g_resource->particles_->Add(burst);
}

} // namespace

void cStatusProcessor::Drop(const char* why)
{
    PROCESSING::LogLine(__FILE__, __LINE__, std::string("Status packet dropped: ") + why, 0);
}

void cStatusProcessor::Process(BYTE /*type*/, cClientConnection* connection, cPacket* packet)
{
    // Only space has a world to keep in step; docked, or before the first
    // state, the packet is not even read.
    if (!packet || !Universe())
        return;
    const BYTE sub = packet->ReadByte();
    if (packet->Bad()) {
        Drop("no sub-type");
        return;
    }
    switch (sub) {
    case SUB_SHIPMOVEMENT: OnShipMovement(connection, packet); break;
    case SUB_OWNMOVEMENT: OnOwnMovement(packet); break;
    case SUB_LOCATION: OnLocation(packet); break;
    case SUB_STATION: OnStation(packet); break;
    case SUB_PLANET: OnPlanet(packet); break;
    case SUB_NEWSHIP: OnNewShip(packet); break;
    case SUB_TARGET: OnTarget(packet); break;
    case SUB_EQUIPMENT: OnEquipment(packet); break;
    case SUB_STATUS: OnStatus(packet); break;
    case SUB_NAVENTRY: OnNavEntry(packet); break;
    case SUB_REMOVAL: OnRemoval(packet); break;
    default: break;   // other sub-types are none of the client's business
    }
}

void cStatusProcessor::OnShipMovement(cClientConnection* connection, cPacket* packet)
{
    const DWORD id = packet->ReadInt();
    const MATH::sMovementState record = packet->ReadMovement();
    const cTimeStamp stamp(packet->ReadInt());
    if (packet->Bad()) {
        Drop("ship movement cut short");
        return;
    }
    OBJECTS::cNetworkShip* ship = Universe()->FindNetworkShip(id);
    if (!ship) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Client Update error, Ship not found", 0);
        if (connection) {
            cPacket request(kTypeStatus);
            request.AppendByte(kSubShipRequest);
            request.AppendByte(kShipRequestSelector);
            request.AppendInt(id);
            connection->Send(request);
        }
        return;
    }
    if (!ship->movement_.SetState(record))
        return;   // refused and logged by the movement; the ship keeps its old state
    // A stamp ahead of the clock or 50 s old or more has no age.
    const DWORD age = stamp.Elapsed();
    if (age != 0)
        ship->movement_.Extrapolate(static_cast<float>(age) * kTickSeconds);
}

void cStatusProcessor::OnOwnMovement(cPacket* packet)
{
    const MATH::sMovementState record = packet->ReadMovement();
    if (packet->Bad()) {
        Drop("own movement cut short");
        return;
    }
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    if (space->usership_)
        space->usership_->movement_.SetState(record);
}

void cStatusProcessor::OnLocation(cPacket* packet)
{
    const DWORD count = packet->ReadInt();
    if (packet->Bad()) {
        Drop("location count missing");
        return;
    }
    // Tested before reading: a count beyond the packet would otherwise run
    // billions of empty reads.
    if (count > Remaining(packet) / kTraceBytes) {
        Drop(("location count " + std::to_string(count) + " beyond the packet").c_str());
        return;
    }
    std::vector<OBJECTS::cPositionTrace> traces;
    for (DWORD i = 0; i < count; ++i) {
        OBJECTS::cPositionTrace trace;
        trace.kind = static_cast<signed char>(packet->ReadByte());
        trace.id = packet->ReadInt();
        trace.position.x = packet->ReadFloat();
        trace.position.y = packet->ReadFloat();
        trace.position.z = packet->ReadFloat();
        // Kept as sent, also a position that is no number: the entries are
        // read by their place in the list, and what draws by a position
        // (the light, the planets) passes over one it cannot use.
        traces.push_back(trace);
    }
    if (packet->Bad()) {
        Drop("location cut short");
        return;
    }
    PROCESSING::cUniverse* universe = Universe();
    universe->Clear();
    universe->traces_.swap(traces);
    // The navigation panel builds its views from the traces the first time
    // only; later it shows again a view it has (it copes with missing
    // entries).
    if (USERINTERFACE::GAUGES::cStarNavGauge* nav = PROCESSING::SpaceState()->starnav_)
        nav->Init();
}

void cStatusProcessor::OnStation(cPacket* packet)
{
    const DWORD id = packet->ReadInt();
    const DWORD kind = packet->ReadInt();
    const MATH::sMovementState record = packet->ReadMovement();
    if (packet->Bad()) {
        Drop("station cut short");
        return;
    }
    if (!record.IsFinite()) {
        Drop("station movement is not a number");
        return;
    }
    OBJECTS::cSpaceStation* station = new OBJECTS::cSpaceStation();
    station->id_ = id;
    station->kind_ = kind;
    station->movement_.SetState(record);
    Universe()->stations_.push_back(station);
}

void cStatusProcessor::OnPlanet(cPacket* packet)
{
    const DWORD id = packet->ReadInt();
    const DWORD kind = packet->ReadInt();
    const DWORD seed = packet->ReadInt();
    const float size = packet->ReadFloat();
    const MATH::sMovementState record = packet->ReadMovement();
    if (packet->Bad()) {
        Drop("planet cut short");
        return;
    }
    // The movement is every frame's spin and placement: a planet that cannot
    // be placed is not made. Kind and size are the planet's to cope with (an
    // unknown kind is drawn earth-like, a size that is no number not at all).
    if (!record.IsFinite()) {
        Drop("planet movement is not a number");
        return;
    }
    // A planet's textures are generated on the device when it is made; with
    // no device there is no planet to make.
    if (!GRAPHICS::RenderDevice()) {
        Drop("no render device to make a planet with");
        return;
    }
    OBJECTS::cPlanet* planet = new OBJECTS::cPlanet(id, kind, seed, size);
    planet->movement_.SetState(record);
    Universe()->planets_.push_back(planet);
}

void cStatusProcessor::OnNewShip(cPacket* packet)
{
    const DWORD id = packet->ReadInt();
    const DWORD hull = packet->ReadInt();
    const std::string name = packet->ReadString();
    const float value = packet->ReadFloat();
    if (packet->Bad()) {
        Drop("new ship cut short");
        return;
    }
    PROCESSING::cUniverse* universe = Universe();
    // A ship already known stays as it is; no second one is even built (its
    // engines would start emitting).
    if (universe->FindNetworkShip(id))
        return;
    OBJECTS::cNetworkShip* ship = new OBJECTS::cNetworkShip(id, hull);
    ship->name_ = name;
    // Stored only, as sent.
    ship->servervalue_ = value;
    universe->networkships_[id] = ship;
}

void cStatusProcessor::OnTarget(cPacket* packet)
{
    const DWORD id = packet->ReadInt();
    const BYTE mode = packet->ReadByte();
    const DWORD target = packet->ReadInt();
    if (packet->Bad()) {
        Drop("target cut short");
        return;
    }
    if (OBJECTS::cNetworkShip* ship = Universe()->FindNetworkShip(id)) {
        ship->targetmode_ = mode;
        ship->targetid_ = target;
    }
}

void cStatusProcessor::OnEquipment(cPacket* packet)
{
    const DWORD id = packet->ReadInt();
    const BYTE kind = packet->ReadByte();
    const BYTE op = packet->ReadByte();
    if (packet->Bad()) {
        Drop("equipment cut short");
        return;
    }
    if (OBJECTS::cNetworkShip* ship = Universe()->FindNetworkShip(id))
        ApplyEquipment(ship, kind, op, packet, "Status");
}

void cStatusProcessor::ApplyEquipment(OBJECTS::cShip* ship, BYTE kind, BYTE op, cPacket* packet, const char* source)
{
    if (!ship || !packet)
        return;
    switch (kind) {
    case KIND_HARDPOINTS:
        if (op == OP_CLEAR) {
            std::list<OBJECTS::cHardPoint*> gone;
            gone.swap(ship->hardpoints_);
            for (OBJECTS::cHardPoint* h : gone)
                delete h;
        } else if (op == OP_ADD) {
            OBJECTS::cHardPoint* h = new OBJECTS::cHardPoint();
            if (!h->Read(packet)) {   // refused and logged by the record
                delete h;
                return;
            }
            ship->hardpoints_.push_back(h);
        }
        break;

    case KIND_TURRETS:
        if (op == OP_CLEAR) {
            std::list<OBJECTS::cTurret*> gone;
            gone.swap(ship->turrets_);
            for (OBJECTS::cTurret* t : gone)
                delete t;
        } else if (op == OP_ADD) {
            const BYTE mounted = packet->ReadByte();
            const DWORD hardpointid = mounted ? packet->ReadInt() : 0;
            OBJECTS::cTurret* t = new OBJECTS::cTurret();
            if (!t->Read(packet)) {   // refused and logged, also when the mount id was cut
                delete t;
                return;
            }
            if (!mounted) {
                ship->turrets_.push_back(t);
                return;
            }
            OBJECTS::cHardPoint* h = FindHardPoint(ship, hardpointid);
            if (!h) {
                delete t;
                DropRecord(source, "turret for unknown hard point " + std::to_string(hardpointid));
                return;
            }
            // The server's latest word on the mount wins; the turret that
            // was there goes, with its weapon, instead of being lost.
            delete h->turret_;
            h->turret_ = t;
        }
        break;

    case KIND_WEAPONS:
        if (op == OP_CLEAR) {
            std::list<OBJECTS::cWeaponBase*> gone;
            gone.swap(ship->weapons_);
            for (OBJECTS::cWeaponBase* w : gone)
                delete w;
        } else if (op == OP_ADD) {
            const BYTE mounted = packet->ReadByte();
            const DWORD hardpointid = mounted ? packet->ReadInt() : 0;
            OBJECTS::cWeaponDescription description;
            if (!description.Read(packet))   // cut short or not finite: refused and logged
                return;
            const DWORD weaponid = packet->ReadInt();
            if (packet->Bad()) {
                DropRecord(source, "weapon cut short");
                return;
            }
            // Only a weapon headed for an existing turret carries the
            // ammunition fields.
            OBJECTS::cHardPoint* h = mounted ? FindHardPoint(ship, hardpointid) : nullptr;
            OBJECTS::cTurret* turret = h ? h->turret_ : nullptr;
            BYTE hasammo = 0;
            DWORD ammotype = 0;
            DWORD ammoindex = 0;
            if (turret) {
                hasammo = packet->ReadByte();
                if (hasammo) {
                    ammotype = packet->ReadInt();
                    ammoindex = packet->ReadInt();
                }
                if (packet->Bad()) {
                    DropRecord(source, "weapon ammunition cut short");
                    return;
                }
            }
            if (mounted && !turret) {
                DropRecord(source, "weapon for hard point " + std::to_string(hardpointid) +
                                       (h ? " without a turret" : " that is unknown"));
                return;
            }
            OBJECTS::cWeaponBase* w = OBJECTS::CreateWeapon(description, ship);
            if (!w) {
                DropRecord(source, "unknown weapon type " + std::to_string(description.type_));
                return;
            }
            w->id_ = weaponid;
            if (!turret) {
                ship->weapons_.push_back(w);
                return;
            }
            w->ammo_ = hasammo ? ship->FindAmmo(ammotype, ammoindex) : nullptr;
            delete turret->weapon_;
            turret->weapon_ = w;
        }
        break;

    case KIND_AMMO:
        if (op == OP_CLEAR) {
            // No weapon may keep pointing into the emptied list.
            ForEachWeapon(ship, [](OBJECTS::cWeaponBase* w) { w->ammo_ = nullptr; });
            ship->ammo_.clear();
        } else if (op == OP_ADD) {
            OBJECTS::cAmmo ammo;
            if (!ammo.Read(packet))   // refused and logged by the record
                return;
            ship->ammo_.push_back(ammo);
        }
        break;

    default:
        break;
    }
}

void cStatusProcessor::OnStatus(cPacket* packet)
{
    const DWORD id = packet->ReadInt();
    const float hull = packet->ReadFloat();
    const float hullmax = packet->ReadFloat();
    const float shield = packet->ReadFloat();
    const float shieldmax = packet->ReadFloat();
    if (packet->Bad()) {
        Drop("ship status cut short");
        return;
    }
    // Only shown, through fractions the targeting gauge copes with: kept as
    // sent, whatever they hold.
    if (OBJECTS::cNetworkShip* ship = Universe()->FindNetworkShip(id)) {
        ship->hull_ = hull;
        ship->hullmax_ = hullmax;
        ship->shield_ = shield;
        ship->shieldmax_ = shieldmax;
    }
}

void cStatusProcessor::OnNavEntry(cPacket* packet)
{
    packet->ReadInt();
    packet->ReadInt();
    const DWORD entry = packet->ReadInt();
    MATH::cVector3 position;
    position.x = packet->ReadFloat();
    position.y = packet->ReadFloat();
    position.z = packet->ReadFloat();
    if (packet->Bad()) {
        Drop("planet display entry cut short");
        return;
    }
    // Kept as sent: the display neither draws nor picks an entry by a
    // position that is no number.
    // The entry belongs to the navigation panel's planet display, which
    // asked for it; without that display there is nowhere to keep it.
    USERINTERFACE::GAUGES::cStarNavGauge* nav = PROCESSING::SpaceState()->starnav_;
    if (nav && nav->PlanetView())
        nav->PlanetView()->entries_.push_back(USERINTERFACE::GAUGES::cNavSectorData(entry, position));
}

void cStatusProcessor::OnRemoval(cPacket* packet)
{
    const DWORD id = packet->ReadInt();
    const BYTE flag = static_cast<BYTE>(packet->ReadInt());   // only the low byte counts
    if (packet->Bad()) {
        Drop("removal cut short");
        return;
    }
    PROCESSING::cUniverse* universe = Universe();
    auto it = universe->networkships_.find(id);
    if (it == universe->networkships_.end() || flag > 1)
        return;
    OBJECTS::cNetworkShip* ship = it->second;
    if (flag == 1)
        Explode(*ship);
    // Out of the map first: nothing that runs while it is deleted finds it.
    universe->networkships_.erase(it);
    delete ship;
}

} // namespace NETWORK
