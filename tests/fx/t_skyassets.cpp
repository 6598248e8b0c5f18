// The generated star field and particle sprite, as the game reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/d3dx9/d3dx_image.h"

namespace {

struct sImage
{
    explicit sImage(const std::string& file)
    {
        std::ifstream in(std::string(KESTRELON_RUN_DIR) + "/data/texture/" + file, std::ios::binary);
        const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (image.Decode(png)) {
            pixels = image.Rgba();
            width = int(image.Width());
            height = int(image.Height());
        }
    }
    const unsigned char* At(int x, int y) const { return pixels + 4 * (y * width + x); }

    D3DX::cImage image;
    const unsigned char* pixels = nullptr;
    int width = 0, height = 0;
};

} // namespace

// A dark sky with stars: most texels near black, some bright, all opaque.
TEST(SkyAssets, StarFieldIsDarkWithStars)
{
    sImage sky("skybox0.png");
    ASSERT_NE(sky.pixels, nullptr);
    EXPECT_EQ(sky.width, sky.height);
    int dark = 0, bright = 0;
    for (int y = 0; y < sky.height; ++y) {
        for (int x = 0; x < sky.width; ++x) {
            const unsigned char* p = sky.At(x, y);
            EXPECT_EQ(p[3], 255);
            const int level = p[0] + p[1] + p[2];
            dark += level < 60;
            bright += level > 450;
        }
    }
    const int all = sky.width * sky.height;
    EXPECT_GT(dark, all * 9 / 10);
    EXPECT_GT(bright, 50);
}

// The sprite is white, opaque in the middle and clear at the edges.
TEST(SkyAssets, ParticleSpriteFadesToItsEdge)
{
    sImage sprite("effect7.png");
    ASSERT_NE(sprite.pixels, nullptr);
    const int c = sprite.width / 2;
    EXPECT_GT(sprite.At(c, c)[3], 240);
    EXPECT_EQ(sprite.At(0, 0)[3], 0);
    EXPECT_EQ(sprite.At(c, 0)[3], 0);
    EXPECT_EQ(sprite.At(c, c)[0], 255);
    EXPECT_LT(sprite.At(c, c / 2)[3], sprite.At(c, c)[3]);
}
