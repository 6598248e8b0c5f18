/*
 * Keeps one player's money and ships on the test server and applies every trade to the flown ship,
 * which `Ship()` and `Flown()` reach through the index `flown_`. New ships come from `MakeShip`,
 * which combines the hull table with the process-wide catalogue. Each buy first looks the piece up
 * in the catalogue and then calls `Charge`, which checks money and then free space before it
 * debits. The ship's lists change only after both checks pass, so a refused trade leaves
 * everything as it was. Instance ids of bought pieces and ships come from one counter, `NewId`.
 * `Mount` and `Unmount` move turrets and weapons between the loose lists and the hard points.
 */
#include "tools/devserver/ds_playership.h"

#include <algorithm>
#include <cmath>
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_shipdescription.h"

namespace DEVSERVER {

namespace {

// Price, space and empty mass of the four hulls, as their descriptions in
// the ship menu tell.
const cPlayerShip::sHull kHulls[cPlayerShip::kHullCount] = {
    {2000.0f, 100.0f, 5.0f}, {3000.0f, 400.0f, 10.0f}, {6000.0f, 1000.0f, 50.0f}, {8000.0f, 1000.0f, 50.0f}};

// Without thrust energy the client holds the ship still, so every hull
// comes with a fuel tank, a small tank each for thrust, weapons and shield,
// and converters filling those from the fuel. A held key draws its limit
// times the engine's input (about a thousand) per second, which the thrust
// converter keeps up with; the weapons' converter nearly keeps up with a
// cannon and a launcher firing together.
cPlayerShip::sConverter StandardConverter(DWORD kind)
{
    // Input per kind: thrust 2000, weapon 150, shield 10. The converter's id is 10 plus its kind,
    // so the thrust, weapon and shield converters get ids 12, 13 and 14.
    const float input = kind == cPlayerShip::ENERGY_THRUST ? 2000.0f : kind == cPlayerShip::ENERGY_WEAPON ? 150.0f : 10.0f;
    return {kind, 0, 0, 10 + kind, cPlayerShip::ENERGY_FUEL, input, 1.0f, 1.0f, 1.0f, 100.0f, 10.0f, 0.0f};
}

cPlayerShip::sTank StandardTank(DWORD kind, float capacity, float level)
{
    // The tank id is 20 plus its kind, so the fuel tank gets 20, the same as `kFuelTankId`. If the
    // catalogue has no description for (kind, 0), `values` stays zero, and the tank then has no
    // size, empty mass or mass per unit.
    cPlayerShip::sTank tank{kind, 0, 0, 20 + kind, capacity, level, {}};
    if (const OBJECTS::cTankSystemDescription* d =
            cPlayerShip::Catalogue().GetTankDescription(static_cast<signed char>(kind), 0)) {
        const float values[6] = {d->mass_, d->massperunit_, d->size_, d->cost_, d->armor_, 0.0f};
        std::copy(values, values + 6, tank.values);
    }
    return tank;
}

// Removes only the first element that matches, copying it into `*taken` when given; with no match
// the list is left untouched and the result is false.
template <typename T, typename Match>
bool Take(std::vector<T>& list, Match match, T* taken = nullptr)
{
    auto it = std::find_if(list.begin(), list.end(), match);
    if (it == list.end())
        return false;
    if (taken)
        *taken = *it;
    list.erase(it);
    return true;
}

} // namespace

const cPlayerShip::sHull& cPlayerShip::Hull(DWORD type)
{
    // A type past the table falls back to hull 0's figures, so the read never leaves `kHulls`.
    return kHulls[type < kHullCount ? type : 0];
}

OBJECTS::cObjectList& cPlayerShip::Catalogue()
{
    // A function-local static: built on the first call and then shared by every `cPlayerShip`.
    static OBJECTS::cObjectList catalogue;
    return catalogue;
}

// `nextid_` starts at 1000 so that `NewId` values stay apart from the fixed ids used below and in
// the header (1, 12 to 24, 31, 32, 41, 42).
cPlayerShip::cPlayerShip() : money_(kStartMoney), flown_(0), nextid_(1000)
{
    sShip ship = MakeShip(kStartHull, "Kestrel");
    ship.id = kStartShipId;
    for (sTank& tank : ship.tanks)
        if (tank.kind == ENERGY_FUEL)
            tank.level = kStartFuel;
    // Needs the catalogue's description of `kStartHull` to give at least two hard points, since
    // indexes 0 and 1 are written directly.
    ship.hardpoints[0].turret = sTurret{0, kStartTurretIndex, kPlasmaTurretId, sWeapon{0, 0, kPlasmaWeaponId}};
    ship.hardpoints[1].turret = sTurret{0, kStartTurretIndex, kMissileTurretId, sWeapon{1, 0, kMissileWeaponId}};
    // Ammunition (0, 0) is the first entry of `ammo`, so `Missiles()` reports these 20 rounds.
    ship.ammo.push_back({0, 0, kStartMissiles});
    ship.cargo[26] = 10;   // iron
    ships_.push_back(ship);
}

cPlayerShip::sShip cPlayerShip::MakeShip(DWORD hull, const std::string& name)
{
    sShip ship{};
    // `NewId` is used even for the starting ship, whose id the constructor then replaces with
    // `kStartShipId`.
    ship.id = NewId();
    ship.hull = hull;
    ship.name = name;
    for (DWORD kind : {ENERGY_THRUST, ENERGY_WEAPON, ENERGY_SHIELD})
        ship.converters.push_back(StandardConverter(kind));
    const struct { DWORD kind; float capacity; } tanks[] = {
        {ENERGY_FUEL, 200000.0f}, {ENERGY_THRUST, 500.0f}, {ENERGY_WEAPON, 50.0f}, {ENERGY_SHIELD, 50.0f}};
    for (const auto& t : tanks)
        ship.tanks.push_back(StandardTank(t.kind, t.capacity, t.kind == ENERGY_FUEL ? 0.0f : t.capacity));
    // Hard points where the hull's catalogue puts them and turned as it
    // turns them (a turret at rest looks along the nose), numbered from 1.
    if (const OBJECTS::cShipDescription* d = Catalogue().GetShipDescription(hull))
        for (const OBJECTS::cHardPoint* h : d->hardpoints_) {
            const MATH::cVector3& at = h->mount_.GetTranslation();
            const MATH::cQuaternion& q = h->orientation_;
            ship.hardpoints.push_back(
                {h->kind_, h->id_ + 1, {q.w, q.x, q.y, q.z}, {at.x, at.y, at.z}, h->maxturretsize_, {}});
        }
    // Total space comes from `kHulls`, not from the catalogue. For example, hull 1 has 400.
    ship.totalspace = Hull(hull).space;
    return ship;
}

float cPlayerShip::FreeSpace() const
{
    const sShip& s = Flown();
    OBJECTS::cObjectList& c = Catalogue();
    // Mounted turrets and weapons are not subtracted and neither is the engine, so mounting a
    // loose piece frees its space.
    float free = s.totalspace;
    for (const sConverter& v : s.converters)
        free -= v.size;
    for (const sTank& t : s.tanks)
        free -= t.Size();
    // Each unit of cargo takes one unit of space, whatever the commodity.
    for (const auto& cargo : s.cargo)
        free -= float(cargo.second);
    for (const sTurret& t : s.turrets)
        if (const auto* d = c.GetTurretDescription(t.type, t.index))
            free -= d->size_;
    for (const sWeapon& w : s.weapons)
        if (const auto* d = c.GetWeaponDescription(w.type, w.index))
            free -= d->size_;
    for (const sAmmo& a : s.ammo)
        if (const auto* d = c.GetAmmoDescription(a.type, a.index))
            free -= float(a.count) * d->size_;
    return free;
}

float cPlayerShip::Mass(const std::function<float(DWORD)>& massofunit) const
{
    const sShip& s = Flown();
    OBJECTS::cObjectList& c = Catalogue();
    // Unlike `FreeSpace`, mass counts mounted turrets and weapons as well as loose ones.
    float mass = Hull(s.hull).mass;
    for (const sConverter& v : s.converters)
        mass += v.mass;
    for (const sTank& t : s.tanks)
        mass += t.values[0] + t.level * t.values[1];
    auto turret = [&](const sTurret& t) {
        if (const auto* d = c.GetTurretDescription(t.type, t.index))
            mass += d->mass_;
    };
    auto weapon = [&](const sWeapon& w) {
        if (const auto* d = c.GetWeaponDescription(w.type, w.index))
            mass += d->mass_;
    };
    for (const sHardPoint& h : s.hardpoints)
        if (h.turret) {
            turret(*h.turret);
            if (h.turret->weapon)
                weapon(*h.turret->weapon);
        }
    std::for_each(s.turrets.begin(), s.turrets.end(), turret);
    std::for_each(s.weapons.begin(), s.weapons.end(), weapon);
    for (const sAmmo& a : s.ammo)
        if (const auto* d = c.GetAmmoDescription(a.type, a.index))
            mass += float(a.count) * d->mass_;
    for (const auto& cargo : s.cargo)
        mass += float(cargo.second) * (massofunit ? massofunit(cargo.first) : 0.0f);
    return mass;
}

float cPlayerShip::FuelTotal(bool level) const
{
    float total = 0.0f;
    for (const sTank& t : Flown().tanks)
        if (t.kind == ENERGY_FUEL)
            total += level ? t.level : t.capacity;
    return total;
}

DWORD cPlayerShip::Missiles() const
{
    const std::vector<sAmmo>& ammo = Flown().ammo;
    // Only the first ammunition entry counts, whatever its type.
    return ammo.empty() ? 0 : ammo.front().count;
}

DWORD cPlayerShip::Rounds(DWORD type, DWORD index) const
{
    for (const sAmmo& a : Flown().ammo)
        if (a.type == type && a.index == index)
            return a.count;
    return 0;
}

bool cPlayerShip::FireRound(DWORD type, DWORD index)
{
    std::vector<sAmmo>& ammo = Ship().ammo;
    auto it = std::find_if(ammo.begin(), ammo.end(), [&](const sAmmo& a) { return a.type == type && a.index == index; });
    if (it == ammo.end())
        return false;
    // Decrements, then erases the entry at zero, so `ammo` never keeps an entry with zero rounds.
    if (--it->count == 0)
        ammo.erase(it);
    return true;
}

DWORD cPlayerShip::Charge(float price, float size)
{
    // Money is checked before space, so a purchase that is both too dear and too big reports
    // `RESULT_NOCREDITS`. A size of 0 or less skips the space check, as for hulls and engines.
    if (price > money_)
        return RESULT_NOCREDITS;
    if (size > 0.0f && size > FreeSpace())
        return RESULT_NOSPACE;
    money_ -= price;
    return RESULT_DONE;
}

void cPlayerShip::ReportFuel(DWORD tankid, float level)
{
    // NaN and infinite levels are dropped. Only fuel tanks of the flown ship whose id matches are
    // changed.
    if (!std::isfinite(level))
        return;
    for (sTank& t : Ship().tanks)
        if (t.kind == ENERGY_FUEL && t.id == tankid)
            t.level = std::clamp(level, 0.0f, t.capacity);
}

DWORD cPlayerShip::TradeFuel(bool sell, float amount, float price, std::vector<DWORD>& changed)
{
    if (!std::isfinite(amount) || amount < 0.0f || !std::isfinite(price))
        return RESULT_FAILED;
    // Clips the request. With capacity 200000, 100000 carried and a buy of 150000, only 100000 is
    // moved. A sale is capped at the fuel held.
    amount = std::min(amount, sell ? Fuel() : FuelCapacity() - Fuel());
    if (sell)
        money_ += amount * price;
    else if (amount * price > money_)
        return RESULT_NOCREDITS;
    else
        money_ -= amount * price;
    // Tanks are filled, or emptied, in their order.
    for (sTank& t : Ship().tanks) {
        // Each fuel tank in turn takes as much of the remainder as it has room for (or gives up
        // its level when selling). With tanks of 100 and 50 room and a buy of 120, they take 100
        // and 20, and both ids are appended.
        if (t.kind != ENERGY_FUEL || amount <= 0.0f)
            continue;
        const float moved = std::min(amount, sell ? t.level : t.capacity - t.level);
        if (moved <= 0.0f)
            continue;
        t.level += sell ? -moved : moved;
        amount -= moved;
        changed.push_back(t.id);
    }
    return RESULT_DONE;
}

DWORD cPlayerShip::TradeCommodity(DWORD id, bool sell, DWORD quantity, float price)
{
    std::map<DWORD, DWORD>& cargo = Ship().cargo;
    // Checking `count` first keeps `operator[]` from inserting a zero entry for a commodity not
    // carried.
    const DWORD carried = cargo.count(id) ? cargo[id] : 0;
    if (sell) {
        if (quantity > carried)
            return RESULT_FAILED;
        money_ += float(quantity) * price;
    } else {
        // Each unit bought takes one unit of space, the same rule `FreeSpace` applies to cargo.
        const DWORD result = Charge(float(quantity) * price, float(quantity));
        if (result != RESULT_DONE)
            return result;
    }
    const DWORD now = sell ? carried - quantity : carried + quantity;
    // A count that reaches zero removes the entry, so `cargo` holds no zero counts.
    if (now)
        cargo[id] = now;
    else
        cargo.erase(id);
    return RESULT_DONE;
}

DWORD cPlayerShip::TradeConverter(bool sell, DWORD type, DWORD index)
{
    if (sell) {
        sConverter sold{};
        // Matches type and instance id. The credit is the catalogue cost of the sold piece's
        // catalogue key, or its recorded cost when the catalogue lacks that key.
        if (!Take(Ship().converters, [&](const sConverter& v) { return v.type == type && v.id == index; }, &sold))
            return RESULT_FAILED;
        const auto* d = Catalogue().GetConverterDescription(static_cast<signed char>(sold.type), sold.index);
        money_ += d ? d->cost_ : sold.cost;
        return RESULT_DONE;
    }
    // Catalogue keys are `signed char`, so types of 256 and above are refused here rather than
    // cast, which would alias a smaller type.
    const auto* d = type < 256 ? Catalogue().GetConverterDescription(static_cast<signed char>(type), index) : nullptr;
    if (!d)
        return RESULT_FAILED;
    const DWORD result = Charge(d->cost_, d->size_);
    if (result == RESULT_DONE)
        Ship().converters.push_back({d->type_, d->index_, 0, NewId(), d->inputkind_, d->input_, d->efficiency_,
                                     d->mass_, d->size_, d->cost_, d->armor_, 0.0f});
    return result;
}

DWORD cPlayerShip::TradeTank(bool sell, DWORD kind, DWORD index, float fuelprice)
{
    if (sell) {
        sTank sold{};
        if (!Take(Ship().tanks, [&](const sTank& t) { return t.kind == kind && t.id == index; }, &sold))
            return RESULT_FAILED;
        // What is in a fuel tank is sold with it.
        money_ += sold.values[3] + (sold.kind == ENERGY_FUEL ? sold.level * fuelprice : 0.0f);
        return RESULT_DONE;
    }
    const auto* d = kind < 256 ? Catalogue().GetTankDescription(static_cast<signed char>(kind), index) : nullptr;
    if (!d)
        return RESULT_FAILED;
    const DWORD result = Charge(d->cost_, d->size_);
    // A bought tank starts empty, with capacity taken from the description's `storage_` and a
    // fresh instance id.
    if (result == RESULT_DONE)
        Ship().tanks.push_back(
            {d->type_, d->index_, 0, NewId(), d->storage_, 0.0f, {d->mass_, d->massperunit_, d->size_, d->cost_, d->armor_, 0.0f}});
    return result;
}

DWORD cPlayerShip::TradeWeapon(bool sell, DWORD type, DWORD index)
{
    OBJECTS::cObjectList& c = Catalogue();
    if (sell) {
        // Loose weapons must match type and id; a mounted one is found by
        // its id, as the client finds it.
        sWeapon sold{};
        // Loose weapons are searched first. Mounted ones are checked only while nothing is found,
        // so at most one weapon is taken. A turret whose weapon is sold stays mounted, now empty.
        bool found = Take(Ship().weapons, [&](const sWeapon& w) { return w.type == type && w.id == index; }, &sold);
        for (sHardPoint& h : Ship().hardpoints)
            if (!found && h.turret && h.turret->weapon && h.turret->weapon->id == index) {
                sold = *h.turret->weapon;
                h.turret->weapon.reset();
                found = true;
            }
        if (!found)
            return RESULT_FAILED;
        const auto* d = c.GetWeaponDescription(sold.type, sold.index);
        // A sold piece whose catalogue key is unknown brings no money.
        money_ += d ? d->cost_ : 0.0f;
        return RESULT_DONE;
    }
    const auto* d = c.GetWeaponDescription(type, index);
    if (!d)
        return RESULT_FAILED;
    const DWORD result = Charge(d->cost_, d->size_);
    if (result == RESULT_DONE)
        Ship().weapons.push_back({type, index, NewId()});
    return result;
}

DWORD cPlayerShip::TradeTurret(bool sell, DWORD type, DWORD index)
{
    OBJECTS::cObjectList& c = Catalogue();
    if (sell) {
        // A mounted turret is found by its id alone; its weapon stays
        // aboard, loose.
        sTurret sold{};
        bool found = false;
        // Mounted turrets are searched first, by id alone, and loose ones are searched after, by
        // type and id. The weapon of a sold turret joins the loose weapons and takes space again,
        // which can make free space negative.
        for (sHardPoint& h : Ship().hardpoints)
            if (!found && h.turret && h.turret->id == index) {
                sold = *h.turret;
                h.turret.reset();
                found = true;
            }
        if (!found && !Take(Ship().turrets, [&](const sTurret& t) { return t.type == type && t.id == index; }, &sold))
            return RESULT_FAILED;
        if (sold.weapon)
            Ship().weapons.push_back(*sold.weapon);
        const auto* d = c.GetTurretDescription(sold.type, sold.index);
        money_ += d ? d->cost_ : 0.0f;
        return RESULT_DONE;
    }
    const auto* d = c.GetTurretDescription(type, index);
    if (!d)
        return RESULT_FAILED;
    const DWORD result = Charge(d->cost_, d->size_);
    if (result == RESULT_DONE)
        Ship().turrets.push_back({type, index, NewId(), {}});
    return result;
}

DWORD cPlayerShip::TradeAmmo(bool sell, DWORD type, DWORD index, DWORD quantity)
{
    const auto* d = Catalogue().GetAmmoDescription(type, index);
    if (!d)
        return RESULT_FAILED;
    std::vector<sAmmo>& ammo = Ship().ammo;
    auto it = std::find_if(ammo.begin(), ammo.end(), [&](const sAmmo& a) { return a.type == type && a.index == index; });
    if (sell) {
        // Selling ammunition that is not carried succeeds only for a quantity of 0. Selling 5 of
        // an entry holding 3 fails.
        if (it == ammo.end() ? quantity != 0 : it->count < quantity)
            return RESULT_FAILED;
        money_ += float(quantity) * d->cost_;
        if (it != ammo.end() && (it->count -= quantity) == 0)
            ammo.erase(it);
        return RESULT_DONE;
    }
    const DWORD result = Charge(float(quantity) * d->cost_, float(quantity) * d->size_);
    // A quantity of 0 charges nothing and adds no entry.
    if (result != RESULT_DONE || quantity == 0)
        return result;
    if (it == ammo.end())
        ammo.push_back({type, index, quantity});
    else
        it->count += quantity;
    return RESULT_DONE;
}

DWORD cPlayerShip::BuyThruster(DWORD type, DWORD index)
{
    const auto* d = Catalogue().GetThrusterDescription(type, index);
    // Buying the engine that is already fitted fails. The old engine brings no money.
    if (!d || (Flown().enginetype == type && Flown().engineindex == index))
        return RESULT_FAILED;
    // A size of 0 makes `Charge` skip the space check, since the engine takes no space.
    const DWORD result = Charge(d->cost_, 0.0f);
    if (result == RESULT_DONE) {
        Ship().enginetype = type;
        Ship().engineindex = index;
    }
    return result;
}

DWORD cPlayerShip::BuyHull(DWORD type)
{
    if (type >= kHullCount)
        return RESULT_FAILED;
    const DWORD result = Charge(Hull(type).price, 0.0f);
    if (result == RESULT_DONE) {
        const OBJECTS::cShipDescription* d = Catalogue().GetShipDescription(type);
        // The new ship is kept, not flown. `flown_` is an index, so the push, even if it
        // reallocates, leaves it pointing at the same ship.
        ships_.push_back(MakeShip(type, d ? d->name_ : "Ship"));
    }
    return result;
}

DWORD cPlayerShip::Transfer(DWORD shipid)
{
    for (size_t i = 0; i < ships_.size(); ++i)
        if (ships_[i].id == shipid) {
            // `flown_` stores an index, not a reference; `ships_` is only ever appended to here,
            // so the index stays valid.
            flown_ = i;
            return RESULT_DONE;
        }
    return RESULT_FAILED;
}

DWORD cPlayerShip::Mount(DWORD hardpoint, DWORD turret, DWORD weapon)
{
    sShip& s = Ship();
    auto h = std::find_if(s.hardpoints.begin(), s.hardpoints.end(), [&](const sHardPoint& p) { return p.id == hardpoint; });
    auto t = std::find_if(s.turrets.begin(), s.turrets.end(), [&](const sTurret& p) { return p.id == turret; });
    auto w = std::find_if(s.weapons.begin(), s.weapons.end(), [&](const sWeapon& p) { return p.id == weapon; });
    // The hard point must be free. The turret and weapon are found by instance id alone among the
    // loose pieces.
    if (h == s.hardpoints.end() || h->turret || t == s.turrets.end() || w == s.weapons.end())
        return RESULT_FAILED;
    // The turret and weapon are copied before they are erased, because erasing first would
    // invalidate `t` and `w`.
    h->turret = *t;
    h->turret->weapon = *w;
    s.turrets.erase(t);
    s.weapons.erase(w);
    return RESULT_DONE;
}

DWORD cPlayerShip::Unmount(DWORD hardpoint)
{
    sShip& s = Ship();
    auto h = std::find_if(s.hardpoints.begin(), s.hardpoints.end(), [&](const sHardPoint& p) { return p.id == hardpoint; });
    if (h == s.hardpoints.end() || !h->turret)
        return RESULT_FAILED;
    // The turret is copied and its weapon split off, so both return to the loose lists, where they
    // take space again.
    sTurret turret = *h->turret;
    h->turret.reset();
    if (turret.weapon)
        s.weapons.push_back(*turret.weapon);
    turret.weapon.reset();
    s.turrets.push_back(turret);
    return RESULT_DONE;
}

} // namespace DEVSERVER
