#pragma once
// The energy weapon: aims at its ship's target every frame and, while the
// trigger is held, the turret is on target and the ship has weapon energy,
// fires plasma bolts at its fire rate (at most one per frame). It tells the
// server when its trigger changes, so other players see it fire.
#include "Client/objects/o_weaponbase.h"

namespace OBJECTS {

class cPlasmaBoltCannon : public cWeaponBase
{
public:
    cPlasmaBoltCannon(const cWeaponDescription& description, cShip* owner);
    ~cPlasmaBoltCannon() override {}

    // Stores the state and, unless starved, reports it to the server.
    void SetTrigger(DWORD state) override;
    void Update(float dt, cHardPoint* hardpoint, cShip* target) override;
    // Reports a held trigger as let go while starved, held again after.
    void SetPowerStarved(BYTE starved) override;
    // A bolt lives no longer than this, so no longer lead is any use.
    float GetMaxLeadTime() override { return lifetime_; }
};

} // namespace OBJECTS
