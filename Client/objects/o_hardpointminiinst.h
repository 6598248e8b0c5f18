#pragma once
// One hard point of the docked ship, with the turret mounted on it, which
// it owns (and the turret its weapon). Copies are deep: each copy has its
// own turret and weapon records.
#include "platform/win32/w32_types.h"
#include "Shared/math/m_quaternion.h"
#include "Shared/math/m_vector3.h"

namespace NETWORK { class cPacket; }

namespace OBJECTS {

class cTurretMiniInst;

class cHardPointMiniInst
{
public:
    static constexpr DWORD kWireSize = 40;

    cHardPointMiniInst();
    ~cHardPointMiniInst();
    cHardPointMiniInst(const cHardPointMiniInst& other);
    cHardPointMiniInst& operator=(const cHardPointMiniInst& other);
    cHardPointMiniInst(cHardPointMiniInst&& other) noexcept;
    cHardPointMiniInst& operator=(cHardPointMiniInst&& other) noexcept;

    // Takes ownership of turret (may be null); the turret held before is
    // deleted with its weapon.
    void SetTurret(cTurretMiniInst* turret);

    // 40 bytes, as a ship's hard point: u32 kind, u32 id, orientation w x y
    // z, position x y z, maximum turret size. The values are only stored
    // and kept as sent, whatever they hold. A record cut short is refused:
    // false, a log line, and nothing is changed. The mounted turret is kept.
    bool Read(NETWORK::cPacket* packet);

    DWORD kind_;
    DWORD id_;
    float maxturretsize_;
    MATH::cVector3 position_;
    MATH::cQuaternion orientation_;
    cTurretMiniInst* turret_;   // owned, may be null
};

} // namespace OBJECTS
