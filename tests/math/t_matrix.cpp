/*
 * Checks cMatrix against hand-worked numbers and against the double-precision helpers. The tests
 * cover several behaviours. Translation lives in m[12..14]. A product applies this matrix first
 * and then the argument. The rotation setters rewrite rows 0 to 2, and only SetRotation also
 * resets the last column. TransposeRotation inverts just the rotation part. The perspective and
 * orthographic setters send known points to the expected clip coordinates.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Shared/math/m_matrix.h"
#include "t_helpers.h"

using MATH::cMatrix;
using MATH::cQuaternion;
using MATH::cVector3;
using MATHTEST::ExpectNear;

namespace {
const float kPi = 3.14159265358979f;
}

TEST(Matrix, TranslationIsRowThree)
{
    cMatrix m;
    // Translate adds to the translation already set: 1 + 10 gives 11 in m[12].
    m.SetTranslation(cVector3(1, 2, 3)).Translate(cVector3(10, 0, 0));
    EXPECT_EQ(m.m[12], 11.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);
    m.GetTranslation().z = 7.0f;                 // writes through
    m.GetTranslation() += cVector3(0, 1, 0);
    // m(row, col) reads m[4·row + col], so m(3, 2) is m[14].
    EXPECT_EQ(m(3, 2), 7.0f);
    EXPECT_EQ(m.m[13], 3.0f);
    ExpectNear(m.GetTranslation(), cVector3(11, 3, 7), 0.0f);
}

// world = local × parent: the child's offset is turned by the parent's
// rotation and then moved by the parent's translation.
TEST(Matrix, ProductOrderIsThisTimesArgument)
{
    cMatrix local, parent;
    local.SetTranslation(cVector3(1, 2, 3));
    parent.SetRotationZ(kPi / 2);
    parent.SetTranslation(cVector3(100, 0, 0));
    const cMatrix world = local * parent;
    // A 90° turn about Z maps (1, 2, 3) to (−2, 1, 3), and the parent's translation then adds 100
    // to x.
    ExpectNear(world.GetTranslation(), cVector3(98, 1, 3));

    // Against a plain 4×4 row-vector product.
    const double p[4] = {0.5, -2, 4, 1};
    double viaLocal[4], twice[4], once[4];
    MATHTEST::Transform4(local, p, viaLocal);
    MATHTEST::Transform4(parent, viaLocal, twice);
    MATHTEST::Transform4(world, p, once);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(once[i], twice[i], 1e-4);

    cMatrix inplace = local;
    inplace *= parent;
    ExpectNear(inplace, world, 0.0f);
}

TEST(Matrix, RotationsKeepTheTranslationRow)
{
    const cQuaternion q(0.5f, 0.5f, -0.5f, 0.5f);
    for (int axis = 0; axis < 4; ++axis)
    {
        cMatrix m;
        // Putting 5 and 9 in the last column shows which setters overwrite it and which leave it
        // alone.
        m.m[3] = m.m[7] = m.m[11] = 5.0f;
        m.m[15] = 9.0f;
        m.SetTranslation(cVector3(4, 5, 6));
        switch (axis)
        {
        case 0: m.SetRotationX(0.3f); break;
        case 1: m.SetRotationY(0.3f); break;
        case 2: m.SetRotationZ(0.3f); break;
        default: m.SetRotation(q); break;
        }
        ExpectNear(m.GetTranslation(), cVector3(4, 5, 6), 0.0f);
        if (axis == 3)
        {
            // SetRotation forces the last column to (0, 0, 0, 1)
            EXPECT_EQ(m.m[3], 0.0f);
            EXPECT_EQ(m.m[7], 0.0f);
            EXPECT_EQ(m.m[11], 0.0f);
            EXPECT_EQ(m.m[15], 1.0f);
        }
        else
        {
            EXPECT_EQ(m.m[3], 0.0f) << "rows 0-2 are rewritten whole";
            EXPECT_EQ(m.m[15], 9.0f) << "row 3 is left alone";
        }
    }
}

// Positive angles turn counter-clockwise seen from the positive axis.
TEST(Matrix, AxisRotationsTurnBasisVectors)
{
    const float a = kPi / 2;
    cMatrix m;
    m.SetRotationX(a);
    ExpectNear(cVector3(0, 1, 0) * m, cVector3(0, 0, 1));
    m.SetRotationY(a);
    ExpectNear(cVector3(0, 0, 1) * m, cVector3(1, 0, 0));
    m.SetRotationZ(a);
    ExpectNear(cVector3(1, 0, 0) * m, cVector3(0, 1, 0));
}

TEST(Matrix, TransposeRotationInvertsOnlyTheRotation)
{
    cMatrix m;
    m.SetRotation(MATHTEST::ToFloat(MATHTEST::AxisAngle(0.6, 0.8, 0, 1.1)));
    m.SetTranslation(cVector3(7, 8, 9));
    const cMatrix t = m.TransposeRotation();
    ExpectNear(t.GetTranslation(), cVector3(7, 8, 9), 0.0f);
    const cVector3 v(0.3f, -1.2f, 2.0f);
    // t keeps the translation (7, 8, 9), so this round trip returns v only if vector-times-matrix
    // applies just the 3×3 part.
    ExpectNear((v * m) * t, v);
    // Transposing swaps entries (0, 1) and (1, 0), and entries (2, 0) and (0, 2).
    EXPECT_EQ(t.m[1], m.m[4]);
    EXPECT_EQ(t.m[8], m.m[2]);
}

// The camera's own numbers, and where known points land in clip space
// (Direct3D depth: 0 at the near plane, 1 at the far plane).
TEST(Matrix, PerspectiveProjection)
{
    cMatrix p;
    p.SetPerspective(30.0f * kPi / 180.0f, 4.0f / 3.0f, 3.0f, 50000.0f);
    EXPECT_NEAR(p(1, 1), 6.0 * std::tan(15.0 * 3.14159265358979 / 180.0), 1e-5);
    EXPECT_NEAR(p(1, 1), 1.6077, 1e-4);
    // Each value follows from the arguments. p(0, 0) is p(1, 1) divided by the aspect: 1.6077 /
    // (4/3) ≈ 1.2058. p(2, 2) is far / (far − near) = 50000 / 49997 ≈ 1.00006. p(3, 2) is −near
    // times that, about −3.00018.
    EXPECT_NEAR(p(0, 0), 1.2058, 1e-4);
    EXPECT_NEAR(p(2, 2), 1.00006, 1e-5);
    EXPECT_NEAR(p(3, 2), -3.00018, 1e-4);
    // p(2, 3) = 1 and p(3, 3) = 0 copy the view depth z into w.
    EXPECT_EQ(p(2, 3), 1.0f);
    EXPECT_EQ(p(3, 3), 0.0f);
    EXPECT_EQ(p(0, 1), 0.0f);

    struct Case { double in[3]; double ndc[3]; };
    // At depth 10, putting y = 10 / p(1, 1) makes clip y equal w, so y / w = 1 on the top edge.
    // right does the same for x.
    const double top = 10.0 / p(1, 1), right = 10.0 / p(0, 0);
    // On the near plane, 3 × 1.00006 − 3.00018 ≈ 0, so depth is 0 after dividing by w = 3. On the
    // far plane, z comes out as 50000 and w is also 50000, so depth is 1.
    const Case cases[] = {
        {{0, 0, 3}, {0, 0, 0}},              // near plane: depth 0
        {{0, 0, 50000}, {0, 0, 1}},          // far plane: depth 1
        {{0, top, 10}, {0, 1, -1}},          // top edge (depth not checked)
        {{-right, 0, 10}, {-1, 0, -1}},      // left edge
    };
    for (const Case& c : cases)
    {
        const double in[4] = {c.in[0], c.in[1], c.in[2], 1};
        double out[4];
        MATHTEST::Transform4(p, in, out);
        EXPECT_NEAR(out[3], c.in[2], 1e-3) << "w is the view depth";
        EXPECT_NEAR(out[0] / out[3], c.ndc[0], 1e-5);
        EXPECT_NEAR(out[1] / out[3], c.ndc[1], 1e-5);
        // A negative expected depth marks the cases whose depth is not compared.
        if (c.ndc[2] >= 0) {
            EXPECT_NEAR(out[2] / out[3], c.ndc[2], 1e-5);
        }
    }
}

TEST(Matrix, OrthographicMapsTheScreenCorners)
{
    cMatrix o;
    // x from 0 to 1 maps to −1 to 1, and y from 0 to 0.75 maps to 1 to −1, so y grows downward as
    // on screen. z keeps its 0 to 1 range, and w stays exactly 1.
    o.SetOrthographic(0.0f, 1.0f, 0.0f, 0.75f, 0.0f, 1.0f);
    struct Case { double in[3]; double clip[3]; };
    const Case cases[] = {
        {{0, 0, 0}, {-1, 1, 0}},
        {{1, 0.75, 1}, {1, -1, 1}},
        {{0.5, 0.375, 0.5}, {0, 0, 0.5}},
    };
    for (const Case& c : cases)
    {
        const double in[4] = {c.in[0], c.in[1], c.in[2], 1};
        double out[4];
        MATHTEST::Transform4(o, in, out);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], c.clip[i], 1e-6);
        EXPECT_EQ(out[3], 1.0);
    }
}
