#pragma once
// The part every weapon shares: made from a weapon description for a ship,
// mounted in a turret where it aims and fires each frame (or kept loose in
// the ship's weapon list, where it does nothing).
#include "Shared/math/m_vector2.h"
#include "Shared/math/m_vector3.h"
#include "platform/win32/w32_types.h"

namespace OBJECTS {

class cAmmo;
class cHardPoint;
class cShip;
class cWeaponDescription;

class cWeaponBase
{
public:
    // Weapon kinds, as the description's type.
    static constexpr DWORD kPlasmaCannon = 0;
    static constexpr DWORD kMissileLauncher = 1;

    virtual ~cWeaponBase() {}
    cWeaponBase(const cWeaponBase&) = delete;
    cWeaponBase& operator=(const cWeaponBase&) = delete;

    virtual void SetTrigger(DWORD state) = 0;
    virtual void Update(float dt, cHardPoint* hardpoint, cShip* target) = 0;
    virtual void SetPowerStarved(BYTE starved) = 0;
    virtual float GetProjectileSpeed() { return speed_; }
    // The longest time ahead the aim leads a moving target.
    virtual float GetMaxLeadTime() { return 5.0f; }

    // The two turret angles that point the weapon at where the target will
    // be when a projectile of this speed gets there (a fixed direction
    // without a target). dt is not used.
    static void ComputeAim(cWeaponBase* weapon, float dt, cHardPoint* hardpoint, cShip* target,
                           MATH::cVector2* angles, float speed);

    cShip* owner_;      // not owned
    DWORD kind_;
    DWORD index_;       // catalogue index
    DWORD id_;          // the server's weapon id
    DWORD shots_;       // shots since the user ship last charged their energy
    cAmmo* ammo_;       // the owner's record a launcher fires; not owned
    DWORD trigger_;
    BYTE ontarget_;
    BYTE powerstarved_;
    BYTE usesammo_;
    // Shots per second; each shot adds 1 / fire rate to the cooldown. A
    // rate of 0 lets one shot leave and then waits for ever; a rate below 0
    // lets one shot leave every update.
    float firerate_;
    float powerpershot_;
    float damage_;
    float lifetime_;
    float speed_;
    float cooldown_;    // seconds until the next shot may leave
    float size_;
    MATH::cVector3 muzzle_;   // projectile start in turret coordinates

protected:
    cWeaponBase(const cWeaponDescription& description, cShip* owner);

    // The type-3 trigger report to the server: weapon id, state.
    void SendTrigger(BYTE state) const;
    // What both weapons' SetTrigger and SetPowerStarved do.
    void ChangeTrigger(DWORD state);
    void ChangePowerStarved(BYTE starved);
    // Aims the turret of the hard point and keeps the on-target flag; false
    // when there is no turret to aim.
    bool Aim(float dt, cHardPoint* hardpoint, cShip* target, float speed);
    // Counts the cooldown down and says whether a shot may leave now; when
    // not, a spent cooldown is held at 0 so the next chance fires at once.
    bool ReadyToFire(float dt, bool canfire);
};

// A plasma cannon for type 0, a missile launcher for type 1, null for any
// other type. The caller sets the id and places the weapon.
cWeaponBase* CreateWeapon(const cWeaponDescription& description, cShip* owner);

} // namespace OBJECTS
