/*
 * Implements the quaternion operations that need trigonometry or a square root: building an
 * orientation from an angle triple, normalising, and composing with renormalisation.
 */
#include "Shared/math/m_quaternion.h"

#include <cmath>

namespace MATH {

cQuaternion& cQuaternion::SetFromEuler(const cVector3& v)
{
    const float a = v.x * 0.5f, b = v.y * 0.5f, c = v.z * 0.5f;
    const float ca = std::cos(a), sa = std::sin(a);
    const float cb = std::cos(b), sb = std::sin(b);
    const float cc = std::cos(c), sc = std::sin(c);
    // Example: v = (0, pi, 0) gives b = pi/2, cb = 0, sb = 1, so (w, x, y, z) = (0, 1, 0, 0), half
    // a turn about x.
    w = cb * ca * cc + sb * sa * sc;
    x = sb * ca * cc - cb * sa * sc;
    y = cb * sa * cc + sb * ca * sc;
    z = cb * ca * sc - sb * sa * cc;
    return *this;
}

void cQuaternion::Normalize()
{
    const float n = w * w + x * x + y * y + z * z;
    if (n <= 0.0f)
    {
        SetIdentity();
        return;
    }
    const float k = 1.0f / std::sqrt(n);
    w *= k;
    x *= k;
    y *= k;
    z *= k;
}

cQuaternion& cQuaternion::operator*=(const cQuaternion& q)
{
    // Both operands copied: q may be this quaternion itself (q *= q).
    const cQuaternion a(*this), b(q);
    // Squaring (0, 1, 0, 0) yields (-1, 0, 0, 0), the same rotation as the identity.
    w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    y = a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z;
    z = a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x;
    Normalize();
    return *this;
}

} // namespace MATH
