#include "Client/objects/o_missile.h"

#include <cstdio>
#include <string>
#include "Client/objects/o_ammo.h"
#include "Client/objects/o_ammodescription.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_missile_projectile.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_ship.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_console.h"

namespace OBJECTS {

namespace {

// The catalogue's name of an ammunition kind. The key came from the
// server: one the catalogue does not hold is named "Unknown".
std::string AmmoName(DWORD type, DWORD index)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    const cAmmoDescription* description =
        (res && res->objectlist_) ? res->objectlist_->GetAmmoDescription(type, index) : nullptr;
    return description ? description->name_ : std::string("Unknown");
}

void OutOfAmmo(DWORD type, DWORD index)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->console_)
        return;
    char line[300];
    std::snprintf(line, sizeof line, "Out of ammo: %s", AmmoName(type, index).c_str());
    res->console_->AddLine(line);
}

} // namespace

cMissile::cMissile(const cWeaponDescription& description, cShip* owner) : cWeaponBase(description, owner)
{
    usesammo_ = 1;
}

void cMissile::SetTrigger(DWORD state)
{
    ChangeTrigger(state);
}

void cMissile::SetPowerStarved(BYTE starved)
{
    ChangePowerStarved(starved);
}

float cMissile::GetProjectileSpeed()
{
    return ammo_ ? ammo_->speed_ : speed_;
}

void cMissile::Update(float dt, cHardPoint* hardpoint, cShip* target)
{
    if (!Aim(dt, hardpoint, target, GetProjectileSpeed()))
        return;
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    const bool loaded = ammo_ && ammo_->count_ != 0;
    if (!ReadyToFire(dt, loaded && space && space->universe_))
        return;

    const MATH::cMatrix m = hardpoint->turret_->local_ * hardpoint->mount_ * owner_->movement_.world_;
    cMissile_Projectile* missile = new cMissile_Projectile();
    missile->lifetime_ = ammo_->lifetime_;
    missile->life_ = ammo_->lifetime_;
    missile->damage_ = ammo_->damage_;
    missile->speedlimit_ = ammo_->speed_;
    missile->ownerid_ = owner_->id_;
    missile->targetid_ = target ? target->id_ : 0;
    // Only a network ship is homed on: the player's own ship (a network
    // ship's launcher firing at the player) carries id 0 here, which would
    // name network ship 0.
    missile->hastarget_ = dynamic_cast<cNetworkShip*>(target) ? 1 : 0;
    missile->world_ = m;
    missile->position_ = muzzle_ * m + m;
    missile->world_.SetTranslation(missile->position_);
    missile->direction_ = MATH::cVector3();
    missile->velocity_ = MATH::cVector3(0.0f, 0.0f, speed_) * m + owner_->movement_.velocity_;

    cooldown_ += 1.0f / firerate_;
    ++shots_;

    --ammo_->count_;
    if (ammo_->count_ == 0) {
        // RemoveAmmo frees the record and clears ammo_: take the key first.
        const DWORD type = ammo_->ammotype_;
        const DWORD index = ammo_->index_;
        // The line is the player's: a network ship's launcher keeps its
        // bookkeeping quietly.
        if (owner_ == space->usership_.get())
            OutOfAmmo(type, index);
        owner_->RemoveAmmo(type, index);
    }

    space->universe_->AddProjectile(missile);
    missile->flightchannel_ = cProjectileBase::PlayAt(missile->flightsample_, missile->position_, missile->velocity_);
    missile->UpdateExhaust();
}

} // namespace OBJECTS
