#pragma once
// Visibility and overlap tests on the shared math types.
#include <cstdint>
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_plane.h"
#include "Shared/math/m_vector2.h"
#include "Shared/math/m_vector3.h"

namespace MATH {

// Sphere test results.
const std::uint8_t SPHERE_OUTSIDE = 0;
const std::uint8_t SPHERE_INTERSECTING = 1;
const std::uint8_t SPHERE_INSIDE = 2;
// Box test results.
const std::uint8_t BOX_NO_OVERLAP = 0;
const std::uint8_t BOX_OVERLAP = 2;

// The six planes of m (typically view × projection), in the order of
// eFrustumPlane, taken from m's columns. The near plane is column 2 alone:
// that is only right for Direct3D clip depth 0..w.
void FrustumPlanesFromMatrix(const cMatrix& m, sPlane planes[FRUSTUM_PLANES]);

// 0 outside, 1 intersecting, 2 inside. The radius is DOUBLED here (some
// callers already pass twice an object's radius); that also covers the plane
// normals not being unit length, as long as the projection's m00 and m11 stay
// at or below sqrt(3) (the camera's 1.61 does). A narrower field of view or a
// larger near plane would start culling visible things at the screen edges.
// A sphere cut by any plane answers 1 at once, even if it lies wholly beyond
// a later plane: that only costs a needless draw.
std::uint8_t SphereInFrustum(const cVector3& centre, float radius, const sPlane planes[FRUSTUM_PLANES]);

// (asin(-z/len) + pi/2, atan2(x, y)): 0..pi from +z to -z, then the heading in
// the x-y plane from +y towards +x. x is kept at least 1e-7 away from zero.
cVector2 DirectionToAngles(cVector3 dir);

// Separating-axis test of the segment start .. start + displacement against
// the axis-aligned box centred on the origin: 0 or 2. No epsilon; touching
// counts as overlap. Callers bring the segment into the box's frame first.
std::uint8_t SegmentIntersectsBox(cVector3 start, cVector3 displacement, cVector3 halfExtents);

} // namespace MATH
