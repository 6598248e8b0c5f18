// A data folder whose textures come in every type the loader reads: each is
// loaded through the texture cache, drawn on a quad filling the screen, and
// read back against the same picture drawn from its PNG.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Client/graphics/g_shader.h"
#include "Client/graphics/g_standardvbobject.h"
#include "t_gfxapp.h"
#include "t_imagefiles.h"

using GFXTEST::cGfxApp;
using GFXTEST::sPixel;
using IMAGEFILES::Le16;
using IMAGEFILES::Le32;

namespace {

constexpr uint32_t kSide = 16;

// Four flat quarters: red, green / blue, white; R, G, B rows top first.
std::vector<uint8_t> Picture()
{
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    std::vector<uint8_t> rgb;
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x)
            rgb.insert(rgb.end(), colours[(y / 8) * 2 + x / 8], colours[(y / 8) * 2 + x / 8] + 3);
    return rgb;
}

// The picture as B, G, R bytes, rows in the given order, each row padded to
// `align` bytes.
std::string Bgr(const std::vector<uint8_t>& rgb, bool bottomFirst, size_t align)
{
    std::string out;
    for (uint32_t r = 0; r < kSide; ++r) {
        const uint32_t y = bottomFirst ? kSide - 1 - r : r;
        for (uint32_t x = 0; x < kSide; ++x) {
            const uint8_t* p = &rgb[(y * kSide + x) * 3];
            out += {char(p[2]), char(p[1]), char(p[0])};
        }
        while (out.size() % align)
            out += '\0';
    }
    return out;
}

std::string Bmp(const std::vector<uint8_t>& rgb)
{
    const std::string pixels = Bgr(rgb, true, 4);
    return "BM" + Le32(54 + uint32_t(pixels.size())) + Le32(0) + Le32(54) + Le32(40) + Le32(kSide) + Le32(kSide) +
           Le16(1) + Le16(24) + Le32(0) + Le32(uint32_t(pixels.size())) + Le32(0) + Le32(0) + Le32(0) + Le32(0) +
           pixels;
}

// Run-length coded, each row of a quarter pair as two runs of eight.
std::string RunLengthTga(const std::vector<uint8_t>& rgb)
{
    std::string out = std::string{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0} + Le16(kSide) + Le16(kSide) +
                      std::string{24, 0x20};
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; x += 8) {
            const uint8_t* p = &rgb[(y * kSide + x) * 3];
            out += {char(0x87), char(p[2]), char(p[1]), char(p[0])};
        }
    return out;
}

// DXT1: every 4 x 4 block is of one colour, which R5G6B5 holds exactly.
std::string Dxt1Dds(const std::vector<uint8_t>& rgb)
{
    std::string out = "DDS " + Le32(124) + Le32(0x81007) + Le32(kSide) + Le32(kSide) + Le32(kSide * kSide / 2);
    out.resize(76, '\0');
    out += Le32(32) + Le32(0x4) + "DXT1" + std::string(20, '\0') + Le32(0x1000) + std::string(16, '\0');
    for (uint32_t by = 0; by < kSide; by += 4)
        for (uint32_t bx = 0; bx < kSide; bx += 4) {
            const uint8_t* p = &rgb[(by * kSide + bx) * 3];
            const uint32_t c = uint32_t(p[0] >> 3) << 11 | uint32_t(p[1] >> 2) << 5 | uint32_t(p[2] >> 3);
            out += Le16(c) + Le16(c) + Le32(0);
        }
    return out;
}

std::string Ppm(const std::vector<uint8_t>& rgb)
{
    return "P6\n16 16\n255\n" + std::string(rgb.begin(), rgb.end());
}

std::vector<sPixel> Draw(cGfxApp& app, DWORD index)
{
    using namespace GRAPHICS;
    boost::shared_ptr<cStandardVBObject> quad = app.vertexbuffers().AddObject(true, VERTEX_T, 6);
    quad->SetTexturedQuad(0, 0.0f, 0.0f, 1.0f, 0.75f, 0.5f);
    app.render().BeginRender();
    app.device()->BeginScene();
    app.device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    cShader* s = app.shaders().GetShader(4);
    s->Begin("GuiTex");
    s->SetMatrix("Proj", app.render().projection_);
    s->SetTexture("Diffuse", 0, index);
    app.vertexbuffers().SetVertexDeclaration(VERTEX_T);
    quad->SetStreamSource(0);
    s->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
    app.render().EndRender();
    app.device()->EndScene();
    return app.testdevice().ReadBackBuffer();
}

} // namespace

TEST(TexturePicture, EveryTypeDrawsLikeThePng)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    const std::vector<uint8_t> rgb = Picture();
    app.WriteFile("txt0.png", IMAGEFILES::Png(kSide, kSide, PNG_COLOR_TYPE_RGB, 8, false, rgb));
    struct sCase {
        const char* file;
        std::string bytes;
        int tolerance;   // per channel: JPEG is lossy
    };
    const sCase cases[] = {
        {"txt1.jpg", IMAGEFILES::Jpeg(kSide, kSide, rgb, false, false), 8},
        {"txt2.jpeg", IMAGEFILES::Jpeg(kSide, kSide, rgb, false, true), 8},
        {"txt3.bmp", Bmp(rgb), 0},
        {"txt4.tga", RunLengthTga(rgb), 0},
        {"txt5.dds", Dxt1Dds(rgb), 0},
        {"txt6.ppm", Ppm(rgb), 0},
    };
    for (const sCase& c : cases)
        app.WriteFile(c.file, c.bytes);

    const std::vector<sPixel> reference = Draw(app, 0);
    ASSERT_EQ(app.resource().quit_, 0) << app.resource().errortext_;
    // The reference shows the four quarters.
    const sPixel corner = reference[4 * GFXTEST::cTestDevice::kWidth + 4];
    EXPECT_EQ(corner.r, 255);
    EXPECT_EQ(corner.g, 0);
    for (DWORD i = 1; i <= 6; ++i) {
        const sCase& c = cases[i - 1];
        SCOPED_TRACE(c.file);
        const std::vector<sPixel> drawn = Draw(app, i);
        ASSERT_EQ(app.resource().quit_, 0) << app.resource().errortext_ << "\n" << app.Log();
        int worst = 0;
        for (size_t p = 0; p < drawn.size(); ++p) {
            worst = std::max(worst, std::abs(int(drawn[p].r) - int(reference[p].r)));
            worst = std::max(worst, std::abs(int(drawn[p].g) - int(reference[p].g)));
            worst = std::max(worst, std::abs(int(drawn[p].b) - int(reference[p].b)));
        }
        EXPECT_LE(worst, c.tolerance);
    }
}

// A name with files of several types takes the PNG, as the shipped
// textures are.
TEST(TexturePicture, PngIsTakenFirst)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    app.WriteFile("hud5.bmp", "x");
    app.WriteFile("hud5.jpg", "x");
    app.WriteFile("hud5.png", "x");
    app.WriteFile("hud5.dds", "x");
    EXPECT_EQ(GRAPHICS::cTextureState::FindTextureFile("hud5"), "hud5.png");
}
