/*
 * A 4x4 float matrix in row-vector layout, translation in m[12..14]. The rotation setters write
 * only the upper three rows and leave the translation row, so a rotation can be set after
 * SetTranslation; the projection setters rebuild the whole matrix from identity.
 */
#include "Shared/math/m_matrix.h"

#include <cmath>
#include <cstring>

namespace MATH {

namespace {

// Constant-initialised, so matrices built during static initialisation of
// other files can already copy it.
constexpr float kIdentity[16] = {
    1.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 1.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 1.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 1.0f,
};

} // namespace

void cMatrix::SetIdentity()
{
    std::memcpy(m, kIdentity, sizeof m);
}

cMatrix& cMatrix::SetTranslation(const cVector3& v)
{
    m[12] = v.x;
    m[13] = v.y;
    m[14] = v.z;
    return *this;
}

cMatrix& cMatrix::Translate(const cVector3& v)
{
    m[12] += v.x;
    m[13] += v.y;
    m[14] += v.z;
    return *this;
}

cMatrix cMatrix::operator*(const cMatrix& b) const
{
    // Left uninitialised because the loop writes all sixteen entries; entry (i, j) is row i of
    // this times column j of b.
    cMatrix r{sNoInit{}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[4 * i + j] = m[4 * i] * b.m[j] + m[4 * i + 1] * b.m[4 + j] + m[4 * i + 2] * b.m[8 + j] +
                             m[4 * i + 3] * b.m[12 + j];
    return r;
}

// The product is built in a temporary first, so m *= m reads no half-written entries.
cMatrix& cMatrix::operator*=(const cMatrix& b)
{
    *this = *this * b;
    return *this;
}

cMatrix cMatrix::TransposeRotation() const
{
    // The copy keeps the fourth row and column; only the 3x3 block is transposed, which inverts a
    // pure rotation but leaves the translation as it was.
    cMatrix r(*this);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[4 * i + j] = m[4 * j + i];
    return r;
}

void cMatrix::SetRotation(const cQuaternion& q)
{
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    m[0] = 1.0f - (q.y * y2 + q.z * z2);
    m[1] = q.x * y2 + q.w * z2;
    m[2] = q.x * z2 - q.w * y2;
    m[3] = 0.0f;
    m[4] = q.x * y2 - q.w * z2;
    m[5] = 1.0f - (q.x * x2 + q.z * z2);
    m[6] = q.y * z2 + q.w * x2;
    m[7] = 0.0f;
    m[8] = q.x * z2 + q.w * y2;
    m[9] = q.y * z2 - q.w * x2;
    m[10] = 1.0f - (q.x * x2 + q.y * y2);
    m[11] = 0.0f;
    m[15] = 1.0f;
}

void cMatrix::SetRotationX(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    // Zeroes the first three rows, fourth column included, but not the translation row.
    std::memset(m, 0, 12 * sizeof(float));
    m[0] = 1.0f;
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

void cMatrix::SetRotationY(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    std::memset(m, 0, 12 * sizeof(float));
    m[0] = c;
    m[2] = -s;
    m[5] = 1.0f;
    m[8] = s;
    m[10] = c;
}

void cMatrix::SetRotationZ(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    std::memset(m, 0, 12 * sizeof(float));
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
    m[10] = 1.0f;
}

void cMatrix::SetPerspective(float fov, float aspect, float zn, float zf)
{
    SetIdentity();
    const float c = std::cos(fov * 0.5f) / std::sin(fov * 0.5f);
    m[0] = 2.0f * zn / (c * aspect);
    m[5] = 2.0f * zn / c;
    m[10] = zf / (zf - zn);
    m[11] = 1.0f;
    // With m[10] and m[11], depth maps to 0 at zn and 1 at zf: at z = zf, (zf·zf/(zf-zn) -
    // zn·zf/(zf-zn)) / zf = 1.
    m[14] = zn * zf / (zn - zf);
    m[15] = 0.0f;
}

void cMatrix::SetOrthographic(float l, float r, float t, float b, float zn, float zf)
{
    SetIdentity();
    m[0] = 2.0f / (r - l);
    m[5] = 2.0f / (t - b);
    m[10] = 1.0f / (zf - zn);
    // Maps x = l to -1 and x = r to 1; m[13] likewise sends y = t to 1 and y = b to -1, and m[14]
    // sends zn to 0 and zf to 1.
    m[12] = (l + r) / (l - r);
    m[13] = (t + b) / (b - t);
    m[14] = zn / (zn - zf);
}

} // namespace MATH
