#pragma once
// The abstract base of every ship in space, the player's own and the other
// players'. It holds what both share: identity, the current target, the hull
// model, the loadout and the movement; it moves the ship every frame and
// aims the turret-mounted weapons at the current target. Ships are not filed
// in the scheduler for updates: the universe calls them.
//
// Ownership: the ship owns its hard points (each owns its turret, which owns
// its weapon), its loose turrets and its loose weapons through plain
// pointers, and deletes them all when it goes. A turret sits in exactly one
// place (a hard point or the loose list), and so does a weapon (a turret or
// the loose list). A weapon's ammunition link points into this ship's
// ammunition list or is null; erase ammunition only through RemoveAmmo.
#include <list>
#include "platform/win32/w32_types.h"
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_thrustmovement.h"
#include "Shared/math/m_vector3.h"

namespace GRAPHICS { class cModelBase; }

namespace OBJECTS {

class cHardPoint;
class cTurret;
class cWeaponBase;
class cAmmo;

class cShip : public PROCESSING::cRenderProcess, public PROCESSING::cMathProcess
{
public:
    // Target modes.
    enum : BYTE {
        TARGET_NONE = 0,
        TARGET_NETWORKSHIP = 1,   // the network ship named by targetid_
        TARGET_USERSHIP = 255,    // the player's own ship
    };

    cShip();
    virtual ~cShip();
    cShip(const cShip&) = delete;
    cShip& operator=(const cShip&) = delete;

    void Render() override = 0;
    // Runs when the turrets find the targeted ship gone; the player's ship
    // tells the server.
    virtual void OnTargetLost() {}
    // Advances the movement by dt.
    void Update(float dt) override;
    // Aims and fires the turret-mounted weapons at the current target; runs
    // after every ship has moved, so turrets aim at this frame's positions.
    virtual void UpdateTurrets(float dt);

    // Unlinks every weapon (loose or mounted) from ammunition of this key,
    // then erases the first record of the key, if any.
    void RemoveAmmo(DWORD type, DWORD index);
    // First ammunition record of this key, or null.
    cAmmo* FindAmmo(DWORD type, DWORD index);

    const MATH::cMatrix& WorldMatrix() const { return movement_.world_; }
    // Translation row of the world matrix.
    MATH::cVector3 Position() const;

    DWORD type_;                          // hull type
    DWORD id_;                            // the server's id of the ship
    BYTE targetmode_;                     // TARGET_*; other values: turrets stay still
    DWORD targetid_;                      // the targeted network ship (mode 1)
    GRAPHICS::cModelBase* model_;         // from the model manager, not owned; null until known
    std::list<cHardPoint*> hardpoints_;   // owned
    std::list<cTurret*> turrets_;         // owned; turrets without a hard point
    std::list<cWeaponBase*> weapons_;     // owned; weapons without a turret
    std::list<cAmmo> ammo_;               // key (ammo type, catalogue index)
    MATH::cThrustMovement movement_;      // its world matrix is the ship's
    float servervalue_;                   // sent with the ship; stored only
};

} // namespace OBJECTS
