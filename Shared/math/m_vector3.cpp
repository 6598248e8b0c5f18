/*
 * Implements the cVector3 operations that need cMatrix entries or branches: adding or subtracting
 * the translation row, row-vector rotation by the upper 3×3, clamping and normalising.
 */
#include "Shared/math/m_vector3.h"

#include <cmath>
#include "Shared/math/m_matrix.h"

namespace MATH {

cVector3 cVector3::operator+(const cMatrix& m) const
{
    return cVector3(x + m.m[12], y + m.m[13], z + m.m[14]);
}

cVector3 cVector3::operator-(const cMatrix& m) const
{
    return cVector3(x - m.m[12], y - m.m[13], z - m.m[14]);
}

cVector3& cVector3::operator*=(const cMatrix& m)
{
    const float* e = m.m;
    // All three results are built in temporaries because each reads all of x, y and z; (1, 0, 0)
    // picks out entries 0..2, row 0.
    const float nx = x * e[0] + y * e[4] + z * e[8];
    const float ny = x * e[1] + y * e[5] + z * e[9];
    const float nz = x * e[2] + y * e[6] + z * e[10];
    x = nx;
    y = ny;
    z = nz;
    return *this;
}

void cVector3::Clamp(const cVector3& max, const cVector3& min)
{
    if (x > max.x) x = max.x; else if (x < min.x) x = min.x;
    if (y > max.y) y = max.y; else if (y < min.y) y = min.y;
    if (z > max.z) z = max.z; else if (z < min.z) z = min.z;
}

void cVector3::Normalize()
{
    float len = std::sqrt(x * x + y * y + z * z);
    if (len < 1e-8f)
        len = 1e-8f;
    x /= len;
    y /= len;
    z /= len;
}

} // namespace MATH
