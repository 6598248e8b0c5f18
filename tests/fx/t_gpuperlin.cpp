// Perlin noise on the graphics card: the lookup tables, the octave count,
// and the rendered noise against the reference algorithm on the processor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <boost/scoped_ptr.hpp>

#include "Client/graphics/g_basicmodel.h"
#include "Client/graphics/g_gpuperlin.h"
#include "Client/graphics/g_rendertargettexture.h"
#include "Client/graphics/g_shader.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_textureobject.h"
#include "Client/graphics/g_vertexformats.h"
#include "t_fxapp.h"

using namespace GRAPHICS;

namespace {

// The reference improved noise, from the same tables.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }
float Grad(int hash, float x, float y, float z)
{
    const signed char* g = cGpuPerlin::Gradient(hash);
    return g[0] * x + g[1] * y + g[2] * z;
}
float Noise(float x, float y, float z)
{
    const int X = int(std::floor(x)) & 255, Y = int(std::floor(y)) & 255, Z = int(std::floor(z)) & 255;
    x -= std::floor(x);
    y -= std::floor(y);
    z -= std::floor(z);
    const float u = Fade(x), v = Fade(y), w = Fade(z);
    auto P = cGpuPerlin::Perm;
    const int A = P(X) + Y, AA = P(A) + Z, AB = P(A + 1) + Z;
    const int B = P(X + 1) + Y, BA = P(B) + Z, BB = P(B + 1) + Z;
    return Lerp(w,
                Lerp(v, Lerp(u, Grad(P(AA), x, y, z), Grad(P(BA), x - 1, y, z)),
                     Lerp(u, Grad(P(AB), x, y - 1, z), Grad(P(BB), x - 1, y - 1, z))),
                Lerp(v, Lerp(u, Grad(P(AA + 1), x, y, z - 1), Grad(P(BA + 1), x - 1, y, z - 1)),
                     Lerp(u, Grad(P(AB + 1), x, y - 1, z - 1), Grad(P(BB + 1), x - 1, y - 1, z - 1))));
}

// A flat mesh over the whole target: texture coordinate (u, v) at position
// (u, v, 0.3) x kSpan.
const float kSpan = 4.0f;

struct NoiseFixture : ::testing::Test
{
    NoiseFixture()
    {
        if (!app.ok())
            return;
        perlin.reset(new cGpuPerlin());
        mesh = app.resource().vertexbuffers_->AddObject(false, VERTEX_NT, 6);
        struct sVertex { float x, y, z, nx, ny, nz, u, v; };
        const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        sVertex* v = reinterpret_cast<sVertex*>(mesh->GetVertexData());
        for (int i = 0; i < 6; ++i)
            v[i] = {corners[i][0] * kSpan, corners[i][1] * kSpan, 0.3f * kSpan, 0, 0, 1, corners[i][0], corners[i][1]};
    }

    cTextureObject* Render(const MATH::cMatrix& position, UINT side, float f0, UINT octaves, float p = 0.6f)
    {
        auto draw = [this](cShader* shader) {
            mesh->SetStreamSource(0);
            mesh->SetVertexDeclaration();
            shader->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
        };
        return perlin->RenderNoiseTexture(draw, position, side, side, f0, octaves, p);
    }

    FXTEST::cFxApp app;
    boost::scoped_ptr<cGpuPerlin> perlin;
    boost::shared_ptr<cStandardVBObject> mesh;
};

MATH::cMatrix Seed(float x, float y, float z)
{
    MATH::cMatrix m;
    m.SetTranslation(MATH::cVector3(x, y, z));
    return m;
}

} // namespace

TEST(PerlinTables, PermutationAndGradients)
{
    std::set<int> seen;
    for (int i = 0; i < 256; ++i)
        seen.insert(cGpuPerlin::Perm(i));
    EXPECT_EQ(seen.size(), 256u);
    EXPECT_EQ(cGpuPerlin::Perm(0), 151);
    EXPECT_EQ(cGpuPerlin::Perm(5), 15);
    EXPECT_EQ(cGpuPerlin::Perm(511), cGpuPerlin::Perm(255));
    EXPECT_EQ(cGpuPerlin::Perm(-1), cGpuPerlin::Perm(255));   // wrapped, not read before the table
    const signed char* g = cGpuPerlin::Gradient(151);
    EXPECT_EQ(g[0], -1);
    EXPECT_EQ(g[1], 0);
    EXPECT_EQ(g[2], -1);
}

TEST(PerlinTables, OctaveCount)
{
    struct Row { UINT side; float f0; UINT n; UINT drawn; };
    const Row rows[] = {{512, 2.0f, 7, 7}, {64, 2.0f, 7, 6}, {64, 2.0f, 0, 0}, {256, 5.0f, 3, 3}, {4, 2.0f, 7, 2}, {3, 2.0f, 7, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.side);
        float sum = -1.0f;
        EXPECT_EQ(cGpuPerlin::CountOctaves(r.side, r.side, r.f0, r.n, 0.6f, &sum), r.drawn);
        float expected = 0.0f;
        for (UINT i = 0; i < r.drawn; ++i)
            expected += std::pow(0.6f, float(i));
        EXPECT_NEAR(sum, expected, 1e-5f);
    }
}

TEST_F(NoiseFixture, LookupTexturesHoldTheTables)
{
    ASSERT_TRUE(app.ok());
    const std::vector<uint8_t> hashes = FXTEST::ReadTarget(*perlin->permTexture2d_);
    auto P = cGpuPerlin::Perm;
    // Texel (0, 0): blue BA, green AB, red AA, alpha BB.
    EXPECT_EQ(hashes[0], P(160));
    EXPECT_EQ(hashes[1], P(152));
    EXPECT_EQ(hashes[2], P(151));
    EXPECT_EQ(hashes[3], P(161));
    // Texel (3, 200).
    const uint8_t* t = &hashes[4 * (200 * 256 + 3)];
    EXPECT_EQ(t[2], P(P(3) + 200));
    EXPECT_EQ(t[0], P(P(4) + 200));
    const std::vector<uint8_t> grads = FXTEST::ReadTarget(*perlin->permGradTexture_);
    EXPECT_EQ(int8_t(grads[0]), -127);
    EXPECT_EQ(int8_t(grads[1]), 0);
    EXPECT_EQ(int8_t(grads[2]), -127);
    EXPECT_EQ(int8_t(grads[3]), 0);
}

// One and two octaves against the reference noise at the texel centres.
TEST_F(NoiseFixture, MatchesTheReferenceNoise)
{
    ASSERT_TRUE(app.ok());
    const UINT side = 32;
    for (UINT octaves : {1u, 2u}) {
        SCOPED_TRACE(octaves);
        const float f0 = 1.3f, tx = 17.0f, ty = 3.5f, tz = 101.25f;
        boost::scoped_ptr<cTextureObject> noise(Render(Seed(tx, ty, tz), side, f0, octaves));
        const std::vector<uint8_t> texels = FXTEST::ReadTarget(*noise);
        const float sum = octaves == 1 ? 1.0f : 1.6f;
        int worst = 0;
        for (UINT y = 0; y < side; y += 3) {
            for (UINT x = 0; x < side; x += 3) {
                const float u = (x + 0.5f) / side, v = (y + 0.5f) / side;
                float expected = 0.0f, a = 1.0f / sum, f = f0;
                for (UINT i = 0; i < octaves; ++i, a *= 0.6f, f *= 2.0f)
                    expected += a * (Noise((u * kSpan + tx) * f, (v * kSpan + ty) * f, (0.3f * kSpan + tz) * f) * 0.5f + 0.5f);
                const uint8_t* t = &texels[4 * (y * side + x)];
                EXPECT_EQ(t[0], t[2]);
                worst = std::max(worst, std::abs(int(t[0]) - int(std::lround(expected * 255.0f))));
            }
        }
        EXPECT_LE(worst, 3);
    }
}

// The same seed gives the same bytes; another seed other bytes; the values
// spread over the range; no octaves leave the cleared target.
TEST_F(NoiseFixture, DeterministicVariedAndEmptyWithoutOctaves)
{
    ASSERT_TRUE(app.ok());
    boost::scoped_ptr<cTextureObject> a(Render(Seed(171, 205, 239), 64, 2.0f, 7));
    boost::scoped_ptr<cTextureObject> b(Render(Seed(171, 205, 239), 64, 2.0f, 7));
    boost::scoped_ptr<cTextureObject> c(Render(Seed(172, 205, 239), 64, 2.0f, 7));
    const std::vector<uint8_t> ta = FXTEST::ReadTarget(*a);
    EXPECT_EQ(ta, FXTEST::ReadTarget(*b));
    EXPECT_NE(ta, FXTEST::ReadTarget(*c));
    int lo = 255, hi = 0;
    for (size_t i = 0; i < ta.size(); i += 4) {
        lo = std::min<int>(lo, ta[i]);
        hi = std::max<int>(hi, ta[i]);
    }
    EXPECT_LT(lo, 110);
    EXPECT_GT(hi, 145);

    for (float f0 : {2.0f, 0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(f0);
        boost::scoped_ptr<cTextureObject> none(Render(Seed(0, 0, 0), 16, f0, f0 == 2.0f ? 0u : 0xFFFFFFFFu));
        const std::vector<uint8_t> t = FXTEST::ReadTarget(*none);
        EXPECT_EQ(t, std::vector<uint8_t>(t.size(), 0));
    }
    EXPECT_NE(app.Log().find("Noise start frequency is not above 0"), std::string::npos);

    // A model that is missing draws nothing either.
    boost::scoped_ptr<cTextureObject> nomodel(
        perlin->RenderNoiseTexture(boost::shared_ptr<cBasicModel>(), Seed(0, 0, 0), 16, 16, 2.0f, 3, 0.6f));
    const std::vector<uint8_t> t = FXTEST::ReadTarget(*nomodel);
    EXPECT_EQ(t, std::vector<uint8_t>(t.size(), 0));
}
