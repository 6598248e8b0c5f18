#include "Client/objects/o_weaponbase.h"

#include <cmath>
#include "Client/network/n_clientconnection.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_missile.h"
#include "Client/objects/o_plasmaboltcannon.h"
#include "Client/objects/o_ship.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_weapondescription.h"
#include "Client/processing/p_resource.h"
#include "Shared/math/m_thrustmovement.h"
#include "Shared/math/m_visibility.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

namespace {
const BYTE kTriggerPacket = 3;
const float kMinimumSpeed = 0.01f;
}

cWeaponBase::cWeaponBase(const cWeaponDescription& description, cShip* owner)
    : owner_(owner), kind_(description.type_), index_(description.index_), id_(0), shots_(0), ammo_(nullptr),
      trigger_(0), ontarget_(1), powerstarved_(0), usesammo_(0), firerate_(description.firerate_),
      powerpershot_(description.powerpershot_), damage_(description.damage_), lifetime_(description.lifetime_),
      speed_(description.speed_), cooldown_(0.0f), size_(description.size_)
{
}

cWeaponBase* CreateWeapon(const cWeaponDescription& description, cShip* owner)
{
    switch (description.type_) {
    case cWeaponBase::kPlasmaCannon:
        return new cPlasmaBoltCannon(description, owner);
    case cWeaponBase::kMissileLauncher:
        return new cMissile(description, owner);
    default:
        return nullptr;
    }
}

void cWeaponBase::SendTrigger(BYTE state) const
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->connection_)
        return;
    NETWORK::cPacket packet(kTriggerPacket);
    packet.AppendInt(id_);
    packet.AppendByte(state);
    res->connection_->Send(packet);
}

void cWeaponBase::ChangeTrigger(DWORD state)
{
    trigger_ = state;
    if (!powerstarved_)
        SendTrigger(BYTE(state));
}

void cWeaponBase::ChangePowerStarved(BYTE starved)
{
    // The server sees the trigger let go while the weapon starves and held
    // again when the energy is back.
    if (!powerstarved_ && starved && trigger_ == 1)
        SendTrigger(0);
    else if (powerstarved_ && !starved && trigger_ == 1)
        SendTrigger(1);
    powerstarved_ = starved;
}

void cWeaponBase::ComputeAim(cWeaponBase* weapon, float /*dt*/, cHardPoint* hardpoint, cShip* target,
                             MATH::cVector2* angles, float speed)
{
    if (!target || !weapon || !weapon->owner_ || !hardpoint) {
        *angles = MATH::DirectionToAngles(MATH::cVector3(0.0f, 100.0f, 10.0f));
        return;
    }
    const cShip* owner = weapon->owner_;
    const MATH::cMatrix& ownerworld = owner->movement_.world_;
    const MATH::cVector3 ownerposition = ownerworld.GetTranslation();
    const MATH::cVector3 gun = hardpoint->mount_.GetTranslation() * ownerworld + ownerposition;

    float s = speed;
    if (!weapon->usesammo_) {
        // The line of fire seen from the target: a target running away
        // along it lowers the closing speed, a gun closing in raises it. The
        // gun's world position itself says nothing about the line of fire.
        MATH::cVector3 n = gun - target->movement_.world_.GetTranslation();
        n.Normalize();
        s = s + n.Dot(target->movement_.velocity_) - n.Dot(owner->movement_.velocity_);
    }
    // Also catches a speed that is not a number.
    if (!(s >= kMinimumSpeed))
        s = kMinimumSpeed;

    const MATH::cVector3 range = target->movement_.world_.GetTranslation() - gun;
    float t = std::sqrt(range.LengthSquared()) / s;

    MATH::cThrustMovement predicted = target->movement_;
    predicted.velocity_ -= owner->movement_.velocity_;
    const float maxlead = weapon->GetMaxLeadTime();
    if (maxlead < t)
        t = maxlead;
    predicted.Extrapolate(t);

    // The predicted point in the frame the turret turns in: ship, then
    // mount, then the turret's own offset.
    MATH::cVector3 a = (predicted.world_.GetTranslation() - ownerposition) * ownerworld.TransposeRotation();
    a -= hardpoint->mount_.GetTranslation();
    a = a * hardpoint->mount_.TransposeRotation();
    if (hardpoint->turret_)
        a -= hardpoint->turret_->local_.GetTranslation();
    // A turret at angles DirectionToAngles(x, y, z) fires along (x, -y, z):
    // only y is mirrored, so the shot leaves towards the point.
    a.y = -a.y;
    *angles = MATH::DirectionToAngles(a);
}

bool cWeaponBase::Aim(float dt, cHardPoint* hardpoint, cShip* target, float speed)
{
    if (!hardpoint || !hardpoint->turret_ || !owner_) {
        ontarget_ = 0;
        return false;
    }
    cTurret* turret = hardpoint->turret_;
    MATH::cVector2 angles;
    ComputeAim(this, dt, hardpoint, target, &angles, speed);
    ontarget_ = turret->SetAngles(angles.x, angles.y) ? 1 : 0;
    turret->UpdateMatrix();
    return true;
}

bool cWeaponBase::ReadyToFire(float dt, bool canfire)
{
    if (cooldown_ > 0.0f)
        cooldown_ -= dt;
    if (cooldown_ > 0.0f)
        return false;
    if (!canfire || !trigger_ || !ontarget_ || powerstarved_) {
        cooldown_ = 0.0f;
        return false;
    }
    return true;
}

} // namespace OBJECTS
