#pragma once
// Two 32-bit floats: screen positions, sizes, texture coordinates and angle
// pairs.
#include "Shared/math/m_vector3.h"

namespace MATH {

class cVector2
{
public:
    // Zeroed rather than left unset, for the same reason as cVector3.
    cVector2() : x(0.0f), y(0.0f) {}
    cVector2(float x_, float y_) : x(x_), y(y_) {}
    cVector2(const cVector2&) = default;
    cVector2& operator=(const cVector2&) = default;

    cVector2 operator-(const cVector2& v) const { return cVector2(x - v.x, y - v.y); }
    cVector2& operator-=(const cVector2& v) { x -= v.x; y -= v.y; return *this; }
    cVector2& operator+=(const cVector2& v) { x += v.x; y += v.y; return *this; }
    cVector2 operator+(const cVector2& v) const { cVector2 r(*this); r += v; return r; }
    cVector2 operator/(const float& f) const { return cVector2(x / f, y / f); }

    cVector3 ToVector3() const { return cVector3(x, y, 0.0f); }
    float LengthSquared() const { return x * x + y * y; }

    // atan2(y, -x); straight up or down (|x| <= 1e-6) gives pi/2 or 3pi/2.
    // Only the sine and cosine of the result are used, so the two ranges
    // mixing is harmless.
    float Angle() const;

    float x, y;
};

inline float DistanceSquared2D(const cVector2& a, const cVector2& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace MATH
