// The busy sector of the scene benchmark drawn small (ships of every hull
// type near the camera with their exhaust, the station, the sky) compared
// with a reference picture of the same frame: the ship, particle and vertex
// buffer drawing may be reorganised, but what is seen stays the same within
// a small tolerance.
//
// To take a new reference (only when the picture is meant to change), run
// with KESTRELON_WRITE_SCENE_REFERENCE=1: the test then writes
// tests/scene/spacescene.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/d3dx9/d3dx_image.h"

#include "support/b_spacescene.h"
#include "t_scenefolder.h"

namespace {

const unsigned kWidth = 320;
const unsigned kHeight = 240;
const int kFrames = 12;
// A channel may differ this much anywhere (rounding of the rasteriser)...
const int kChannelTolerance = 6;
// ...and this share of the pixels by more (a depth tie between two ships
// drawn in another order).
const double kOutlierShare = 0.0005;

std::string Reference()
{
    return std::string(KESTRELON_SOURCE_DIR) + "/tests/scene/spacescene.png";
}

// R, G, B bytes of B, G, R, A pixels.
std::vector<unsigned char> Rgb(const std::vector<unsigned char>& bgra)
{
    std::vector<unsigned char> rgb;
    rgb.reserve(bgra.size() / 4 * 3);
    for (size_t i = 0; i + 3 < bgra.size(); i += 4) {
        rgb.push_back(bgra[i + 2]);
        rgb.push_back(bgra[i + 1]);
        rgb.push_back(bgra[i]);
    }
    return rgb;
}

} // namespace

TEST(ScenePixels, TheBusySectorLooksAsItsReference)
{
    SCENETEST::cSceneFolder folder("scene");
    ASSERT_TRUE(folder.entered());

    BENCHSUPPORT::sSceneOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.ships = 40;
    options.planets = 0;
    options.gauges = false;
    options.seed = 3;
    options.nearest = 3.0f;
    options.reach = 25.0f;
    std::vector<unsigned char> rgb;
    {
        BENCHSUPPORT::cSpaceScene scene(options);
        ASSERT_EQ(scene.error(), "");
        for (int i = 0; i < kFrames; ++i)
            scene.Frame(1.0f / 60.0f);
        EXPECT_GT(scene.Particles(), 100u);
        rgb = Rgb(scene.ReadBack());
    }

    if (std::getenv("KESTRELON_WRITE_SCENE_REFERENCE")) {
        ASSERT_TRUE(stbi_write_png(Reference().c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3));
        GTEST_SKIP() << "reference written to " << Reference();
    }

    std::ifstream file(Reference(), std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    D3DX::cImage image;
    ASSERT_TRUE(image.Decode(png)) << Reference() << ": " << image.Error();
    ASSERT_EQ(image.Width(), kWidth);
    ASSERT_EQ(image.Height(), kHeight);
    // The reference's RGB, from the decoded RGBA.
    std::vector<unsigned char> expected(size_t(kWidth) * kHeight * 3);
    for (size_t p = 0; p < size_t(kWidth) * kHeight; ++p)
        for (int c = 0; c < 3; ++c)
            expected[3 * p + c] = image.Rgba()[4 * p + c];
    size_t outliers = 0, lit = 0, exhaust = 0;
    int worst = 0;
    for (size_t p = 0; p < size_t(kWidth) * kHeight; ++p) {
        int diff = 0;
        for (int c = 0; c < 3; ++c)
            diff = std::max(diff, std::abs(int(rgb[3 * p + c]) - int(expected[3 * p + c])));
        worst = std::max(worst, diff);
        if (diff > kChannelTolerance)
            ++outliers;
        const int r = expected[3 * p], g = expected[3 * p + 1], b = expected[3 * p + 2];
        if (r + g + b > 60)
            ++lit;
        if (b > r + 40 && b > g + 40)
            ++exhaust;
    }
    // The reference shows something: the sky alone lights a few pixels, the
    // ships and their exhaust many.
    EXPECT_GT(lit, size_t(kWidth) * kHeight / 50);
    // The exhaust (blue) covers more pixels than the tolerance lets differ,
    // so a frame without it would not pass.
    EXPECT_GT(double(exhaust), 2.0 * kOutlierShare * kWidth * kHeight) << exhaust;
    std::printf("%zu pixels differ by more than %d; the largest difference is %d\n", outliers, kChannelTolerance,
                worst);
    const bool same = double(outliers) <= kOutlierShare * kWidth * kHeight;
    const std::string actual = std::string(KESTRELON_RUN_DIR) + "/../scene_actual.png";
    EXPECT_TRUE(same) << outliers << " pixels differ by more than " << kChannelTolerance << " (worst " << worst
                      << "); this frame is in " << actual;
    if (!same)
        stbi_write_png(actual.c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3);
}
