#pragma once
// The missile launcher: fires the ammunition record its ship has linked to
// it, one round per shot, as homing missiles. When the record runs out the
// ship drops it, which unlinks every launcher that used it.
#include "Client/objects/o_weaponbase.h"

namespace OBJECTS {

class cMissile : public cWeaponBase
{
public:
    cMissile(const cWeaponDescription& description, cShip* owner);
    ~cMissile() override {}

    void SetTrigger(DWORD state) override;
    void Update(float dt, cHardPoint* hardpoint, cShip* target) override;
    void SetPowerStarved(BYTE starved) override;
    // The linked ammunition's speed, else the weapon's own.
    float GetProjectileSpeed() override;
    // Missiles steer themselves: a short lead is enough.
    float GetMaxLeadTime() override { return 1.0f; }
};

} // namespace OBJECTS
