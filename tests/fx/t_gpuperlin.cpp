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

// The reference improved noise, with its own tables: the published
// permutation, and the gradient picked from the hash's low four bits.
const int kReferencePermutation[256] = {
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142, 8, 99, 37,
    240, 21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32, 57, 177,
    33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166, 77, 146,
    158, 231, 83, 111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, 65, 25,
    63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100,
    109, 198, 173, 186, 3, 64, 52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206,
    59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221, 153,
    101, 155, 167, 43, 172, 9, 129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218, 246,
    97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107, 49, 192,
    214, 31, 181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93, 222, 114,
    67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180};
// Masks the index with 255, so sums up to 511 and negative indexes both land in the table; P(256)
// reads the same entry as P(0).
int P(int i) { return kReferencePermutation[i & 255]; }
float Grad(int hash, float x, float y, float z)
{
    // The low four bits pick the gradient: u is x below 8 and y otherwise, v is y below 4, x for
    // 12 and 14 and z otherwise, and bits 0 and 1 negate u and v. For hash 7, u = x and v = z,
    // both negated, so the gradient is (-1, 0, -1).
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}
// Gives 6t^5 - 15t^4 + 10t^3, which is 0 at t = 0 and 1 at t = 1 with flat slopes at both ends. At
// t = 0.5 it is 0.125 * (0.5 * -12 + 10) = 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }
float Noise(float x, float y, float z)
{
    // The floor comes before the cast so negative inputs round down: x = -0.25 gives cell 255 and
    // fraction 0.75.
    const int X = int(std::floor(x)) & 255, Y = int(std::floor(y)) & 255, Z = int(std::floor(z)) & 255;
    x -= std::floor(x);
    y -= std::floor(y);
    z -= std::floor(z);
    const float u = Fade(x), v = Fade(y), w = Fade(z);
    // These hash the cell's X and then add Y and Z. The sums can reach 511, which P wraps. The +1
    // and B terms address the neighbouring corners along y, z and x.
    const int A = P(X) + Y, AA = P(A) + Z, AB = P(A + 1) + Z;
    const int B = P(X + 1) + Y, BA = P(B) + Z, BB = P(B + 1) + Z;
    // Blends the eight corner gradients, each dotted with the offset from its corner: first along
    // x with u, then along y with v, then along z with w.
    return Lerp(w,
                Lerp(v, Lerp(u, Grad(P(AA), x, y, z), Grad(P(BA), x - 1, y, z)),
                     Lerp(u, Grad(P(AB), x, y - 1, z), Grad(P(BB), x - 1, y - 1, z))),
                Lerp(v, Lerp(u, Grad(P(AA + 1), x, y, z - 1), Grad(P(BA + 1), x - 1, y, z - 1)),
                     Lerp(u, Grad(P(AB + 1), x, y - 1, z - 1), Grad(P(BB + 1), x - 1, y - 1, z - 1))));
}

// A flat mesh over the whole target: texture coordinate (u, v) at position
// (u, v, 0.3) x kSpan.
const float kSpan = 4.0f;

// When the application fails to start, perlin and mesh stay empty. Every test asserts app.ok()
// before it touches them.
struct NoiseFixture : ::testing::Test
{
    NoiseFixture()
    {
        if (!app.ok())
            return;
        perlin.reset(new cGpuPerlin());
        // Six vertices make two triangles over the unit square. The writes below assume VERTEX_NT
        // is eight floats: position, normal, then texture coordinate.
        mesh = app.resource().vertexbuffers_->AddObject(false, VERTEX_NT, 6);
        struct sVertex { float x, y, z, nx, ny, nz, u, v; };
        const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        sVertex* v = reinterpret_cast<sVertex*>(mesh->GetVertexData());
        for (int i = 0; i < 6; ++i)
            v[i] = {corners[i][0] * kSpan, corners[i][1] * kSpan, 0.3f * kSpan, 0, 0, 1, corners[i][0], corners[i][1]};
    }

    // The lambda binds the fixture's mesh, and RenderNoiseTexture supplies the shader to draw it
    // with. Each test holds the returned texture in a scoped_ptr and frees it.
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

// Only a translation, so each texel samples the noise at its mesh position shifted by (x, y, z).
MATH::cMatrix Seed(float x, float y, float z)
{
    MATH::cMatrix m;
    m.SetTranslation(MATH::cVector3(x, y, z));
    return m;
}

} // namespace

TEST(PerlinTables, PermutationAndGradients)
{
    // Every index from 0 to 511 must match the reference modulo 256, so hashed sums up to 511 read
    // valid entries.
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(cGpuPerlin::Perm(i), kReferencePermutation[i % 256]) << i;
    EXPECT_EQ(cGpuPerlin::Perm(-1), cGpuPerlin::Perm(255));   // wrapped, not read before the table
    // The twelve edge midpoints in the reference order, then four again.
    const int gradients[16][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1},
                                  {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1},
                                  {1, 1, 0}, {0, -1, 1}, {-1, 1, 0}, {0, -1, -1}};
    // The reference Grad is called with weights 1 or 10, 100 and 1000 on the three axes. A swapped
    // or negated table component therefore changes the result.
    for (int g = 0; g < 16; ++g) {
        SCOPED_TRACE(g);
        const signed char* v = cGpuPerlin::Gradient(g);
        EXPECT_EQ(v[0], gradients[g][0]);
        EXPECT_EQ(v[1], gradients[g][1]);
        EXPECT_EQ(v[2], gradients[g][2]);
        // The table agrees with the reference's bit-picked gradient.
        for (float x : {1.0f, 10.0f})
            EXPECT_EQ(Grad(g, x, 100.0f, 1000.0f), v[0] * x + v[1] * 100.0f + v[2] * 1000.0f);
    }
    // Gradient indexes wrap modulo 16, and 151 mod 16 is 7.
    EXPECT_EQ(cGpuPerlin::Gradient(151), cGpuPerlin::Gradient(7));
}

TEST(PerlinTables, OctaveCount)
{
    struct Row { UINT side; float f0; UINT n; UINT drawn; };
    // Each row gives side, start frequency, octaves requested and octaves expected. With f0 = 2,
    // side 512 keeps all 7, side 64 keeps 6, side 4 keeps 2 and side 3 keeps 1. Requesting 0
    // yields 0.
    const Row rows[] = {{512, 2.0f, 7, 7}, {64, 2.0f, 7, 6}, {64, 2.0f, 0, 0}, {256, 5.0f, 3, 3}, {4, 2.0f, 7, 2}, {3, 2.0f, 7, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.side);
        // Starting at -1 shows that CountOctaves wrote the sum, even when no octave is drawn.
        float sum = -1.0f;
        EXPECT_EQ(cGpuPerlin::CountOctaves(r.side, r.side, r.f0, r.n, 0.6f, &sum), r.drawn);
        float expected = 0.0f;
        // The amplitudes form a geometric series in 0.6. Two octaves give 1 + 0.6 = 1.6, the same
        // normaliser the rendering test uses.
        for (UINT i = 0; i < r.drawn; ++i)
            expected += std::pow(0.6f, float(i));
        EXPECT_NEAR(sum, expected, 1e-5f);
    }
}

TEST_F(NoiseFixture, LookupTexturesHoldTheTables)
{
    ASSERT_TRUE(app.ok());
    // Four bytes per texel over a 256 x 256 grid.
    const std::vector<uint8_t> hashes = FXTEST::ReadTarget(*perlin->permTexture2d_);
    ASSERT_EQ(hashes.size(), 4u * 256 * 256);
    // Texel (0, 0): A = 151, B = Perm(1) = 160.
    EXPECT_EQ(hashes[2], P(151));
    EXPECT_EQ(hashes[1], P(152));
    EXPECT_EQ(hashes[0], P(160));
    EXPECT_EQ(hashes[3], P(161));
    // Every texel (X, Y): bytes BA, AB, AA, BB.
    int wrong = 0;
    // Mismatches are counted instead of asserted, so a wrong table produces one failure instead of
    // 65536.
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int A = P(x) + y, B = P(x + 1) + y;
            const uint8_t* t = &hashes[4 * (y * 256 + x)];
            wrong += t[0] != P(B) || t[1] != P(A + 1) || t[2] != P(A) || t[3] != P(B + 1);
        }
    }
    EXPECT_EQ(wrong, 0);
    // Gradient texel i: gradient Perm(i) mod 16 times 127, as U, V, W, 0.
    const std::vector<uint8_t> grads = FXTEST::ReadTarget(*perlin->permGradTexture_);
    ASSERT_EQ(grads.size(), 4u * 256);
    EXPECT_EQ(int8_t(grads[0]), -127);   // gradient 151 mod 16 = 7: (-1, 0, -1)
    EXPECT_EQ(int8_t(grads[1]), 0);
    EXPECT_EQ(int8_t(grads[2]), -127);
    EXPECT_EQ(int8_t(grads[3]), 0);
    // Setting one axis to 127 and the others to 0 makes Grad return that gradient component times
    // 127. For hash 7 the x component is -127.
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        const int h = P(i);
        EXPECT_EQ(int8_t(grads[4 * i + 0]), int(Grad(h, 127.0f, 0.0f, 0.0f)));
        EXPECT_EQ(int8_t(grads[4 * i + 1]), int(Grad(h, 0.0f, 127.0f, 0.0f)));
        EXPECT_EQ(int8_t(grads[4 * i + 2]), int(Grad(h, 0.0f, 0.0f, 127.0f)));
        EXPECT_EQ(int8_t(grads[4 * i + 3]), 0);
    }
}

// One and two octaves against the reference noise at the texel centres.
TEST_F(NoiseFixture, MatchesTheReferenceNoise)
{
    ASSERT_TRUE(app.ok());
    const UINT side = 32;
    for (UINT octaves : {1u, 2u}) {
        SCOPED_TRACE(octaves);
        const float f0 = 1.3f, tx = 17.0f, ty = 3.5f, tz = 101.25f;
        // The seed translation (tx, ty, tz) reappears in the expected sample positions below.
        boost::scoped_ptr<cTextureObject> noise(Render(Seed(tx, ty, tz), side, f0, octaves));
        const std::vector<uint8_t> texels = FXTEST::ReadTarget(*noise);
        // Dividing by the sum of the amplitudes, 1 or 1 + 0.6, keeps the weighted octave mix
        // within 0..1.
        const float sum = octaves == 1 ? 1.0f : 1.6f;
        int worst = 0;
        // Only every third texel in each direction is checked.
        for (UINT y = 0; y < side; y += 3) {
            for (UINT x = 0; x < side; x += 3) {
                // Samples are taken at texel centres: x = 0 with side 32 gives u = 0.5 / 32 =
                // 0.015625.
                const float u = (x + 0.5f) / side, v = (y + 0.5f) / side;
                float expected = 0.0f, a = 1.0f / sum, f = f0;
                for (UINT i = 0; i < octaves; ++i, a *= 0.6f, f *= 2.0f)
                    expected += a * (Noise((u * kSpan + tx) * f, (v * kSpan + ty) * f, (0.3f * kSpan + tz) * f) * 0.5f + 0.5f);
                const uint8_t* t = &texels[4 * (y * side + x)];
                // The first and third bytes of each texel must hold the same value.
                EXPECT_EQ(t[0], t[2]);
                // Compares to the reference rounded to a byte; at most 3 steps of difference are
                // allowed.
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
    // Only the first byte of each texel is scanned.
    int lo = 255, hi = 0;
    for (size_t i = 0; i < ta.size(); i += 4) {
        lo = std::min<int>(lo, ta[i]);
        hi = std::max<int>(hi, ta[i]);
    }
    // The values must reach below 110 and above 145 on either side of the midpoint 127.5, so a
    // flat or barely varying texture fails.
    EXPECT_LT(lo, 110);
    EXPECT_GT(hi, 145);

    // Frequency 2 asks for no octaves. Zero, negative and NaN start frequencies ask for the
    // largest count. All four must leave the target zeroed.
    for (float f0 : {2.0f, 0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(f0);
        boost::scoped_ptr<cTextureObject> none(Render(Seed(0, 0, 0), 16, f0, f0 == 2.0f ? 0u : 0xFFFFFFFFu));
        const std::vector<uint8_t> t = FXTEST::ReadTarget(*none);
        EXPECT_EQ(t, std::vector<uint8_t>(t.size(), 0));
    }
    // The zero, negative and NaN frequencies must put this message in the log.
    EXPECT_NE(app.Log().find("Noise start frequency is not above 0"), std::string::npos);

    // A model that is missing draws nothing either.
    boost::scoped_ptr<cTextureObject> nomodel(
        perlin->RenderNoiseTexture(boost::shared_ptr<cBasicModel>(), Seed(0, 0, 0), 16, 16, 2.0f, 3, 0.6f));
    const std::vector<uint8_t> t = FXTEST::ReadTarget(*nomodel);
    EXPECT_EQ(t, std::vector<uint8_t>(t.size(), 0));
}
