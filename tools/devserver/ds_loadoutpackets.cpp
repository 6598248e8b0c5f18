/*
 * Turns the flown ship of a cPlayerShip into the packets that describe its loadout to the client.
 * The records are type 6 sub 2 in space and type 5 sub 5 docked. Every record carries a kind and
 * an operation after its header. Each list opens with a clear and then adds one record per item,
 * with a tMake function supplying the header so the helpers serve both places. Space sends
 * catalogue values (hull, engine, ammunition, weapon stats, turret angles), while Docked sends
 * mostly type, index and id. The order of records is the order the client receives them, and in
 * space ammunition precedes the weapons that refer to it.
 */
#include "tools/devserver/ds_loadoutpackets.h"

#include <functional>
#include "Client/objects/o_objectlist.h"

namespace DEVSERVER {

namespace {

const BYTE kTypeState = 4;
const BYTE kSubOwnHull = 5;
const BYTE kTypeStarBase = 5;
const BYTE kSubLoadout = 5;
const BYTE kTypeShip = 6;
const BYTE kSubShipEquipment = 2;

// These kind codes are shared by the space and docked records.
const BYTE kKindConverters = 0;
const BYTE kKindTanks = 1;
const BYTE kKindHardPoints = 2;
const BYTE kKindTurrets = 3;
const BYTE kKindWeapons = 4;
const BYTE kKindEngine = 5;
const BYTE kKindAmmo = 6;
const BYTE kOpClear = 0;
const BYTE kOpAdd = 1;

// Default angles: x runs from about 0.971 to 2.171, and y from −1.6 to 1.6.
const float kHalfPi = 1.5707963f;
// The client's default turret: a quarter turn and 0.6 either side of it,
// 1.6 to each side.
const float kDefaultSpanX = 0.6f;
const float kDefaultSpanY = 1.6f;

typedef std::function<NETWORK::cPacket(BYTE kind, BYTE op)> tMake;

void Ints(NETWORK::cPacket& p, std::initializer_list<DWORD> values)
{
    for (DWORD v : values)
        p.AppendInt(v);
}

void Floats(NETWORK::cPacket& p, std::initializer_list<float> values)
{
    for (float v : values)
        p.AppendFloat(v);
}

void Converter(NETWORK::cPacket& p, const cPlayerShip::sConverter& c)
{
    // Five ints, then seven floats. The space engine record reuses this layout.
    Ints(p, {c.type, c.index, c.tag, c.id, c.inputkind});
    Floats(p, {c.input, c.efficiency, c.mass, c.size, c.cost, c.armor, c.spare});
}

// Converters, tanks and hard points travel in the same records in space
// and docked.
void SendSystems(const cPlayerShip::sShip& s, const tMake& make, cLoadoutPackets::tPackets& out)
{
    out.push_back(make(kKindConverters, kOpClear));
    for (const cPlayerShip::sConverter& c : s.converters) {
        NETWORK::cPacket p = make(kKindConverters, kOpAdd);
        Converter(p, c);
        out.push_back(p);
    }
    out.push_back(make(kKindTanks, kOpClear));
    for (const cPlayerShip::sTank& t : s.tanks) {
        NETWORK::cPacket p = make(kKindTanks, kOpAdd);
        Ints(p, {t.kind, t.index, t.tag, t.id});
        Floats(p, {t.capacity, t.level});
        // The tank record's length depends on how many values the tank holds.
        for (float v : t.values)
            p.AppendFloat(v);
        out.push_back(p);
    }
}

void SendHardPoints(const cPlayerShip::sShip& s, const tMake& make, cLoadoutPackets::tPackets& out)
{
    out.push_back(make(kKindHardPoints, kOpClear));
    for (const cPlayerShip::sHardPoint& h : s.hardpoints) {
        NETWORK::cPacket p = make(kKindHardPoints, kOpAdd);
        Ints(p, {h.kind, h.id});
        // Orientation floats come first, then position floats, then the largest size the hard
        // point takes.
        for (float v : h.orientation)
            p.AppendFloat(v);
        for (float v : h.position)
            p.AppendFloat(v);
        p.AppendFloat(h.maxsize);
        out.push_back(p);
    }
}

// Mounted pieces first (each names its hard point), then the loose ones.
template <typename Piece, typename Record>
void SendPieces(const cPlayerShip::sShip& s, BYTE kind, const std::vector<Piece>& loose,
                const std::function<const Piece*(const cPlayerShip::sHardPoint&)>& mounted, const tMake& make,
                const Record& record, cLoadoutPackets::tPackets& out)
{
    // Mounted records start with byte 1 and the hard point's id, loose ones with byte 0. The
    // record callback writes the rest and is told which kind it is.
    out.push_back(make(kind, kOpClear));
    for (const cPlayerShip::sHardPoint& h : s.hardpoints)
        if (const Piece* piece = mounted(h)) {
            NETWORK::cPacket p = make(kind, kOpAdd);
            p.AppendByte(1);
            p.AppendInt(h.id);
            record(p, *piece, true);
            out.push_back(p);
        }
    for (const Piece& piece : loose) {
        NETWORK::cPacket p = make(kind, kOpAdd);
        p.AppendByte(0);
        record(p, piece, false);
        out.push_back(p);
    }
}

const cPlayerShip::sTurret* MountedTurret(const cPlayerShip::sHardPoint& h)
{
    // Gives nullptr when the hard point carries no turret.
    return h.turret ? &*h.turret : nullptr;
}

const cPlayerShip::sWeapon* MountedWeapon(const cPlayerShip::sHardPoint& h)
{
    // A weapon counts as mounted only through a turret on a hard point.
    return h.turret && h.turret->weapon ? &*h.turret->weapon : nullptr;
}

} // namespace

void cLoadoutPackets::TurretAngles(const cPlayerShip::sTurret& turret, MATH::cVector2& minangles,
                                   MATH::cVector2& maxangles)
{
    // The catalogue's angles win; the defaults apply only to an undescribed turret.
    if (const auto* d = cPlayerShip::Catalogue().GetTurretDescription(turret.type, turret.index)) {
        minangles = d->minangles_;
        maxangles = d->maxangles_;
        return;
    }
    minangles = MATH::cVector2(kHalfPi - kDefaultSpanX, -kDefaultSpanY);
    maxangles = MATH::cVector2(kHalfPi + kDefaultSpanX, kDefaultSpanY);
}

void cLoadoutPackets::Space(const cPlayerShip& player, tPackets& out)
{
    const cPlayerShip::sShip& s = player.Flown();
    OBJECTS::cObjectList& catalogue = cPlayerShip::Catalogue();
    // The hull flown, whole: its model is the one drawn and hit.
    NETWORK::cPacket hull(kTypeState);
    hull.AppendByte(kSubOwnHull);
    hull.AppendInt(s.hull);
    // The same kHullMax value is written twice.
    Floats(hull, {cPlayerShip::kHullMax, cPlayerShip::kHullMax});
    out.push_back(hull);

    const tMake make = [](BYTE kind, BYTE op) {
        NETWORK::cPacket p(kTypeShip);
        p.AppendByte(kSubShipEquipment);
        p.AppendByte(kind);
        p.AppendByte(op);
        return p;
    };
    SendSystems(s, make, out);

    // The engine is sent only when the catalogue describes it, as a lone add with no clear before
    // it. Its tag, id and last float are zero.
    if (const auto* d = catalogue.GetThrusterDescription(s.enginetype, s.engineindex)) {
        NETWORK::cPacket engine = make(kKindEngine, kOpAdd);
        Converter(engine, {d->type_, d->index_, 0, 0, d->inputkind_, d->input_, d->efficiency_, d->mass_, d->size_,
                           d->cost_, d->armor_, 0.0f});
        out.push_back(engine);
    }

    // Ammunition before the weapons, which link to it.
    out.push_back(make(kKindAmmo, kOpClear));
    for (const cPlayerShip::sAmmo& a : s.ammo) {
        const auto* d = catalogue.GetAmmoDescription(a.type, a.index);
        NETWORK::cPacket p = make(kKindAmmo, kOpAdd);
        Ints(p, {a.type, a.index});
        Floats(p, {0.0f, 0.0f});
        p.AppendInt(a.count);
        // Ammunition missing from the catalogue is sent with zero damage, lifetime and speed.
        Floats(p, {d ? d->damage_ : 0.0f, d ? d->lifetime_ : 0.0f, d ? d->speed_ : 0.0f});
        out.push_back(p);
    }

    SendHardPoints(s, make, out);
    SendPieces<cPlayerShip::sTurret>(
        s, kKindTurrets, s.turrets, MountedTurret, make,
        [](NETWORK::cPacket& p, const cPlayerShip::sTurret& t, bool) {
            // Type, id, the four angle bounds, index, then two zero floats.
            Ints(p, {t.type, t.id});
            MATH::cVector2 low, high;
            TurretAngles(t, low, high);
            Floats(p, {low.x, low.y, high.x, high.y});
            p.AppendInt(t.index);
            Floats(p, {0.0f, 0.0f});
        },
        out);
    // A weapon without a catalogue description cannot be told to the client.
    auto known = [&](const cPlayerShip::sWeapon& w) { return catalogue.GetWeaponDescription(w.type, w.index) != nullptr; };
    std::vector<cPlayerShip::sWeapon> loose;
    for (const cPlayerShip::sWeapon& w : s.weapons)
        if (known(w))
            loose.push_back(w);
    SendPieces<cPlayerShip::sWeapon>(
        s, kKindWeapons, loose,
        [&](const cPlayerShip::sHardPoint& h) {
            const cPlayerShip::sWeapon* w = MountedWeapon(h);
            return w && known(*w) ? w : nullptr;
        },
        make,
        [&](NETWORK::cPacket& p, const cPlayerShip::sWeapon& w, bool mounted) {
            const auto* d = catalogue.GetWeaponDescription(w.type, w.index);
            Ints(p, {d->type_, d->index_, d->ammotype_});
            Floats(p, {d->mass_, d->size_, d->length_, d->cost_, d->armor_, d->extra_, d->damage_, d->speed_,
                       d->lifetime_, d->firerate_, d->powerpershot_});
            p.AppendInt(w.id);
            if (!mounted)
                return;
            // A launcher fires the first ammunition the ship carries.
            const bool armed = w.type == 1 && !s.ammo.empty();
            p.AppendByte(armed ? 1 : 0);
            if (armed)
                Ints(p, {s.ammo.front().type, s.ammo.front().index});
        },
        out);
}

void cLoadoutPackets::Docked(const cPlayerShip& player, tPackets& out)
{
    const cPlayerShip::sShip& s = player.Flown();
    const tMake make = [](BYTE kind, BYTE op) {
        NETWORK::cPacket p(kTypeStarBase);
        p.AppendByte(kSubLoadout);
        p.AppendByte(kind);
        p.AppendByte(op);
        return p;
    };
    // Docked, the pieces come before the engine, which goes as a single clear-op record carrying
    // its type and index. Weapons are sent without the catalogue check used in space.
    SendSystems(s, make, out);
    SendHardPoints(s, make, out);
    SendPieces<cPlayerShip::sTurret>(
        s, kKindTurrets, s.turrets, MountedTurret, make,
        [](NETWORK::cPacket& p, const cPlayerShip::sTurret& t, bool) { Ints(p, {t.type, t.id, t.index}); }, out);
    SendPieces<cPlayerShip::sWeapon>(
        s, kKindWeapons, s.weapons, MountedWeapon, make,
        [](NETWORK::cPacket& p, const cPlayerShip::sWeapon& w, bool) { Ints(p, {w.type, w.index, 0, w.id}); }, out);
    NETWORK::cPacket engine = make(kKindEngine, kOpClear);
    Ints(engine, {s.enginetype, s.engineindex});
    out.push_back(engine);
    out.push_back(make(kKindAmmo, kOpClear));
    for (const cPlayerShip::sAmmo& a : s.ammo) {
        NETWORK::cPacket p = make(kKindAmmo, kOpAdd);
        Ints(p, {a.type, a.index, a.count});
        out.push_back(p);
    }
}

} // namespace DEVSERVER
