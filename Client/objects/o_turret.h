#pragma once
// A turret: turns about two axes within its limits and carries at most one
// weapon, which it owns. Sits on a hard point (or loose in its ship's list).
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_vector2.h"
#include "platform/win32/w32_types.h"

namespace NETWORK { class cPacket; }
namespace GRAPHICS { class cModelBase; }

namespace OBJECTS {

class cHardPoint;
class cShip;
class cWeaponBase;

class cTurret
{
public:
    cTurret();
    // Deletes the mounted weapon.
    ~cTurret();
    cTurret(const cTurret&) = delete;
    cTurret& operator=(const cTurret&) = delete;

    // 36 bytes: type, id, minimum angles, maximum angles, catalogue index,
    // the two stored values. A record cut short, or with limits that are not
    // finite numbers, is refused: false, and nothing is changed.
    bool Read(NETWORK::cPacket* packet);

    // Clamps to the limits (maximum first, so crossed limits give the
    // minimum) and stores the result; true when neither angle had to move.
    // An angle that is not a number is not stored (the old one stays) and
    // counts as clamped.
    bool SetAngles(float x, float y);
    // Rotation rows from the current angles; the translation stays.
    void UpdateMatrix();
    // Hands the frame to the mounted weapon; the ship is not used.
    void Update(float dt, cHardPoint* hardpoint, cShip* ship, cShip* target);
    // Drawn at local x mount x ship world when the ship may be in view.
    void Render(cShip* ship, cHardPoint* hardpoint);

    MATH::cVector2 minangles_;
    MATH::cVector2 maxangles_;
    MATH::cVector2 angles_;
    DWORD type_;
    DWORD index_;
    DWORD id_;
    cWeaponBase* weapon_;   // owned
    MATH::cMatrix local_;
    float values_[2];       // stored only
    GRAPHICS::cModelBase* model_;   // effect model 3, not owned
};

} // namespace OBJECTS
