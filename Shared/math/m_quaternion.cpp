#include "Shared/math/m_quaternion.h"

#include <cmath>

namespace MATH {

cQuaternion& cQuaternion::SetFromEuler(const cVector3& v)
{
    const float a = v.x * 0.5f, b = v.y * 0.5f, c = v.z * 0.5f;
    const float ca = std::cos(a), sa = std::sin(a);
    const float cb = std::cos(b), sb = std::sin(b);
    const float cc = std::cos(c), sc = std::sin(c);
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
    const cQuaternion a(*this);
    w = a.w * q.w - a.x * q.x - a.y * q.y - a.z * q.z;
    x = a.w * q.x + a.x * q.w + a.y * q.z - a.z * q.y;
    y = a.w * q.y + a.y * q.w + a.z * q.x - a.x * q.z;
    z = a.w * q.z + a.z * q.w + a.x * q.y - a.y * q.x;
    Normalize();
    return *this;
}

} // namespace MATH
