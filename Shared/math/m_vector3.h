#pragma once
// Three 32-bit floats: positions, directions, velocities and angle triples.
// Vectors are ROW vectors: a vector times a matrix is v × M.
namespace MATH {

class cMatrix;

class cVector3
{
public:
    // Zeroed rather than left unset: a vector that is read before anyone
    // writes it (a light direction, a ship before its first movement packet)
    // then holds zero instead of garbage or NaN.
    cVector3() : x(0.0f), y(0.0f), z(0.0f) {}
    cVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void SetZero() { x = y = z = 0.0f; }

    cVector3& operator+=(const cVector3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    cVector3& operator-=(const cVector3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    cVector3 operator+(const cVector3& v) const { cVector3 r(*this); r += v; return r; }
    cVector3 operator-(const cVector3& v) const { cVector3 r(*this); r -= v; return r; }
    cVector3 operator-() const { return cVector3(-x, -y, -z); }

    cVector3 operator*(const float& f) const { return cVector3(x * f, y * f, z * f); }
    // Returns a copy, not a reference: scaling the result again leaves this
    // vector alone. Callers rely on that.
    // f is read once: it may be one of this vector's own components.
    cVector3 operator*=(const float& f)
    {
        const float k = f;
        x *= k; y *= k; z *= k;
        return *this;
    }
    // A true divide per component, not a multiply by 1/f (which rounds
    // differently).
    cVector3 operator/(const float& f) const { return cVector3(x / f, y / f, z / f); }

    // Plus / minus the translation row of m (entries 12..14).
    cVector3 operator+(const cMatrix& m) const;
    cVector3 operator-(const cMatrix& m) const;
    // v := v × the upper-left 3×3 of m; the translation is ignored.
    cVector3& operator*=(const cMatrix& m);
    cVector3 operator*(const cMatrix& m) const { cVector3 r(*this); r *= m; return r; }

    float Dot(const cVector3& v) const { return x * v.x + y * v.y + z * v.z; }
    cVector3 Cross(const cVector3& b) const
    {
        return cVector3(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
    }
    float LengthSquared() const { return x * x + y * y + z * z; }

    // The MAXIMUM comes first. A component above max takes max even when
    // max < min: the min test only runs when the max test did not fire.
    void Clamp(const cVector3& max, const cVector3& min);

    // The length is floored at 1e-8, so a zero vector stays zero and a tiny
    // one is scaled up but not to unit length (1e-9 becomes 0.1).
    void Normalize();

    float x, y, z;
};

inline float LengthSquared(cVector3 v) { return v.LengthSquared(); }
inline float DistanceSquared(cVector3 a, const cVector3& b)
{
    a -= b;
    return a.Dot(a);
}

} // namespace MATH
