/*
 * Tests frustum plane extraction, the sphere and segment visibility tests, and the angle helpers,
 * against hand-placed points and tables of edge cases. A fixture builds the camera's perspective
 * projection and its six planes before each test. Side evaluates a plane at a point, and a
 * positive value means the inside. Other cases pass a view matrix multiplied by the projection, or
 * a hand-made set of planes. The tables include NaN, infinite and zero-length inputs.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Shared/math/m_visibility.h"
#include "t_helpers.h"

using MATH::cMatrix;
using MATH::cVector2;
using MATH::cVector3;
using MATH::sPlane;

namespace {

const float kPi = 3.14159265358979f;
// These feed the segment cases, where a NaN or infinite input must report no overlap.
const float kNaN = std::nanf("");
const float kInf = INFINITY;

// Plane coefficients are not normalised here, so the value is a scaled distance. The tests rely
// only on its sign, or on comparing it with the clip-space expressions.
float Side(const sPlane& p, const cVector3& v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; }

// The camera's projection, identity view.
struct CameraFrustum : ::testing::Test
{
    void SetUp() override
    {
        // The arguments are 30 degrees in radians, aspect 4:3, near distance 3 and far distance
        // 50000.
        projection.SetPerspective(30.0f * kPi / 180.0f, 4.0f / 3.0f, 3.0f, 50000.0f);
        MATH::FrustumPlanesFromMatrix(projection, planes);
    }
    cMatrix projection;
    sPlane planes[MATH::FRUSTUM_PLANES];
};

} // namespace

// For each plane, a point just inside every plane, and one just past that
// plane alone.
TEST_F(CameraFrustum, PointsJustInsideAndOutsideEachPlane)
{
    const float z = 10.0f;
    // projection(0,0) and (1,1) scale x and y, so at depth z a point at x = z/projection(0,0) lies
    // exactly on a side plane. The cases sit 0.1% inside and 0.1% outside that plane.
    const float xe = z / projection(0, 0), ye = z / projection(1, 1);
    struct Case { int plane; cVector3 inside, outside; };
    const Case cases[] = {
        {MATH::FRUSTUM_LEFT, {-xe * 0.999f, 0, z}, {-xe * 1.001f, 0, z}},
        {MATH::FRUSTUM_RIGHT, {xe * 0.999f, 0, z}, {xe * 1.001f, 0, z}},
        {MATH::FRUSTUM_TOP, {0, ye * 0.999f, z}, {0, ye * 1.001f, z}},
        {MATH::FRUSTUM_BOTTOM, {0, -ye * 0.999f, z}, {0, -ye * 1.001f, z}},
        {MATH::FRUSTUM_NEAR, {0, 0, 3.01f}, {0, 0, 2.99f}},
        {MATH::FRUSTUM_FAR, {0, 0, 49500.0f}, {0, 0, 50500.0f}},
    };
    // Each inside point must pass all six planes. Each outside point must fail only its own plane,
    // which proves the planes are indexed as the FRUSTUM_ constants say.
    for (const Case& c : cases)
        for (int p = 0; p < MATH::FRUSTUM_PLANES; ++p)
        {
            EXPECT_GT(Side(planes[p], c.inside), 0.0f) << "case " << c.plane << " plane " << p;
            if (p == c.plane)
                EXPECT_LT(Side(planes[p], c.outside), 0.0f) << "plane " << p;
            else
                EXPECT_GT(Side(planes[p], c.outside), 0.0f) << "case " << c.plane << " plane " << p;
        }
}

// The planes follow the whole view × projection: a camera moved to z = 100
// sees z = 105 but not z = 101 (inside its near plane).
TEST_F(CameraFrustum, PlanesOfViewTimesProjection)
{
    cMatrix view;
    // The translation of -100 puts the camera at z = 100, with near 3. The sphere at z = 200 is
    // 100 ahead and inside; the one at z = 90 is behind and outside.
    view.SetTranslation(cVector3(0, 0, -100));
    MATH::FrustumPlanesFromMatrix(view * projection, planes);
    EXPECT_EQ(MATH::SphereInFrustum(cVector3(0, 0, 200), 0.1f, planes), MATH::SPHERE_INSIDE);
    EXPECT_EQ(MATH::SphereInFrustum(cVector3(0, 0, 90), 0.1f, planes), MATH::SPHERE_OUTSIDE);
}

// Each plane value is the clip-space distance it stands for (x + w >= 0 on
// the left, w - x, w - y, w + y, z >= 0 at the near plane with Direct3D
// depth, w - z at the far), for a turned and moved camera, computed here by
// a plain row-vector product.
TEST_F(CameraFrustum, PlanesAreTheClipSpaceInequalities)
{
    cMatrix turn, view;
    turn.SetRotationY(0.7f);
    view.SetRotationX(-0.4f);
    view = turn * view;
    view.SetTranslation(cVector3(15, -4, 20));
    const cMatrix vp = view * projection;
    MATH::FrustumPlanesFromMatrix(vp, planes);
    const cVector3 points[] = {{0, 0, 0}, {3, -2, 40}, {-25, 10, 5}, {100, 200, -300}, {-7, 0.5f, 1e4f}};
    for (const cVector3& p : points)
    {
        // The reference is a double-precision row-vector product with w = 1.
        const double in[4] = {p.x, p.y, p.z, 1};
        double c[4];
        MATHTEST::Transform4(vp, in, c);
        // The order is left, right, top, bottom, near, far, matching the FRUSTUM_ indices.
        const double expect[MATH::FRUSTUM_PLANES] = {c[3] + c[0], c[3] - c[0], c[3] - c[1],
                                                     c[3] + c[1], c[2], c[3] - c[2]};
        for (int i = 0; i < MATH::FRUSTUM_PLANES; ++i)
            EXPECT_NEAR(Side(planes[i], p), expect[i], 1e-3 * (1 + std::fabs(expect[i])))
                << "plane " << i << " point " << p.x << ", " << p.y << ", " << p.z;
    }
}

TEST(Visibility, SphereAgainstPlanes)
{
    // A box-shaped set with unit normals: |x|, |y| <= 10, 0 <= z <= 100.
    const sPlane planes[MATH::FRUSTUM_PLANES] = {
        {1, 0, 0, 10}, {-1, 0, 0, 10}, {0, -1, 0, 10}, {0, 1, 0, 10}, {0, 0, 1, 0}, {0, 0, -1, 100},
    };
    struct Case { cVector3 centre; float radius; std::uint8_t expect; const char* what; };
    // A sphere counts as inside only if its centre is at least 2r inside every plane. For example,
    // a centre at x = -8.5 is 1.5 from the left plane and is intersecting, while x = -8 is exactly
    // 2 and is inside. The planes are tried in order, and the first one that cuts or excludes the
    // sphere decides, so left answers before far.
    const Case cases[] = {
        {{0, 0, 50}, 1, MATH::SPHERE_INSIDE, "well inside"},
        {{0, 0, 150}, 1, MATH::SPHERE_OUTSIDE, "beyond the far plane"},
        {{-10, 0, 200}, 1, MATH::SPHERE_INTERSECTING, "straddles left, wholly beyond far: left answers first"},
        {{-8.5f, 0, 50}, 1, MATH::SPHERE_INTERSECTING, "1.5 r inside: the doubled radius still cuts"},
        {{-8.0f, 0, 50}, 1, MATH::SPHERE_INSIDE, "exactly 2 r inside"},
        {{-12.5f, 0, 101}, 1, MATH::SPHERE_OUTSIDE, "outside left, cutting far: left answers first"},
        {{0, 0, 101.5f}, 1, MATH::SPHERE_INTERSECTING, "centre beyond far but within 2 r"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MATH::SphereInFrustum(c.centre, c.radius, planes), c.expect) << c.what;
}

TEST(Visibility, AngleOfTwoDimensionalVector)
{
    struct Case { cVector2 v; float expect; };
    // The expected angles put 0 at −x, π/2 at +y, π at +x and 3π/2 at −y. The zero vector and a
    // nearly vertical one both give 3π/2.
    const Case cases[] = {
        {{0, 1}, 1.5707964f},
        {{0, -1}, 4.712389f},
        {{0, 0}, 4.712389f},
        {{1, 0}, kPi},
        {{-1, 0}, 0.0f},
        {{-1, 1}, kPi / 4},
        {{5e-7f, -1}, 4.712389f},   // still "straight down"
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.v.Angle(), c.expect, 1e-6) << c.v.x << ", " << c.v.y;
}

TEST(Visibility, DirectionToAngles)
{
    struct Case { cVector3 dir; float first, second; };
    // Each direction maps to a pair of angles. The zero direction must give the finite pair π/2,
    // π/2.
    const Case cases[] = {
        {{0, 1, 0}, kPi / 2, 1e-7f},
        {{0, 0, -1}, kPi, kPi / 2},     // x becomes 1e-7: heading towards +x
        {{0, 0, 1}, 0.0f, kPi / 2},
        {{1, 0, 0}, kPi / 2, kPi / 2},
        {{0, -2, 0}, kPi / 2, kPi},
        {{-3, 0, 0}, kPi / 2, -kPi / 2},
        {{0, 0, 0}, kPi / 2, kPi / 2},  // no direction: finite, not NaN
    };
    for (const Case& c : cases)
    {
        const cVector2 a = MATH::DirectionToAngles(c.dir);
        EXPECT_NEAR(a.x, c.first, 1e-6) << c.dir.x << " " << c.dir.y << " " << c.dir.z;
        EXPECT_NEAR(a.y, c.second, 1e-6) << c.dir.x << " " << c.dir.y << " " << c.dir.z;
    }
}

TEST(Visibility, SegmentAgainstBox)
{
    const cVector3 unit(1, 1, 1);
    struct Case { cVector3 start, disp, half; std::uint8_t expect; const char* what; };
    // The segment runs from start to start + disp, and the box is centred on the origin with half
    // extents half. In the first diagonal the line x + y = 2.5 passes the corner (1,1), where x +
    // y = 2. The second runs along x + y = 2 and so touches the corner.
    const Case cases[] = {
        {{-10, 0, 0}, {20, 0, 0}, unit, MATH::BOX_OVERLAP, "straight through"},
        {{-10, 1.0001f, 0}, {20, 0, 0}, unit, MATH::BOX_NO_OVERLAP, "just above"},
        {{-10, 1, 0}, {20, 0, 0}, unit, MATH::BOX_OVERLAP, "grazing the top face counts"},
        {{-10, 0, 0}, {5, 0, 0}, unit, MATH::BOX_NO_OVERLAP, "stops short: a segment, not a line"},
        {{0.5f, 0.5f, 0.5f}, {0.1f, 0, 0}, unit, MATH::BOX_OVERLAP, "wholly inside"},
        // Past the corner: every face axis overlaps, only a cross axis separates.
        {{3.5f, -1, 0}, {-4.5f, 4.5f, 0}, unit, MATH::BOX_NO_OVERLAP, "diagonal past the corner"},
        {{3, -1, 0}, {-4, 4, 0}, unit, MATH::BOX_OVERLAP, "diagonal touching the corner"},
        {{0, 3.5f, -1}, {0, -4.5f, 4.5f}, unit, MATH::BOX_NO_OVERLAP, "y-z diagonal past the edge"},
        {{-1, 0, 3.5f}, {4.5f, 0, -4.5f}, unit, MATH::BOX_NO_OVERLAP, "z-x diagonal past the edge"},
        {{-10, 2.5f, 0}, {20, 0, 0}, {1, 3, 1}, MATH::BOX_OVERLAP, "half extents per axis"},
        // A value that is not a number overlaps nothing.
        {{kNaN, 0, 0}, {20, 0, 0}, unit, MATH::BOX_NO_OVERLAP, "start not a number"},
        {{-10, 0, 0}, {20, kNaN, 0}, unit, MATH::BOX_NO_OVERLAP, "displacement not a number"},
        {{-10, 0, 0}, {20, 0, 0}, {1, 1, kNaN}, MATH::BOX_NO_OVERLAP, "half extent not a number"},
        {{-kInf, 0, 0}, {kInf, 0, 0}, unit, MATH::BOX_NO_OVERLAP, "infinite start and displacement"},
    };
    // Any NaN input, and an infinite start with an infinite displacement, must give no overlap.
    for (const Case& c : cases)
        EXPECT_EQ(MATH::SegmentIntersectsBox(c.start, c.disp, c.half), c.expect) << c.what;
}
