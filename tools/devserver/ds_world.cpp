#include "tools/devserver/ds_world.h"

#include <cmath>
#include <string>
#include <utility>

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
const BYTE kSubShipRequest = 3;
const BYTE kShipRequestSelector = 1;
const BYTE kSubKeepAliveReply = 5;
const BYTE kSubPlacesRequest = 9;      // u32 system, u32 planet
const BYTE kSubNavEntry = 9;           // server to client: one place around a planet
// The player's own ship, type 6: its energy systems.
const BYTE kTypeShip = 6;
const BYTE kSubShipEquipment = 2;
const BYTE kSystemConverters = 0;
const BYTE kSystemTanks = 1;
const DWORD kEnergyFuel = 0;
const DWORD kEnergyThrust = 2;
const DWORD kEnergyWeapon = 3;
const DWORD kEnergyShield = 4;

// Loadout kinds and operations.
const BYTE kKindHardPoints = 2;
const BYTE kKindTurrets = 3;
const BYTE kKindWeapons = 4;
const BYTE kOpClear = 0;
const BYTE kOpAdd = 1;

struct sShip {
    const char* name;
    DWORD hull;
    float radius;     // of its circle around the station
    float height;
    float speed;      // radians per second around the circle; the sign is the direction
    float phase;
};
const sShip kShips[cWorld::kDefaultShipCount] = {
    {"Wanderer", 1, 30.0f, 4.0f, 0.20f, 0.0f},
    {"Trader", 2, 55.0f, -6.0f, -0.12f, 2.0f},
};
// The ships past the fixed ones, made up from their number: circles of 150
// to 750 around the station, 60 above or below it, at 4 to 10 units a
// second either way round.
const float kGoldenAngle = 2.3999632f;

sShip MadeUpShip(DWORD i)
{
    const DWORD h = i * 2654435761u;   // scatters neighbouring numbers
    const float radius = 150.0f + static_cast<float>(h % 601u);
    const float height = static_cast<float>(static_cast<int>((h >> 10) % 121u) - 60);
    const float speed = (4.0f + static_cast<float>((h >> 17) % 7u)) / radius;
    return {nullptr, i % 4, radius, height, (i & 1) ? -speed : speed, kGoldenAngle * static_cast<float>(i)};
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

} // namespace

cWorld::cWorld(std::function<DWORD()> clock)
    : clock_(std::move(clock)), shipcount_(kDefaultShipCount), planetcount_(kDefaultPlanetCount), time_(0.0), sincemovement_(0.0f), inspace_(false), shiprequests_(0),
      movementreports_(0)
{
}

void cWorld::SetCounts(DWORD ships, DWORD planets)
{
    shipcount_ = ships;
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

    SendOwnSystems(out);

    for (DWORD i = 0; i < shipcount_; ++i) {
        SendShip(i, out);
        SendMovement(i, out);
    }
}

void cWorld::SendOwnSystems(tPackets& out) const
{
    // Without thrust energy the client holds the ship still, so the player's
    // ship gets a fuel tank, a small tank each for thrust, weapons and shield,
    // and converters filling those from the fuel.
    auto Systems = [](BYTE kind, BYTE op) {
        NETWORK::cPacket p(kTypeShip);
        p.AppendByte(kSubShipEquipment);
        p.AppendByte(kind);
        p.AppendByte(op);
        return p;
    };
    out.push_back(Systems(kSystemConverters, kOpClear));
    for (DWORD kind : {kEnergyThrust, kEnergyWeapon, kEnergyShield}) {
        NETWORK::cPacket converter = Systems(kSystemConverters, kOpAdd);
        for (DWORD v : {kind, 0u, 0u, 10u + kind, kEnergyFuel})   // type, index, tag, id, input kind
            converter.AppendInt(v);
        // input per second, efficiency, mass, size, cost, armor, spare; a
        // held key draws its limit times the engine's input (about a
        // thousand) per second, which the thrust converter keeps up with.
        const float input = kind == kEnergyThrust ? 2000.0f : 10.0f;
        for (float v : {input, 1.0f, 1.0f, 1.0f, 100.0f, 10.0f, 0.0f})
            converter.AppendFloat(v);
        out.push_back(converter);
    }
    out.push_back(Systems(kSystemTanks, kOpClear));
    const struct { DWORD kind; float capacity, level; } tanks[] = {
        {kEnergyFuel, 200000.0f, 100000.0f}, {kEnergyThrust, 500.0f, 500.0f},
        {kEnergyWeapon, 50.0f, 50.0f}, {kEnergyShield, 50.0f, 50.0f}};
    for (const auto& t : tanks) {
        NETWORK::cPacket tank = Systems(kSystemTanks, kOpAdd);
        for (DWORD v : {t.kind, 0u, 0u, 20u + t.kind})   // kind, index, tag, id
            tank.AppendInt(v);
        for (float v : {t.capacity, t.level, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f})
            tank.AppendFloat(v);
        out.push_back(tank);
    }
}

void cWorld::SendShip(DWORD i, tPackets& out) const
{
    const sShip ship = ShipOf(i);
    const DWORD id = ShipId(i);
    NETWORK::cPacket announce = Make(kSubNewShip);
    announce.AppendInt(id);
    announce.AppendInt(ship.hull);
    announce.AppendString(ship.name ? ship.name : "Ship " + std::to_string(id));
    announce.AppendFloat(0.0f);
    out.push_back(announce);

    auto Equipment = [&](BYTE kind, BYTE op) {
        NETWORK::cPacket p = Make(kSubEquipment);
        p.AppendInt(id);
        p.AppendByte(kind);
        p.AppendByte(op);
        return p;
    };
    // One hard point on the back, a turret on it and a plasma cannon in that.
    out.push_back(Equipment(kKindHardPoints, kOpClear));
    NETWORK::cPacket hardpoint = Equipment(kKindHardPoints, kOpAdd);
    hardpoint.AppendInt(0);      // kind
    hardpoint.AppendInt(1);      // id
    const float orientation[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    for (float v : orientation)
        hardpoint.AppendFloat(v);
    hardpoint.AppendFloat(0.0f);
    hardpoint.AppendFloat(0.3f);
    hardpoint.AppendFloat(0.0f);
    hardpoint.AppendFloat(1.0f);   // largest turret
    out.push_back(hardpoint);

    NETWORK::cPacket turret = Equipment(kKindTurrets, kOpAdd);
    turret.AppendByte(1);
    turret.AppendInt(1);            // on hard point 1
    turret.AppendInt(0);            // type
    turret.AppendInt(201 + i);      // id
    const float halfpi = 1.5707963f;
    const float limits[4] = {halfpi - 0.6f, -1.6f, halfpi + 0.6f, 1.6f};
    for (float v : limits)
        turret.AppendFloat(v);
    turret.AppendInt(0);            // catalogue index
    turret.AppendFloat(0.0f);
    turret.AppendFloat(0.0f);
    out.push_back(turret);

    NETWORK::cPacket weapon = Equipment(kKindWeapons, kOpAdd);
    weapon.AppendByte(1);
    weapon.AppendInt(1);            // in the turret of hard point 1
    weapon.AppendInt(0);            // plasma cannon
    weapon.AppendInt(0);            // catalogue index
    weapon.AppendInt(0);            // ammo type
    // mass, size, length, cost, armor, extra, damage, speed, lifetime, fire
    // rate, power per shot
    const float values[11] = {1.0f, 1.0f, 1.0f, 100.0f, 10.0f, 5.0f, 5.0f, 50.0f, 2.0f, 4.0f, 3.0f};
    for (float v : values)
        weapon.AppendFloat(v);
    weapon.AppendInt(301 + i);      // weapon id
    weapon.AppendByte(0);           // no ammunition
    out.push_back(weapon);

    NETWORK::cPacket status = Make(kSubStatus);
    status.AppendInt(id);
    const float hullshield[4] = {100.0f, 100.0f, 80.0f, 100.0f};
    for (float v : hullshield)
        status.AppendFloat(v);
    out.push_back(status);
}

void cWorld::SendMovement(DWORD i, tPackets& out) const
{
    NETWORK::cPacket p = Make(kSubShipMovement);
    p.AppendInt(ShipId(i));
    p.AppendMovement(ShipMovement(i, time_));
    p.AppendInt(clock_ ? clock_() : 0);
    out.push_back(p);
}

void cWorld::Tick(float dt, tPackets& out)
{
    time_ += dt;
    if (!inspace_)
        return;
    sincemovement_ += dt;
    if (sincemovement_ < kMovementPeriod)
        return;
    sincemovement_ = 0.0f;
    for (DWORD i = 0; i < shipcount_; ++i)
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
        for (DWORD i = 0; i < shipcount_; ++i)
            if (ShipId(i) == id && inspace_) {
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
    if (sub == kSubMovementReport && inspace_)
        ++movementreports_;
    // The client's own reports and its choice of a place: nothing to answer.
    return true;
}

} // namespace DEVSERVER
