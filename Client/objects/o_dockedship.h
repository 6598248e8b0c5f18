#pragma once
// The player's ship as the server reports it while docked: its installed
// converters and tanks, its hard points with what is mounted on them, its
// loose turrets and weapons, its ammunition, engine and cargo, its space
// and mass. The star-base processor fills it; the star-base menus read it.
// It knows nothing of the flying ship.
//
// The lists hold their records by value in the order the server sent them;
// std::list keeps every returned pointer valid until that entry is removed.
#include <list>
#include <map>
#include "platform/win32/w32_types.h"
#include "Client/objects/o_ammominiinst.h"
#include "Client/objects/o_convertersystem.h"
#include "Client/objects/o_hardpointminiinst.h"
#include "Client/objects/o_tanksystem.h"
#include "Client/objects/o_turretminiinst.h"
#include "Client/objects/o_weaponminiinst.h"

namespace OBJECTS {

class cObjectList;

class cDockedShip
{
public:
    cDockedShip();
    ~cDockedShip();

    // How many of one model the ship owns (by catalogue index).
    INT CountConverterSystems(signed char type, DWORD index) const;
    INT CountTankSystems(signed char kind, DWORD index) const;
    // Sum of the levels (level true) or capacities (level false) of the
    // tanks of one kind; 0 when there are none.
    float GetTankTotal(signed char kind, bool level) const;
    // The first tank with the record's kind and instance id takes the
    // record's level, as sent, and is returned; null, with nothing changed,
    // when no tank matches.
    cTankSystem* SetTankLevel(const cTankSystem& record);

    // One particular piece, by instance id; null when there is none.
    cConverterSystem* FindConverterSystem(signed char type, DWORD id);
    cTankSystem* FindTankSystem(signed char kind, DWORD id);
    // Loose weapons must match type and id; a weapon mounted in a hard
    // point's turret is found by its id alone.
    cWeaponMiniInst* FindWeapon(DWORD type, DWORD id);
    // Loose turrets must match type and id; a turret on a hard point is
    // found by its id alone.
    cTurretMiniInst* FindTurret(DWORD type, DWORD id);
    cHardPointMiniInst* FindHardPoint(DWORD id);
    cAmmoMiniInst* FindAmmo(DWORD type, DWORD index);

    // Total space less converters, tanks, cargo, loose turrets, loose
    // weapons and ammunition; may be negative. Mounted pieces and the engine
    // take no space. Sizes of loose pieces come from the catalogue: the
    // application's, or the one given. A piece whose key is not in the
    // catalogue takes no space.
    float GetFreeSpace() const;
    float GetFreeSpace(cObjectList* catalogue) const;

    std::list<cConverterSystem> converters_;
    std::list<cTankSystem> tanks_;
    std::list<cHardPointMiniInst> hardpoints_;   // each owns its mounted turret and weapon
    std::list<cTurretMiniInst> turrets_;         // carried, not mounted
    std::list<cWeaponMiniInst> weapons_;         // carried, not mounted
    std::list<cAmmoMiniInst> ammo_;              // one entry per (type, index)
    DWORD enginetype_;                           // thrusters have type 0
    DWORD engineindex_;                          // catalogue index of the thruster
    std::map<DWORD, DWORD> cargo_;               // commodity id -> amount
    float totalspace_;                           // the hull's space
    float shipmass_;
};

} // namespace OBJECTS
