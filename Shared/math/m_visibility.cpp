/*
 * Derives frustum planes from a clip matrix, classifies spheres against them, turns a direction
 * into an angle pair and tests a segment against an origin-centred box.
 */
#include "Shared/math/m_visibility.h"

#include <cmath>

namespace MATH {

namespace {

sPlane Column(const cMatrix& m, int c)
{
    return sPlane{m.m[c], m.m[4 + c], m.m[8 + c], m.m[12 + c]};
}

sPlane Sum(const sPlane& p, const sPlane& q, float sign)
{
    return sPlane{p.a + sign * q.a, p.b + sign * q.b, p.c + sign * q.c, p.d + sign * q.d};
}

} // namespace

void FrustumPlanesFromMatrix(const cMatrix& m, sPlane planes[FRUSTUM_PLANES])
{
    // With row vectors, clip x, y, z and w are v dotted with columns 0..3, so left is w + x >= 0,
    // top is w - y >= 0, near is z >= 0 and far is w - z >= 0.
    const sPlane c0 = Column(m, 0), c1 = Column(m, 1), c2 = Column(m, 2), c3 = Column(m, 3);
    planes[FRUSTUM_LEFT] = Sum(c3, c0, 1.0f);
    planes[FRUSTUM_RIGHT] = Sum(c3, c0, -1.0f);
    planes[FRUSTUM_TOP] = Sum(c3, c1, -1.0f);
    planes[FRUSTUM_BOTTOM] = Sum(c3, c1, 1.0f);
    planes[FRUSTUM_NEAR] = c2;
    planes[FRUSTUM_FAR] = Sum(c3, c2, -1.0f);
}

std::uint8_t SphereInFrustum(const cVector3& centre, float radius, const sPlane planes[FRUSTUM_PLANES])
{
    const float r2 = radius + radius;
    for (int i = 0; i < FRUSTUM_PLANES; ++i)
    {
        const sPlane& p = planes[i];
        // d is an unscaled signed distance; with radius 1 (r2 = 2), d = -3 is outside and d = 1.5
        // is intersecting.
        const float d = p.a * centre.x + p.b * centre.y + p.c * centre.z + p.d;
        if (d < -r2)
            return SPHERE_OUTSIDE;
        if (std::fabs(d) < r2)
            return SPHERE_INTERSECTING;
    }
    return SPHERE_INSIDE;
}

cVector2 DirectionToAngles(cVector3 dir)
{
    // Example: (0, 1, 0) gets x = 1e-7 and maps to about (pi/2, 0).
    if (dir.x > -1e-7f && dir.x < 1e-7f)
        dir.x = 1e-7f;
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    return cVector2(std::asin(-dir.z / len) + 1.5707964f, std::atan2(dir.x, dir.y));
}

std::uint8_t SegmentIntersectsBox(cVector3 start, cVector3 displacement, cVector3 e)
{
    // m is the segment's midpoint and w its half-vector; the first three tests use the box axes,
    // the last three the cross products of w with them. Example: start (5, 0, 0), zero
    // displacement and e = (1, 1, 1) fail the x test.
    const cVector3 w = displacement * 0.5f;
    const cVector3 m = start + w;
    const cVector3 aw(std::fabs(w.x), std::fabs(w.y), std::fabs(w.z));

    // Each test states what overlap requires, so a value that is not a
    // number overlaps nothing.
    if (!(std::fabs(m.x) <= e.x + aw.x)) return BOX_NO_OVERLAP;
    if (!(std::fabs(m.y) <= e.y + aw.y)) return BOX_NO_OVERLAP;
    if (!(std::fabs(m.z) <= e.z + aw.z)) return BOX_NO_OVERLAP;

    if (!(std::fabs(w.y * m.z - w.z * m.y) <= e.y * aw.z + e.z * aw.y)) return BOX_NO_OVERLAP;
    if (!(std::fabs(w.z * m.x - w.x * m.z) <= e.x * aw.z + e.z * aw.x)) return BOX_NO_OVERLAP;
    if (!(std::fabs(w.x * m.y - w.y * m.x) <= e.x * aw.y + e.y * aw.x)) return BOX_NO_OVERLAP;
    return BOX_OVERLAP;
}

} // namespace MATH
