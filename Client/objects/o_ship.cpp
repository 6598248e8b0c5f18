#include "Client/objects/o_ship.h"

#include "Client/objects/o_ammo.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_usership.h"
#include "Client/objects/o_weaponbase.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"

namespace OBJECTS {

cShip::cShip()
    : type_(0), id_(0), targetmode_(TARGET_NONE), targetid_(0), model_(nullptr), servervalue_(0.0f)
{
}

cShip::~cShip()
{
    for (cHardPoint* hardpoint : hardpoints_)
        delete hardpoint;
    for (cTurret* turret : turrets_)
        delete turret;
    for (cWeaponBase* weapon : weapons_)
        delete weapon;
}

void cShip::Update(float dt)
{
    movement_.Update(dt);
}

void cShip::UpdateTurrets(float dt)
{
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    for (cHardPoint* hardpoint : hardpoints_) {
        if (!hardpoint->turret_)
            continue;
        cShip* target = nullptr;
        switch (targetmode_) {
        case TARGET_NONE:
            break;
        case TARGET_NETWORKSHIP:
            if (space && space->universe_)
                target = space->universe_->FindNetworkShip(targetid_);
            if (!target) {
                // Gone since the last frame: the remaining turrets see no
                // target, and the loss is reported once.
                targetmode_ = TARGET_NONE;
                targetid_ = 0;
                OnTargetLost();
            }
            break;
        case TARGET_USERSHIP:
            // Without a player's ship (not in space) the turret aims at nothing.
            if (space)
                target = space->usership_.get();
            break;
        default:
            continue;   // an unknown mode leaves the turrets as they are
        }
        hardpoint->turret_->Update(dt, hardpoint, this, target);
    }
}

void cShip::RemoveAmmo(DWORD type, DWORD index)
{
    auto unlink = [type, index](cWeaponBase* weapon) {
        if (weapon && weapon->ammo_ && weapon->ammo_->ammotype_ == type && weapon->ammo_->index_ == index)
            weapon->ammo_ = nullptr;
    };
    for (cWeaponBase* weapon : weapons_)
        unlink(weapon);
    for (cHardPoint* hardpoint : hardpoints_)
        if (hardpoint->turret_)
            unlink(hardpoint->turret_->weapon_);
    // Loose turrets may carry weapons too; a link left to an erased record
    // would be read by the launcher on its next shot.
    for (cTurret* turret : turrets_)
        unlink(turret->weapon_);
    for (auto it = ammo_.begin(); it != ammo_.end(); ++it) {
        if (it->ammotype_ == type && it->index_ == index) {
            ammo_.erase(it);
            return;
        }
    }
}

cAmmo* cShip::FindAmmo(DWORD type, DWORD index)
{
    for (cAmmo& ammo : ammo_)
        if (ammo.ammotype_ == type && ammo.index_ == index)
            return &ammo;
    return nullptr;
}

MATH::cVector3 cShip::Position() const
{
    return movement_.world_.GetTranslation();
}

} // namespace OBJECTS
