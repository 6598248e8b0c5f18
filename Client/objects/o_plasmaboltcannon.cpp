/*
 * A weapon that, when aimed and ready, launches a plasma bolt from its turret's muzzle into the
 * universe. Update aims first, then asks whether a shot is due, places and speeds the bolt from
 * the turret, mount and ship matrices, hands it to the universe and starts its flight sound and
 * trail.
 */
#include "Client/objects/o_plasmaboltcannon.h"

#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_plasmaboltcannon_projectile.h"
#include "Client/objects/o_ship.h"
#include "Client/objects/o_turret.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"

namespace OBJECTS {

namespace {
// Trail speed behind a bolt that has just left the muzzle.
const float kMuzzleCoreSpeed = 15.0f;
}

cPlasmaBoltCannon::cPlasmaBoltCannon(const cWeaponDescription& description, cShip* owner)
    : cWeaponBase(description, owner)
{
}

void cPlasmaBoltCannon::SetTrigger(DWORD state)
{
    ChangeTrigger(state);
}

void cPlasmaBoltCannon::SetPowerStarved(BYTE starved)
{
    ChangePowerStarved(starved);
}

void cPlasmaBoltCannon::Update(float dt, cHardPoint* hardpoint, cShip* target)
{
    if (!Aim(dt, hardpoint, target, GetProjectileSpeed()))
        return;
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    // Bolts live in the universe: without one there is nowhere to fire.
    if (!ReadyToFire(dt, space && space->universe_))
        return;

    // The turret's own turn, then its mount on the hull, then the ship's world placement, so
    // muzzle and forward axis end up in world space.
    const MATH::cMatrix m = hardpoint->turret_->local_ * hardpoint->mount_ * owner_->movement_.world_;
    cPlasmaBoltCannon_Projectile* bolt = new cPlasmaBoltCannon_Projectile();
    bolt->damage_ = damage_;
    bolt->life_ = lifetime_;
    bolt->lifetime_ = lifetime_;
    bolt->ownerid_ = owner_->id_;
    bolt->position_ = muzzle_ * m + m;
    bolt->direction_ = MATH::cVector3(0.0f, 0.0f, 1.0f) * m;
    // The ship's velocity is added, so a bolt fired on the move keeps pace with the ship.
    bolt->velocity_ = MATH::cVector3(0.0f, 0.0f, GetProjectileSpeed()) * m + owner_->movement_.velocity_;

    // One shot interval: a fire rate of 4 adds 0.25 s.
    cooldown_ += 1.0f / firerate_;
    ++shots_;
    space->universe_->AddProjectile(bolt);

    bolt->flightchannel_ = cProjectileBase::PlayAt(bolt->flightsample_, bolt->position_, bolt->velocity_);
    bolt->UpdateTrails(kMuzzleCoreSpeed);
}

} // namespace OBJECTS
