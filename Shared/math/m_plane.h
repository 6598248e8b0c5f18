#pragma once
// A frustum plane (a, b, c, d): p is on the inner side when
// a·p.x + b·p.y + c·p.z + d >= 0. Not normalised.
namespace MATH {

struct sPlane
{
    float a, b, c, d;
};

// Plane sets hold six planes in this order.
enum eFrustumPlane { FRUSTUM_LEFT, FRUSTUM_RIGHT, FRUSTUM_TOP, FRUSTUM_BOTTOM, FRUSTUM_NEAR, FRUSTUM_FAR,
                     FRUSTUM_PLANES };

} // namespace MATH
