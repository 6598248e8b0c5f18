#include <gtest/gtest.h>
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_quaternion.h"
#include "t_helpers.h"

using MATH::cMatrix;
using MATH::cQuaternion;
using MATH::cVector3;
using MATHTEST::AxisAngle;
using MATHTEST::ExpectNear;
using MATHTEST::ToFloat;

namespace {

const MATHTEST::Q kOrientations[] = {
    {1, 0, 0, 0},
    AxisAngle(1, 0, 0, 0.7),
    AxisAngle(0, 1, 0, -2.1),
    AxisAngle(0, 0, 1, 3.0),
    AxisAngle(0.48, 0.6, 0.64, 1.3),
    AxisAngle(-0.8, 0, 0.6, 2.9),
};

const cVector3 kVectors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -2.0f, 1.5f}};

} // namespace

TEST(Quaternion, DefaultAndNormalize)
{
    const cQuaternion d;
    EXPECT_EQ(d.w, 1.0f);
    EXPECT_EQ(d.x, 0.0f);

    cQuaternion zero(0, 0, 0, 0);
    zero.Normalize();
    ExpectNear(cVector3(zero.x, zero.y, zero.z), cVector3(0, 0, 0), 0.0f);
    EXPECT_EQ(zero.w, 1.0f);

    cQuaternion q(2, 0, 0, 2);
    q.Normalize();
    EXPECT_NEAR(q.w, 0.7071068f, 1e-6);
    EXPECT_NEAR(q.z, 0.7071068f, 1e-6);
}

// v × SetRotation(q) must turn v exactly as the sandwich product q·v·q*.
TEST(Quaternion, MatrixRotatesLikeTheSandwichProduct)
{
    for (const MATHTEST::Q& q : kOrientations)
    {
        cMatrix m;
        m.SetRotation(ToFloat(q));
        for (const cVector3& v : kVectors)
            ExpectNear(v * m, MATHTEST::Rotate(q, v));
    }
}

TEST(Quaternion, SingleAxisAgreesWithAxisMatrices)
{
    const float a = 0.83f;
    cMatrix fromq, axis;
    fromq.SetRotation(ToFloat(AxisAngle(1, 0, 0, a)));
    axis.SetRotationX(a);
    ExpectNear(fromq, axis);
    fromq.SetRotation(ToFloat(AxisAngle(0, 1, 0, a)));
    axis.SetRotationY(a);
    ExpectNear(fromq, axis);
    fromq.SetRotation(ToFloat(AxisAngle(0, 0, 1, a)));
    axis.SetRotationZ(a);
    ExpectNear(fromq, axis);
}

// The angle triple pairs v.y with the x axis and v.x with the y axis, and
// composes qz · qy · qx.
TEST(Quaternion, EulerIsProductOfAxisTurns)
{
    const cVector3 triples[] = {{0.4f, 0, 0}, {0, 0.4f, 0}, {0, 0, 0.4f}, {0.3f, -1.1f, 2.2f}, {-2.5f, 0.7f, -0.2f}};
    for (const cVector3& v : triples)
    {
        cQuaternion q;
        q.SetFromEuler(v);
        const MATHTEST::Q expect =
            MATHTEST::Mul(MATHTEST::Mul(AxisAngle(0, 0, 1, v.z), AxisAngle(0, 1, 0, v.x)), AxisAngle(1, 0, 0, v.y));
        MATHTEST::ExpectSameRotation(q, expect);
    }
}

// q·dq as matrices: the row-vector matrix of a·b is M(b) × M(a), so dq acts
// in the body's own frame before the orientation.
TEST(Quaternion, ProductMatchesMatrixComposition)
{
    for (const MATHTEST::Q& a : kOrientations)
        for (const MATHTEST::Q& b : kOrientations)
        {
            cQuaternion q = ToFloat(a);
            q *= ToFloat(b);
            MATHTEST::ExpectSameRotation(q, MATHTEST::Mul(a, b));
            cMatrix ma, mb, mab;
            ma.SetRotation(ToFloat(a));
            mb.SetRotation(ToFloat(b));
            mab.SetRotation(q);
            ExpectNear(mab, mb * ma);
        }

    // In place with itself: turning by q twice.
    for (const MATHTEST::Q& a : kOrientations)
    {
        cQuaternion q = ToFloat(a);
        q *= q;
        MATHTEST::ExpectSameRotation(q, MATHTEST::Mul(a, a));
    }

    cQuaternion unnormalised(0, 0, 0, 3);
    unnormalised *= cQuaternion(2, 0, 0, 0);
    EXPECT_NEAR(unnormalised.z, 1.0f, 1e-6) << "the product is renormalised";
}
