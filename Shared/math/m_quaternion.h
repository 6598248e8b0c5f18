#pragma once
// An orientation. Stored w FIRST, then x, y, z: the same order as in the
// movement record on the wire.
#include "Shared/math/m_vector3.h"

namespace MATH {

class cQuaternion
{
public:
    cQuaternion() : w(1.0f), x(0.0f), y(0.0f), z(0.0f) {}
    cQuaternion(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}

    void SetIdentity() { w = 1.0f; x = y = z = 0.0f; }

    // The Hamilton product qz · qy · qx of the half-angle axis quaternions.
    // Note the pairing: v.y turns about the x axis and v.x about the y axis
    // (v.z about z), which is the angle-triple order the ship controls and
    // the movement model use.
    cQuaternion& SetFromEuler(const cVector3& v);

    // A quaternion with no length (n <= 0) becomes the identity.
    void Normalize();

    // this := this · q, then renormalised so rounding never accumulates.
    cQuaternion& operator*=(const cQuaternion& q);

    float w, x, y, z;
};

} // namespace MATH
