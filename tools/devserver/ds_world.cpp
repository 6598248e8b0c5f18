#include "tools/devserver/ds_world.h"

#include <cmath>
#include <string>
#include <utility>
#include "Client/objects/o_objectlist.h"
#include "tools/devserver/ds_loadoutpackets.h"

namespace DEVSERVER {

namespace {

const BYTE kTypeStatus = 2;
// Server to client, type 2.
const BYTE kSubShipMovement = 0;
const BYTE kSubLocation = 2;
const BYTE kSubStation = 3;
const BYTE kSubPlanet = 4;
const BYTE kSubNewShip = 5;
const BYTE kSubEquipment = 7;
const BYTE kSubStatus = 8;
// Client to server, type 2.
const BYTE kSubMovementReport = 0;
const BYTE kSubFuelReport = 1;         // u32 tank id, f32 level
const BYTE kSubShipRequest = 3;
const BYTE kShipRequestSelector = 1;
const BYTE kSubKeepAliveReply = 5;
const BYTE kSubPlacesRequest = 9;      // u32 system, u32 planet
const BYTE kSubNavEntry = 9;           // server to client: one place around a planet
// Loadout kinds and operations.
const BYTE kKindHardPoints = 2;
const BYTE kKindTurrets = 3;
const BYTE kKindWeapons = 4;
const BYTE kOpClear = 0;
const BYTE kOpAdd = 1;

// Removal of a ship, with the explosion.
const BYTE kSubRemoval = 255;
const DWORD kRemoveExploding = 1;

struct sShip {
    const char* name;
    DWORD hull;
    float radius;     // of its circle around the station
    float height;
    float speed;      // radians per second around the circle; the sign is the direction
    float phase;
    bool attacks;     // fights back when the player targets it
};
const sShip kShips[cWorld::kDefaultShipCount] = {
    {"Wanderer", 1, 30.0f, 4.0f, 0.20f, 0.0f, true},
    {"Trader", 2, 55.0f, -6.0f, -0.12f, 2.0f, false},
};

const float kHalfPi = 1.5707964f;

// The ships past the fixed ones, made up from their number: circles of 150
// to 750 around the station, 60 above or below it, at 4 to 10 units a
// second either way round. They never fight back.
const float kGoldenAngle = 2.3999632f;

sShip MadeUpShip(DWORD i)
{
    const DWORD h = i * 2654435761u;   // scatters neighbouring numbers
    const float radius = 150.0f + static_cast<float>(h % 601u);
    const float height = static_cast<float>(static_cast<int>((h >> 10) % 121u) - 60);
    const float speed = (4.0f + static_cast<float>((h >> 17) % 7u)) / radius;
    return {nullptr, i % 4, radius, height, (i & 1) ? -speed : speed, kGoldenAngle * static_cast<float>(i), false};
}

sShip ShipOf(DWORD i)
{
    return i < cWorld::kDefaultShipCount ? kShips[i] : MadeUpShip(i);
}
// The station sits ahead (+z) of a ship that has just launched, far enough
// that its ring (radius about 90) is all in view, and well within docking
// range.
const MATH::cVector3 kStationAt(0.0f, 0.0f, 400.0f);

NETWORK::cPacket Make(BYTE sub)
{
    NETWORK::cPacket p(kTypeStatus);
    p.AppendByte(sub);
    return p;
}

MATH::sMovementState AtRest(const MATH::cVector3& position)
{
    MATH::sMovementState s{};
    s.position = position;
    s.orientation = MATH::cQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
    return s;
}

// The 56-byte weapon description: type, catalogue index, ammunition type,
// then mass, size, length, cost, armor, extra, damage, speed, lifetime, fire
// rate and power per shot. A cannon's shots are its own; a launcher's fly
// with its ammunition's values instead.
void AppendWeaponDescription(NETWORK::cPacket& p, const sGun& gun)
{
    if (gun.kind == 1) {
        for (DWORD v : {1u, gun.index, 1u})
            p.AppendInt(v);
        for (float v : {1.0f, 2.0f, 2.0f, 1000.0f, 100.0f, 5.0f, 10.0f, 50.0f, 10.0f, gun.firerate, 10.0f})
            p.AppendFloat(v);
        return;
    }
    for (DWORD v : {0u, gun.index, 0u})
        p.AppendInt(v);
    for (float v :
         {1.0f, 2.0f, 2.0f, 1000.0f, 100.0f, 5.0f, gun.damage, gun.speed, gun.lifetime, gun.firerate, 10.0f})
        p.AppendFloat(v);
}

void AppendHardPoint(NETWORK::cPacket& p, const sGun& gun)
{
    p.AppendInt(0);   // kind
    p.AppendInt(gun.hardpoint);
    for (float v : {gun.orientation.w, gun.orientation.x, gun.orientation.y, gun.orientation.z})
        p.AppendFloat(v);
    for (float v : {gun.position.x, gun.position.y, gun.position.z})
        p.AppendFloat(v);
    p.AppendFloat(1.0f);   // largest turret
}

// A turret (mounted on the gun's hard point) and the catalogue index it shows.
void AppendTurret(NETWORK::cPacket& p, const sGun& gun, DWORD id, DWORD index)
{
    p.AppendByte(1);
    p.AppendInt(gun.hardpoint);
    p.AppendInt(0);   // type
    p.AppendInt(id);
    for (float v : {gun.minangles.x, gun.minangles.y, gun.maxangles.x, gun.maxangles.y})
        p.AppendFloat(v);
    p.AppendInt(index);
    p.AppendFloat(0.0f);
    p.AppendFloat(0.0f);
}

} // namespace

std::string cWorld::ShipName(DWORD i)
{
    const sShip ship = ShipOf(i);
    return ship.name ? ship.name : "Ship " + std::to_string(ShipId(i));
}

bool cWorld::Attacks(DWORD i)
{
    return ShipOf(i).attacks;
}

std::vector<sGun> cWorld::ShipGuns(DWORD i)
{
    // One turret above that covers the upper half of the sky, one below for
    // the lower half: a turret looks along its hard point's z at the angle
    // x of 0, turns to its side at x of pi/2, and all the way round in y.
    const MATH::cVector2 low(-0.1f, -3.2f), high(kHalfPi + 0.1f, 3.2f);
    const float r = 0.70710677f;
    const DWORD base = 300 + 10 * i;
    return {
        {1, base + 1, 0, MATH::cQuaternion(r, -r, 0.0f, 0.0f), MATH::cVector3(0.0f, 0.8f, 0.0f), low, high, 10.0f,
         150.0f, 3.0f, 2.0f},
        {2, base + 2, 0, MATH::cQuaternion(r, r, 0.0f, 0.0f), MATH::cVector3(0.0f, -0.5f, 0.0f), low, high, 10.0f,
         150.0f, 3.0f, 2.0f},
    };
}

std::vector<sGun> cWorld::PlayerGuns(const cPlayerShip& player)
{
    // Every weapon in a turret of the flown ship, as the client is told of
    // it: on its hard point, turning as far as its turret, with the shots of
    // its catalogue entry; a launcher's shots are those of the first
    // ammunition aboard, which the client arms it with.
    const cPlayerShip::sShip& ship = player.Flown();
    OBJECTS::cObjectList& catalogue = cPlayerShip::Catalogue();
    const OBJECTS::cAmmoDescription* ammo =
        ship.ammo.empty() ? nullptr : catalogue.GetAmmoDescription(ship.ammo.front().type, ship.ammo.front().index);
    std::vector<sGun> guns;
    for (const cPlayerShip::sHardPoint& h : ship.hardpoints) {
        if (!h.turret || !h.turret->weapon)
            continue;
        const cPlayerShip::sWeapon& w = *h.turret->weapon;
        const OBJECTS::cWeaponDescription* d = catalogue.GetWeaponDescription(w.type, w.index);
        if (!d)
            continue;   // never told to the client
        sGun gun{};
        gun.hardpoint = h.id;
        gun.weaponid = w.id;
        gun.kind = w.type;
        gun.index = w.index;
        gun.orientation = MATH::cQuaternion(h.orientation[0], h.orientation[1], h.orientation[2], h.orientation[3]);
        gun.position = MATH::cVector3(h.position[0], h.position[1], h.position[2]);
        cLoadoutPackets::TurretAngles(*h.turret, gun.minangles, gun.maxangles);
        const bool launcher = w.type == 1;
        gun.damage = launcher ? (ammo ? ammo->damage_ : 0.0f) : d->damage_;
        gun.speed = launcher ? (ammo ? ammo->speed_ : 0.0f) : d->speed_;
        gun.lifetime = launcher ? (ammo ? ammo->lifetime_ : 0.0f) : d->lifetime_;
        gun.firerate = d->firerate_;
        if (launcher && !ship.ammo.empty()) {
            gun.ammotype = ship.ammo.front().type;
            gun.ammoindex = ship.ammo.front().index;
        }
        guns.push_back(gun);
    }
    return guns;
}

cWorld::cWorld(std::function<DWORD()> clock)
    : clock_(std::move(clock)), ships_(kDefaultShipCount, sShipState{kHullMax, kStartShield, true, 0.0f}),
      planetcount_(kDefaultPlanetCount), time_(0.0), sincemovement_(0.0f), inspace_(false), shiprequests_(0),
      movementreports_(0)
{
}

void cWorld::SetCounts(DWORD ships, DWORD planets)
{
    ships_.assign(ships, sShipState{kHullMax, kStartShield, true, 0.0f});
    planetcount_ = planets;
}

MATH::sMovementState cWorld::ShipMovement(DWORD i, double t)
{
    const sShip ship = ShipOf(i);
    const double a = ship.phase + ship.speed * t;
    const float c = static_cast<float>(std::cos(a));
    const float s = static_cast<float>(std::sin(a));
    MATH::sMovementState m = AtRest(kStationAt + MATH::cVector3(ship.radius * c, ship.height, ship.radius * s));
    // Velocity along the circle; the nose turned about y to face it.
    m.velocity = MATH::cVector3(-ship.radius * ship.speed * s, 0.0f, ship.radius * ship.speed * c);
    // Models have their nose on +z and their engines behind.
    const float heading = std::atan2(m.velocity.x, m.velocity.z);
    m.orientation = MATH::cQuaternion(std::cos(heading * 0.5f), 0.0f, std::sin(heading * 0.5f), 0.0f);
    if (i >= kDefaultShipCount) {
        // The made-up ships keep to their circles between two movements as
        // the client carries them on: they turn with it, and their engines
        // push them towards its centre, which shows as exhaust. Thrust is a
        // hundred times the acceleration, along the ship's own x axis.
        m.angularvelocity = MATH::cVector3(0.0f, -ship.speed, 0.0f);
        const float inward = ship.radius * ship.speed * ship.speed * 100.0f;
        m.linearthrust = MATH::cVector3((ship.speed > 0.0f ? -inward : inward), 0.0f, 0.0f);
    }
    return m;
}

void cWorld::Enter(tPackets& out)
{
    inspace_ = true;
    sincemovement_ = 0.0f;

    // Where the player is: star system 3 and its planet 1. The client draws
    // the planets around the last trace's place, a thousand times larger.
    NETWORK::cPacket location = Make(kSubLocation);
    location.AppendInt(2);
    location.AppendByte(0);
    location.AppendInt(3);
    location.AppendFloat(0.0f);
    location.AppendFloat(0.0f);
    location.AppendFloat(0.0f);
    location.AppendByte(1);
    location.AppendInt(1);
    location.AppendFloat(0.5f);
    location.AppendFloat(0.1f);
    location.AppendFloat(1.5f);
    out.push_back(location);

    NETWORK::cPacket station = Make(kSubStation);
    station.AppendInt(kStationId);
    station.AppendInt(0);
    station.AppendMovement(AtRest(kStationAt));
    out.push_back(station);

    // An earth-like planet and a gas giant: id, kind, seed, size and place
    // in the system. The planet view lights a planet from the system's
    // centre, so one placed there would be drawn black; it also draws it ten
    // times its size 6 units from a camera whose near plane is at 3, so a
    // size of 0.3 or more would be cut open.
    struct sPlanet { DWORD id, kind, seed; float size; MATH::cVector3 at; };
    const sPlanet fixed[kDefaultPlanetCount] = {
        {1, 0, 1234, 0.2f, MATH::cVector3(0.6f, 0.0f, 0.4f)}, {2, 1, 777, 0.15f, MATH::cVector3(-1.2f, 0.0f, 0.9f)}};
    std::vector<sPlanet> planets;
    for (DWORD i = 0; i < planetcount_; ++i) {
        if (i < kDefaultPlanetCount) {
            planets.push_back(fixed[i]);
            continue;
        }
        // Past the fixed ones, on a spiral further and further out.
        const float a = kGoldenAngle * static_cast<float>(i);
        const float r = 1.5f + 0.3f * static_cast<float>(i);
        planets.push_back({i + 1, i % 2, 1000 + i * 7919, 0.08f + 0.02f * static_cast<float>(i % 5),
                           MATH::cVector3(r * std::cos(a), 0.0f, r * std::sin(a))});
    }
    for (const sPlanet& planet : planets) {
        NETWORK::cPacket p = Make(kSubPlanet);
        p.AppendInt(planet.id);
        p.AppendInt(planet.kind);
        p.AppendInt(planet.seed);
        p.AppendFloat(planet.size);
        p.AppendMovement(AtRest(planet.at));
        out.push_back(p);
    }

    SendOwnShip(out);

    for (DWORD i = 0; i < ShipCount(); ++i) {
        if (!ships_[i].alive)
            continue;
        SendShip(i, out);
        SendMovement(i, out);
    }
}

void cWorld::SendOwnShip(tPackets& out) const
{
    // The flown ship of the player: hull, energy systems, engine and
    // armament. A world without a player shows a new player's ship.
    static const cPlayerShip fresh;
    cLoadoutPackets::Space(playership_ ? *playership_ : fresh, out);
}

void cWorld::SendArmedShip(DWORD id, DWORD hull, const std::string& name, const std::vector<sGun>& guns,
                           DWORD turretbase, tPackets& out)
{
    NETWORK::cPacket announce = Make(kSubNewShip);
    announce.AppendInt(id);
    announce.AppendInt(hull);
    announce.AppendString(name);
    announce.AppendFloat(0.0f);
    out.push_back(announce);

    auto Equipment = [&](BYTE kind, BYTE op) {
        NETWORK::cPacket p = Make(kSubEquipment);
        p.AppendInt(id);
        p.AppendByte(kind);
        p.AppendByte(op);
        return p;
    };
    out.push_back(Equipment(kKindHardPoints, kOpClear));
    for (const sGun& gun : guns) {
        NETWORK::cPacket hardpoint = Equipment(kKindHardPoints, kOpAdd);
        AppendHardPoint(hardpoint, gun);
        out.push_back(hardpoint);
    }
    for (const sGun& gun : guns) {
        NETWORK::cPacket turret = Equipment(kKindTurrets, kOpAdd);
        AppendTurret(turret, gun, turretbase + gun.hardpoint, 0);
        out.push_back(turret);
    }
    for (const sGun& gun : guns) {
        NETWORK::cPacket weapon = Equipment(kKindWeapons, kOpAdd);
        weapon.AppendByte(1);
        weapon.AppendInt(gun.hardpoint);
        AppendWeaponDescription(weapon, gun);
        weapon.AppendInt(gun.weaponid);
        weapon.AppendByte(0);   // no ammunition
        out.push_back(weapon);
    }
}

void cWorld::SendShip(DWORD i, tPackets& out) const
{
    SendArmedShip(ShipId(i), ShipOf(i).hull, ShipName(i), ShipGuns(i), 200 + 10 * i, out);
    SendStatus(i, out);
}

void cWorld::SendPlayerShip(DWORD id, const std::string& name, const cPlayerShip& player, tPackets& out)
{
    SendArmedShip(id, player.Flown().hull, name, PlayerGuns(player), 0, out);
    NETWORK::cPacket status = Make(kSubStatus);
    status.AppendInt(id);
    for (float v : {cPlayerShip::kHullMax, cPlayerShip::kHullMax, kShieldMax, kShieldMax})
        status.AppendFloat(v);
    out.push_back(status);
}

void cWorld::SendShipMovement(DWORD id, const MATH::sMovementState& movement, tPackets& out) const
{
    NETWORK::cPacket p = Make(kSubShipMovement);
    p.AppendInt(id);
    p.AppendMovement(movement);
    p.AppendInt(clock_ ? clock_() : 0);
    out.push_back(p);
}

void cWorld::SendStatus(DWORD i, tPackets& out) const
{
    NETWORK::cPacket status = Make(kSubStatus);
    status.AppendInt(ShipId(i));
    for (float v : {ships_[i].hull, kHullMax, ships_[i].shield, kShieldMax})
        status.AppendFloat(v);
    out.push_back(status);
}

bool cWorld::Damage(DWORD i, float amount, tPackets& out)
{
    sShipState& ship = ships_[i];
    if (!ship.alive)
        return false;
    if (amount <= ship.shield)
        ship.shield -= amount;
    else
        ship.hull -= amount;
    if (ship.hull >= 0.1f) {
        if (inspace_)
            SendStatus(i, out);
        return false;
    }
    ship.hull = 0.0f;
    ship.alive = false;
    ship.respawn = kRespawnDelay;
    if (inspace_) {
        NETWORK::cPacket removal = Make(kSubRemoval);
        removal.AppendInt(ShipId(i));
        removal.AppendInt(kRemoveExploding);
        out.push_back(removal);
    }
    return true;
}

void cWorld::SendMovement(DWORD i, tPackets& out) const
{
    SendShipMovement(ShipId(i), ShipMovement(i, time_), out);
}

void cWorld::Tick(float dt, tPackets& out)
{
    time_ += dt;
    for (DWORD i = 0; i < ShipCount(); ++i) {
        sShipState& ship = ships_[i];
        if (ship.alive || (ship.respawn -= dt) > 0.0f)
            continue;
        ship = sShipState{kHullMax, kStartShield, true, 0.0f};
        if (inspace_) {
            SendShip(i, out);
            SendMovement(i, out);
        }
    }
    if (!inspace_)
        return;
    sincemovement_ += dt;
    if (sincemovement_ < kMovementPeriod)
        return;
    sincemovement_ = 0.0f;
    for (DWORD i = 0; i < ShipCount(); ++i)
        if (ships_[i].alive)
            SendMovement(i, out);
}

bool cWorld::Receive(NETWORK::cPacket packet, tPackets& out)
{
    packet.position_ = 0;
    const BYTE type = packet.ReadByte();
    const BYTE sub = packet.ReadByte();
    if (packet.Bad() || type != kTypeStatus || sub == kSubKeepAliveReply)
        return false;
    if (sub == kSubShipRequest) {
        const BYTE selector = packet.ReadByte();
        const DWORD id = packet.ReadInt();
        if (packet.Bad() || selector != kShipRequestSelector)
            return false;
        ++shiprequests_;
        for (DWORD i = 0; i < ShipCount(); ++i)
            if (ShipId(i) == id && inspace_ && ships_[i].alive) {
                SendShip(i, out);
                SendMovement(i, out);
            }
        return true;
    }
    if (sub == kSubPlacesRequest) {
        const DWORD system = packet.ReadInt();
        const DWORD planet = packet.ReadInt();
        if (packet.Bad())
            return false;
        // Three places around any planet, near enough to show in the view.
        const struct { DWORD id; float x, z; } places[] = {{1, 0.15f, 0.1f}, {2, -0.2f, 0.05f}, {3, 0.05f, -0.2f}};
        for (const auto& place : places) {
            NETWORK::cPacket p = Make(kSubNavEntry);
            p.AppendInt(system);
            p.AppendInt(planet);
            p.AppendInt(place.id);
            p.AppendFloat(place.x);
            p.AppendFloat(0.0f);
            p.AppendFloat(place.z);
            out.push_back(p);
        }
        return true;
    }
    if (sub == kSubFuelReport && inspace_ && playership_) {
        const DWORD tank = packet.ReadInt();
        const float level = packet.ReadFloat();
        if (!packet.Bad())
            playership_->ReportFuel(tank, level);
    }
    if (sub == kSubMovementReport && inspace_)
        ++movementreports_;
    // The client's own reports and its choice of a place: nothing to answer.
    return true;
}

} // namespace DEVSERVER
