#include <gtest/gtest.h>
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_vector2.h"
#include "Shared/math/m_vector3.h"
#include "t_helpers.h"

using MATH::cMatrix;
using MATH::cVector2;
using MATH::cVector3;
using MATHTEST::ExpectNear;

TEST(Vector3, DefaultIsZero)
{
    ExpectNear(cVector3(), cVector3(0, 0, 0), 0.0f);
    EXPECT_EQ(cVector2().x, 0.0f);
    EXPECT_EQ(cVector2().y, 0.0f);
}

// The scalar *= returns a copy: scaling its result again must not reach back
// into the vector.
TEST(Vector3, ScalarTimesEqualsReturnsACopy)
{
    cVector3 v(1, 2, 3);
    (v *= 2.0f) *= 10.0f;
    ExpectNear(v, cVector3(2, 4, 6), 0.0f);
    // The vector-by-matrix *= returns the vector itself.
    cMatrix twice;
    twice.m[0] = twice.m[5] = twice.m[10] = 2.0f;
    (v *= twice) *= twice;
    ExpectNear(v, cVector3(8, 16, 24), 0.0f);

    // Scaled by one of its own components: every component by the old value.
    cVector3 w(2, 3, 4);
    w *= w.x;
    ExpectNear(w, cVector3(4, 6, 8), 0.0f);
}

TEST(Vector3, ClampTakesMaxFirst)
{
    struct Case { cVector3 v, max, min, expect; };
    const Case cases[] = {
        {{5, -5, 0.5f}, {1, 1, 1}, {0, 0, 0}, {1, 0, 0.5f}},
        // max < min: above max takes max, the min test is never reached
        {{5, 5, 5}, {1, 1, 1}, {3, 3, 3}, {1, 1, 1}},
        // not above max but below min: takes min, even though min > max
        {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {3, 3, 3}},
    };
    for (const Case& c : cases)
    {
        cVector3 v = c.v;
        v.Clamp(c.max, c.min);
        ExpectNear(v, c.expect, 0.0f);
    }
}

TEST(Vector3, NormalizeFloorsTheLength)
{
    struct Case { cVector3 v, expect; };
    const Case cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, 0, 0}, {0, 0, 0}},          // divided by 1e-8, stays zero
        {{1e-9f, 0, 0}, {0.1f, 0, 0}},   // scaled up, but only to 0.1
    };
    for (const Case& c : cases)
    {
        cVector3 v = c.v;
        v.Normalize();
        ExpectNear(v, c.expect, 1e-6f);
    }
}

TEST(Vector3, ArithmeticAndProducts)
{
    const cVector3 a(1, 2, 3), b(-4, 5, 0.5f);
    ExpectNear(a + b, cVector3(-3, 7, 3.5f), 0.0f);
    ExpectNear(a - b, cVector3(5, -3, 2.5f), 0.0f);
    ExpectNear(-a, cVector3(-1, -2, -3), 0.0f);
    ExpectNear(a * 2.0f, cVector3(2, 4, 6), 0.0f);
    ExpectNear(a / 4.0f, cVector3(0.25f, 0.5f, 0.75f), 0.0f);
    EXPECT_FLOAT_EQ(a.Dot(b), 7.5f);
    ExpectNear(cVector3(1, 0, 0).Cross(cVector3(0, 1, 0)), cVector3(0, 0, 1), 0.0f);
    ExpectNear(a.Cross(b), cVector3(2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4), 0.0f);
    EXPECT_FLOAT_EQ(MATH::LengthSquared(a), 14.0f);
    EXPECT_FLOAT_EQ(MATH::DistanceSquared(a, b), 25 + 9 + 6.25f);
    EXPECT_FLOAT_EQ(MATH::DistanceSquared2D(cVector2(1, 2), cVector2(4, -2)), 25.0f);
    ExpectNear(cVector2(1, 2).ToVector3(), cVector3(1, 2, 0), 0.0f);
}

// Row vectors: v × M takes x along row 0; +/- a matrix uses its row 3.
TEST(Vector3, TimesMatrixIsRowVectorProduct)
{
    cMatrix m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = float(i + 1);
    ExpectNear(cVector3(1, 0, 0) * m, cVector3(1, 2, 3), 0.0f);
    ExpectNear(cVector3(0, 0, 1) * m, cVector3(9, 10, 11), 0.0f);
    ExpectNear(cVector3(1, 1, 1) * m, cVector3(15, 18, 21), 0.0f);  // translation ignored
    ExpectNear(cVector3(1, 1, 1) + m, cVector3(14, 15, 16), 0.0f);
    ExpectNear(cVector3(1, 1, 1) - m, cVector3(-12, -13, -14), 0.0f);
}
