/*
 * Gives a 2D vector's angle; near-vertical (0, -1) yields 3pi/2, not -pi/2.
 */
#include "Shared/math/m_vector2.h"

#include <cmath>

namespace MATH {

float cVector2::Angle() const
{
    if (std::fabs(x) > 1e-6f)
        return std::atan2(y, -x);
    return y > 0.0f ? 1.5707964f : 4.712389f;
}

} // namespace MATH
