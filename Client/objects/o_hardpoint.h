#pragma once
// A mount on a ship's hull: its own position and orientation, and at most
// one turret, which it owns.
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_quaternion.h"
#include "platform/win32/w32_types.h"

namespace NETWORK { class cPacket; }

namespace OBJECTS {

class cTurret;

class cHardPoint
{
public:
    cHardPoint();
    // Deletes the turret, and with it its weapon.
    ~cHardPoint();
    cHardPoint(const cHardPoint&) = delete;
    cHardPoint& operator=(const cHardPoint&) = delete;

    // 40 bytes: kind, id, orientation w x y z, position x y z, maximum
    // turret size. A record cut short, or with an orientation or position
    // that is not finite, is refused: false, and nothing is changed.
    bool Read(NETWORK::cPacket* packet);

    DWORD kind_;
    DWORD id_;
    float maxturretsize_;
    MATH::cMatrix mount_;            // ship coordinates
    MATH::cQuaternion orientation_;
    cTurret* turret_;                // owned
};

} // namespace OBJECTS
