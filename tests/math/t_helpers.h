/*
 * Gives the math tests a separate double-precision computation to compare the float MATH types
 * against. Q carries quaternion products and rotations, Transform4 does a row-vector times matrix
 * product, and the ExpectNear and ExpectSameRotation checks compare with a tolerance. FromFloat
 * and ToFloat convert between Q and cQuaternion.
 */
#pragma once
// Independent double-precision reference math for the math tests.
#include <gtest/gtest.h>
#include <cmath>
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_quaternion.h"
#include "Shared/math/m_vector3.h"

namespace MATHTEST {

struct Q { double w, x, y, z; };

inline Q Mul(const Q& a, const Q& b)
{
    // Hamilton product. Rotating by Mul(a, b) equals rotating by b first and then by a.
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

inline Q AxisAngle(double ax, double ay, double az, double angle)
{
    // The axis must have length 1 for the result to be a unit quaternion. For example, angle π/2
    // about Z gives (cos 45°, 0, 0, sin 45°).
    const double s = std::sin(angle / 2);
    return {std::cos(angle / 2), ax * s, ay * s, az * s};
}

inline Q FromFloat(const MATH::cQuaternion& q) { return {q.w, q.x, q.y, q.z}; }
inline MATH::cQuaternion ToFloat(const Q& q) { return MATH::cQuaternion(float(q.w), float(q.x), float(q.y), float(q.z)); }

// The rotation q·v·q* of a unit quaternion.
inline MATH::cVector3 Rotate(const Q& q, const MATH::cVector3& v)
{
    const Q p{0, v.x, v.y, v.z};
    // Multiplying by the conjugate undoes q only when q has length 1.
    const Q r = Mul(Mul(q, p), Q{q.w, -q.x, -q.y, -q.z});
    return MATH::cVector3(float(r.x), float(r.y), float(r.z));
}

// Row vector (x, y, z, w) times the full 4×4 matrix.
inline void Transform4(const MATH::cMatrix& m, const double in[4], double out[4])
{
    // m.m is stored row by row, so entry (r, c) is m.m[4r + c]. out[c] sums in[r]·m(r, c) over the
    // four rows.
    for (int c = 0; c < 4; ++c)
        out[c] = in[0] * m.m[c] + in[1] * m.m[4 + c] + in[2] * m.m[8 + c] + in[3] * m.m[12 + c];
}

inline void ExpectNear(const MATH::cVector3& a, const MATH::cVector3& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

inline void ExpectNear(const MATH::cMatrix& a, const MATH::cMatrix& b, float tol = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tol) << "entry " << i;
}

// Same rotation: q and -q are the same orientation.
inline void ExpectSameRotation(const MATH::cQuaternion& a, const Q& b, double tol = 1e-5)
{
    // A negative dot product means b is the negated form of the same rotation, so b is flipped
    // before each component is compared.
    const double sign = (a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z) < 0 ? -1.0 : 1.0;
    EXPECT_NEAR(a.w, sign * b.w, tol);
    EXPECT_NEAR(a.x, sign * b.x, tol);
    EXPECT_NEAR(a.y, sign * b.y, tol);
    EXPECT_NEAR(a.z, sign * b.z, tol);
}

} // namespace MATHTEST
