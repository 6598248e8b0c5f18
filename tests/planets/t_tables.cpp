// The planet's colour tables and latitude maps, built on the processor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "t_planetapp.h"

using PLANETTEST::cMeshPlanet;

namespace {

const int kSide = 256;

struct sTables
{
    explicit sTables(DWORD kind) : colour(kSide * kSide), bump(kSide * kSide), alpha(kSide * kSide)
    {
        cMeshPlanet(kind, 10).BuildColourGradients(colour.data(), bump.data(), alpha.data());
    }
    int Channel(int row, int column, int shift) const { return int((colour[row * kSide + column] >> shift) & 0xFF); }

    std::vector<DWORD> colour;
    std::vector<float> bump;
    std::vector<BYTE> alpha;
};

// Alpha, red, green, blue as 0..1 times 255, each within one step.
void ExpectColour(const sTables& t, int row, int column, float a, float r, float g, float b)
{
    SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column);
    EXPECT_NEAR(t.Channel(row, column, 24), a * 255.0f, 1.0f);
    EXPECT_NEAR(t.Channel(row, column, 16), r * 255.0f, 1.0f);
    EXPECT_NEAR(t.Channel(row, column, 8), g * 255.0f, 1.0f);
    EXPECT_NEAR(t.Channel(row, column, 0), b * 255.0f, 1.0f);
}

} // namespace

TEST(PlanetColourTable, EarthRowsFollowTheLatitudeKeys)
{
    const sTables t(OBJECTS::cPlanet::KIND_EARTH);
    // Row 0 is the polar gradient throughout: white, alpha truncate(25.5).
    for (int c = 0; c < kSide; ++c)
        ASSERT_EQ(t.colour[c], 0x19FFFFFFu) << c;
    // Its bump rises over the last stops from 0.01 to 1.
    EXPECT_FLOAT_EQ(t.bump[0], 0.01f);
    EXPECT_NEAR(t.bump[255], 1.0f, 1e-4f);
    EXPECT_NEAR(t.bump[int(0.9f * 255)], 0.75f, 0.01f);

    // Row 30 lies between the keys 0.08 and 0.15: the polar gradient blends
    // into the next one, at column 0 from white to deep blue.
    const float g = (30.0f / 255.0f - 0.08f) / 0.07f;
    ExpectColour(t, 30, 0, 0.1f, 1.0f - g, 1.0f - g, 0.3f * g + (1.0f - g));

    // Between keys that share a gradient the rows are the same.
    for (int c = 0; c < kSide; ++c)
        ASSERT_EQ(t.colour[40 * kSide + c], t.colour[58 * kSide + c]) << c;
    // Shallow water below height 0.38 and the equator's white peaks.
    ExpectColour(t, 50, 0, 0.1f, 0.0f, 0.0f, 0.3f);
    ExpectColour(t, 255, 255, 0.1f, 1.0f, 1.0f, 1.0f);
}

TEST(PlanetColourTable, GasGiantBandsAndEveryRowFilledForBothKinds)
{
    const sTables gas(OBJECTS::cPlanet::KIND_GAS);
    ExpectColour(gas, 0, 0, 0.2f, 0.8f, 0.0f, 0.1f);
    ExpectColour(gas, 0, 255, 0.2f, 0.6f, 0.4f, 0.1f);
    ExpectColour(gas, 128, 0, 0.2f, 0.7f, 0.0f, 0.0f);
    ExpectColour(gas, 255, 0, 0.2f, 0.4f, 0.0f, 0.0f);

    for (DWORD kind : {0u, 1u}) {
        SCOPED_TRACE(kind);
        const sTables t(kind);
        // Every stop has some alpha, so an unfilled entry shows as 0. The
        // normal maps' alpha is the low byte of 30 x 255 everywhere.
        EXPECT_EQ(std::count(t.colour.begin(), t.colour.end(), 0u), 0);
        EXPECT_EQ(std::count(t.alpha.begin(), t.alpha.end(), BYTE(226)), kSide * kSide);
        EXPECT_EQ(std::count_if(t.bump.begin(), t.bump.end(), [](float b) { return !(b > 0.0f && b <= 1.0001f); }), 0);
    }
}

TEST(PlanetPolarMaps, LatitudeFromEquatorToPolesMirroredAndClamped)
{
    const int m = 32;
    cMeshPlanet planet(0, 10, m);
    std::vector<float> maps[2];
    planet.BuildPolarMaps(maps);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(maps[k].size(), size_t(m * m));
        const auto range = std::minmax_element(maps[k].begin(), maps[k].end());
        EXPECT_GE(*range.first, 0.01f);
        EXPECT_LE(*range.second, 0.99f);
        for (int b = 0; b < m; ++b) {
            for (int a = 0; a < m; ++a) {
                ASSERT_EQ(maps[k][b * m + a], maps[k][b * m + (m - 1 - a)]) << a << "," << b;
                ASSERT_EQ(maps[k][b * m + a], maps[k][(m - 1 - b) * m + a]) << a << "," << b;
            }
        }
    }

    // Side faces: the value falls from the middle rows towards the top and
    // bottom edges. At the planets' map side the two middle rows are the
    // equator, clamped from just below 1.
    cMeshPlanet large(0, 10, 256);
    std::vector<float> side[2];
    large.BuildPolarMaps(side);
    for (int a = 0; a < 256; ++a) {
        ASSERT_EQ(side[0][127 * 256 + a], 0.99f) << a;
        ASSERT_EQ(side[0][128 * 256 + a], 0.99f) << a;
    }
    EXPECT_EQ(side[1][128 * 256 + 128], 0.01f);
    for (int b = 1; b < m / 2; ++b)
        EXPECT_GT(maps[0][b * m + 3], maps[0][(b - 1) * m + 3]) << b;
    MATH::cVector3 d(16.0f, 3.0f - 16.0f, 5.0f - 16.0f);
    d.Normalize();
    const float pi = 3.14159265f;
    EXPECT_NEAR(maps[0][5 * m + 3], (2.0f / pi) * (pi / 2.0f - std::fabs(std::asin(-d.z))), 1e-5f);

    // Pole faces: lowest at the centre, the pole, and highest at the corners.
    const auto low = std::min_element(maps[1].begin(), maps[1].end()) - maps[1].begin();
    EXPECT_EQ(maps[1][low], maps[1][(m / 2) * m + m / 2]);
    EXPECT_LT(maps[1][(m / 2) * m + m / 2], 0.1f);
    EXPECT_EQ(*std::max_element(maps[1].begin(), maps[1].end()), maps[1][0]);
}
