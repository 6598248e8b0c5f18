/*
 * Holds the docked ship's loadout in value lists and answers questions about it. It counts and
 * finds parts by equipment key or instance id, sums tank levels or capacities and works out the
 * free space. Lookups return pointers into the lists. Free space subtracts turrets, weapons and
 * ammunition only when a catalogue gives their sizes.
 */
#include "Client/objects/o_dockedship.h"

#include "Client/objects/o_objectlist.h"
#include "Client/processing/p_resource.h"

namespace OBJECTS {

cDockedShip::cDockedShip() : enginetype_(0), engineindex_(0), totalspace_(0.0f), shipmass_(0.0f)
{
}

cDockedShip::~cDockedShip()
{
    // The cargo goes first, then the lists in reverse order.
    cargo_.clear();
    ammo_.clear();
    weapons_.clear();
    turrets_.clear();
    hardpoints_.clear();
    tanks_.clear();
    converters_.clear();
}

INT cDockedShip::CountConverterSystems(signed char type, DWORD index) const
{
    INT count = 0;
    // The signed key is compared as a byte, so a type of -1 matches converters of type 255.
    for (const cConverterSystem& c : converters_)
        if (c.type_ == static_cast<BYTE>(type) && c.index_ == index)
            ++count;
    return count;
}

INT cDockedShip::CountTankSystems(signed char kind, DWORD index) const
{
    INT count = 0;
    for (const cTankSystem& t : tanks_)
        if (t.kind_ == static_cast<BYTE>(kind) && t.index_ == index)
            ++count;
    return count;
}

float cDockedShip::GetTankTotal(signed char kind, bool level) const
{
    float total = 0.0f;
    for (const cTankSystem& t : tanks_)
        if (t.kind_ == static_cast<BYTE>(kind))
            total += level ? t.level_ : t.capacity_;
    return total;
}

cTankSystem* cDockedShip::SetTankLevel(const cTankSystem& record)
{
    // Only the level is copied from the record. If no tank matches both kind and id, the ship is
    // unchanged and the result is null.
    cTankSystem* tank = FindTankSystem(static_cast<signed char>(record.kind_), record.id_);
    if (tank)
        tank->level_ = record.level_;
    return tank;
}

cConverterSystem* cDockedShip::FindConverterSystem(signed char type, DWORD id)
{
    for (cConverterSystem& c : converters_)
        if (c.type_ == static_cast<BYTE>(type) && c.id_ == id)
            return &c;
    return nullptr;
}

cTankSystem* cDockedShip::FindTankSystem(signed char kind, DWORD id)
{
    for (cTankSystem& t : tanks_)
        if (t.kind_ == static_cast<BYTE>(kind) && t.id_ == id)
            return &t;
    return nullptr;
}

cWeaponMiniInst* cDockedShip::FindWeapon(DWORD type, DWORD id)
{
    for (cWeaponMiniInst& w : weapons_)
        if (w.type_ == type && w.id_ == id)
            return &w;
    // Weapons mounted in turrets match by id alone, and only after every loose weapon has been
    // searched.
    for (cHardPointMiniInst& h : hardpoints_)
        if (h.turret_ && h.turret_->weapon_ && h.turret_->weapon_->id_ == id)
            return h.turret_->weapon_;
    return nullptr;
}

cTurretMiniInst* cDockedShip::FindTurret(DWORD type, DWORD id)
{
    for (cTurretMiniInst& t : turrets_)
        if (t.type_ == type && t.id_ == id)
            return &t;
    // Mounted turrets likewise match by id alone.
    for (cHardPointMiniInst& h : hardpoints_)
        if (h.turret_ && h.turret_->id_ == id)
            return h.turret_;
    return nullptr;
}

cHardPointMiniInst* cDockedShip::FindHardPoint(DWORD id)
{
    for (cHardPointMiniInst& h : hardpoints_)
        if (h.id_ == id)
            return &h;
    return nullptr;
}

cAmmoMiniInst* cDockedShip::FindAmmo(DWORD type, DWORD index)
{
    for (cAmmoMiniInst& a : ammo_)
        if (a.type_ == type && a.index_ == index)
            return &a;
    return nullptr;
}

float cDockedShip::GetFreeSpace() const
{
    // Without a loaded resource catalogue this falls back to the reduced sum below.
    cObjectList* catalogue = PROCESSING::g_resource ? PROCESSING::g_resource->objectlist_.get() : nullptr;
    return GetFreeSpace(catalogue);
}

float cDockedShip::GetFreeSpace(cObjectList* catalogue) const
{
    float space = totalspace_;
    for (const cConverterSystem& c : converters_)
        space -= c.size_;
    for (const cTankSystem& t : tanks_)
        space -= t.Size();
    for (const auto& [commodity, amount] : cargo_)
        space -= static_cast<float>(amount);
    if (!catalogue)
        return space;
    // Equipment the catalogue does not know counts as taking no space; hardpoints are never
    // subtracted.
    for (const cTurretMiniInst& t : turrets_)
        if (const cTurretDescription* d = catalogue->GetTurretDescription(t.type_, t.index_))
            space -= d->size_;
    for (const cWeaponMiniInst& w : weapons_)
        if (const cWeaponDescription* d = catalogue->GetWeaponDescription(w.type_, w.index_))
            space -= d->size_;
    for (const cAmmoMiniInst& a : ammo_)
        if (const cAmmoDescription* d = catalogue->GetAmmoDescription(a.type_, a.index_))
            space -= static_cast<float>(a.count_) * d->size_;
    return space;
}

} // namespace OBJECTS
