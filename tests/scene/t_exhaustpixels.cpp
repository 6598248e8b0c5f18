// A crowded sector's exhaust: a thousand ships of every hull type with their
// engines burning, drawn small and compared with a reference picture of the
// same frame. However the particle systems and the shared vertex buffer are
// kept, updated and packed, the same particles are born (the same random
// numbers, in the same order) and drawn in the same order, so the picture
// does not change.
//
// To take a new reference (only when the picture is meant to change), run
// with KESTRELON_WRITE_EXHAUST_REFERENCE=1: the test then writes
// tests/scene/exhaust1000.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "platform/d3dx9/d3dx_image.h"

#include "support/b_spacescene.h"
#include "support/t_tempfolder.h"

namespace {

namespace fs = std::filesystem;

const unsigned kWidth = 320;
const unsigned kHeight = 240;
const unsigned kShips = 1000;
// Long enough for every exhaust to reach its steady state (a particle lives
// 0.2 s) and for the ships that arrive first to have lost some.
const int kFrames = 20;

std::string ExhaustReference()
{
    return std::string(KESTRELON_SOURCE_DIR) + "/tests/scene/exhaust1000.png";
}

} // namespace

TEST(ExhaustPixels, AThousandShipsExhaustLooksAsItsReference)
{
    TESTSUPPORT::cTempFolder folder("exhaust");
    ASSERT_TRUE(folder.entered());
    for (const char* kind : {"model", "texture"})
        fs::copy(std::string(KESTRELON_RUN_DIR) + "/data/" + kind, std::string("data/") + kind,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    BENCHSUPPORT::sSceneOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.ships = kShips;
    options.planets = 0;
    options.gauges = false;
    options.seed = 5;
    options.nearest = 3.0f;
    options.reach = 40.0f;
    std::vector<unsigned char> bgra;
    size_t particles = 0;
    {
        BENCHSUPPORT::cSpaceScene scene(options);
        ASSERT_EQ(scene.error(), "");
        for (int i = 0; i < kFrames; ++i)
            scene.Frame(1.0f / 60.0f);
        particles = scene.Particles();
        bgra = scene.ReadBack();
    }
    // Every engine of every ship shows at least its faint glow.
    EXPECT_GT(particles, size_t(kShips));
    std::vector<unsigned char> rgb;
    rgb.reserve(bgra.size() / 4 * 3);
    for (size_t i = 0; i + 3 < bgra.size(); i += 4)
        rgb.insert(rgb.end(), {bgra[i + 2], bgra[i + 1], bgra[i]});

    if (std::getenv("KESTRELON_WRITE_EXHAUST_REFERENCE")) {
        ASSERT_TRUE(stbi_write_png(ExhaustReference().c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3));
        GTEST_SKIP() << "reference written to " << ExhaustReference();
    }

    std::ifstream file(ExhaustReference(), std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    D3DX::cImage image;
    ASSERT_TRUE(image.Decode(png)) << ExhaustReference() << ": " << image.Error();
    ASSERT_EQ(image.Width(), kWidth);
    ASSERT_EQ(image.Height(), kHeight);
    size_t differing = 0, exhaust = 0;
    for (size_t p = 0; p < size_t(kWidth) * kHeight; ++p) {
        const unsigned char* want = &image.Rgba()[4 * p];
        if (!std::equal(want, want + 3, &rgb[3 * p]))
            ++differing;
        if (want[2] > want[0] + 40 && want[2] > want[1] + 40)
            ++exhaust;
    }
    // The reference shows the exhaust (blue) on many pixels, so a frame
    // that lost it, or drew it elsewhere, would not pass.
    EXPECT_GT(exhaust, size_t(kWidth) * kHeight / 1000) << exhaust;
    const std::string actual = std::string(KESTRELON_RUN_DIR) + "/../exhaust_actual.png";
    EXPECT_EQ(differing, 0u) << "this frame is in " << actual;
    if (differing)
        stbi_write_png(actual.c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3);
}
