// The planet's face mesh, the face turns and the seed offset, and the spin:
// all without a device.
#include <gtest/gtest.h>

#include <cmath>

#include "Client/graphics/g_basicmodel.h"
#include "Client/graphics/g_vertexformats.h"
#include "t_planetapp.h"

using PLANETTEST::cMeshPlanet;

namespace {

const float kPi = 3.14159265358979f;

MATH::cVector3 Position(const GRAPHICS::cModelBase& m, DWORD i)
{
    const GRAPHICS::cVertex_NBT* v = reinterpret_cast<const GRAPHICS::cVertex_NBT*>(m.vertices_.get());
    return MATH::cVector3(v[i].x, v[i].y, v[i].z);
}

MATH::cVector3 Turned(const MATH::cVector3& p, const MATH::cMatrix& m)
{
    return MATH::cVector3(p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0), p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1),
                          p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2));
}

void ExpectNear(const MATH::cVector3& a, const MATH::cVector3& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST(PlanetMesh, SizesBoundsAndMaterialByGrid)
{
    struct sCase { DWORD grid; DWORD vertices; DWORD triangles; };
    for (const sCase& c : {sCase{40, 1681, 3200}, sCase{10, 121, 200}, sCase{1, 4, 2}, sCase{255, 65536, 130050}}) {
        SCOPED_TRACE(c.grid);
        cMeshPlanet planet(0, c.grid);
        planet.BuildFaceMesh();
        ASSERT_TRUE(planet.facemesh_);
        const GRAPHICS::cBasicModel& m = *planet.facemesh_;
        EXPECT_EQ(m.vertexcount_, c.vertices);
        EXPECT_EQ(m.trianglecount_, c.triangles);
        EXPECT_EQ(m.flags_, 0u);   // 16-bit indices
        EXPECT_EQ(m.vertexformat_, DWORD(GRAPHICS::VERTEX_NBT));
        EXPECT_EQ(m.vertexstride_, 56u);
        ASSERT_EQ(m.rangecount_, 1u);
        EXPECT_EQ(m.ranges_[0].facecount, c.triangles);
        EXPECT_EQ(m.ranges_[0].vertexcount, c.vertices);
        // Every index reaches a vertex, even where the largest grid fills
        // the 16-bit range.
        DWORD highest = 0;
        for (DWORD k = 0; k < 3 * m.trianglecount_; ++k)
            highest = std::max(highest, m.Index(k));
        EXPECT_EQ(highest, c.vertices - 1);
        // On the unit sphere, one face's cap in front of the origin; with an
        // even grid the edge midpoints reach furthest out.
        EXPECT_NEAR(m.radius_, 1.0f, 1e-5f);
        if (c.grid % 2 == 0) {
            const float edge = 1.0f / std::sqrt(1.0f + 0.999f * 0.999f);
            ExpectNear(m.centre_, MATH::cVector3(0.0f, 0.0f, 0.5f));
            ExpectNear(m.halfsize_, MATH::cVector3(edge, edge, 0.5f));
        }
    }

    cMeshPlanet planet(0, 10);
    planet.BuildFaceMesh();
    ASSERT_EQ(planet.facemesh_->materials_.size(), 1u);
    ASSERT_EQ(planet.facemesh_->materials_[0].descs_.size(), 1u);
    const GRAPHICS::cShaderDesc& d = planet.facemesh_->materials_[0].descs_[0];
    EXPECT_EQ(d.shader_, 7u);
    EXPECT_EQ(d.technique_, "PlanetShader");
    EXPECT_TRUE(d.textureprams_.empty());
    ASSERT_EQ(d.prams_.size(), 4u);
    const char* names[] = {"Planetsize", "Specular_Power", "Diffuse_Material", "Specular_Material"};
    const float first[] = {1.5f, 30.0f, 1.0f, 0.8f};
    const DWORD types[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.prams_[i].name_, names[i]);
        EXPECT_EQ(d.prams_[i].type_, types[i]);
        EXPECT_FLOAT_EQ(d.prams_[i].value_[0], first[i]);
    }
}

TEST(PlanetMesh, VerticesTextureCoordinatesAndWinding)
{
    cMeshPlanet planet(0, 10);
    planet.BuildFaceMesh();
    const GRAPHICS::cBasicModel& m = *planet.facemesh_;
    const GRAPHICS::cVertex_NBT* v = reinterpret_cast<const GRAPHICS::cVertex_NBT*>(m.vertices_.get());

    MATH::cVector3 corner(1.0f, 1.0f, 0.999f);
    corner.Normalize();
    ExpectNear(Position(m, 0), corner);
    EXPECT_FLOAT_EQ(v[0].tu, 1.0f);
    EXPECT_FLOAT_EQ(v[0].tv, 1.0f);
    ExpectNear(MATH::cVector3(v[0].nx, v[0].ny, v[0].nz), corner);   // normal = position
    // The centre of an even grid, and the last vertex.
    ExpectNear(Position(m, 5 * 11 + 5), MATH::cVector3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(v[120].tu, 0.0f);
    EXPECT_FLOAT_EQ(v[120].tv, 0.0f);
    // The tangent follows u, which grows towards +x; the binormal v, towards +y.
    EXPECT_GT(v[60].tx, 0.99f);
    EXPECT_GT(v[60].by, 0.99f);

    // Cell (0, 0): a = 0, b = 11; then the next cell of the row.
    const DWORD expected[] = {0, 1, 12, 11, 0, 12, 1, 2, 13};
    for (DWORD k = 0; k < 9; ++k)
        EXPECT_EQ(m.Index(k), expected[k]) << k;
    // Cells in row order: the last triangle is (b, a, b + 1) of cell (9, 9).
    EXPECT_EQ(m.Index(3 * 199), 119u);
    EXPECT_EQ(m.Index(3 * 199 + 1), 108u);
    EXPECT_EQ(m.Index(3 * 199 + 2), 120u);
}

TEST(PlanetFaces, TurnsCoverTheSixDirectionsAndSeedBytesOffsetTheNoise)
{
    const MATH::cVector3 centre(0.0f, 0.0f, 1.0f);
    const MATH::cVector3 expected[6] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (UINT f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        ExpectNear(Turned(centre, OBJECTS::cPlanet::FaceRotation(f)), expected[f]);
    }
    // Face 1 is face 0 turned a quarter turn about Y.
    MATH::cMatrix quarter;
    quarter.SetRotationY(kPi / 2.0f);
    const MATH::cMatrix one = OBJECTS::cPlanet::FaceRotation(1);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(one.m[i], quarter.m[i], 1e-6f);
    // Past the last face: no turn rather than an undefined one.
    const MATH::cMatrix none = OBJECTS::cPlanet::FaceRotation(6);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(none.m[i], MATH::cMatrix().m[i]);

    // 11 259 375 = 0xABCDEF: the low byte first.
    const MATH::cMatrix t = OBJECTS::cPlanet::SeedOffset(11259375u);
    ExpectNear(t.GetTranslation(), MATH::cVector3(239.0f, 205.0f, 171.0f), 0.0f);
    EXPECT_EQ(t(0, 0), 1.0f);
    ExpectNear(OBJECTS::cPlanet::SeedOffset(0xFF000000u).GetTranslation(), MATH::cVector3(), 0.0f);
}

TEST(PlanetMotion, UpdateAlwaysSpinsAtATenthOfARadianAboutX)
{
    cMeshPlanet planet(0, 10);
    const MATH::cMatrix before = planet.WorldMatrix();
    planet.movement_.angularvelocity_ = MATH::cVector3(-4.0f, 2.0f, 3.0f);
    planet.Update(0.5f);
    EXPECT_FLOAT_EQ(planet.movement_.angularvelocity_.x, 0.1f);
    bool turned = false;
    for (int i = 0; i < 12; ++i)
        turned = turned || std::fabs(planet.WorldMatrix().m[i] - before.m[i]) > 1e-4f;
    EXPECT_TRUE(turned);
    // Drawn through its own movement: a stand-in without a mesh draws nothing
    // and survives it.
    planet.Render();
    planet.Draw(nullptr, 1.0f);
}
