// Text and background drawn on a real device (offscreen driver). The images
// are kept in <build>/test-artifacts/ for a look by eye.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "Client/graphics/g_fontmanager.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_textobject.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_loadinit.h"
#include "t_fontapp.h"

using FONTTEST::cFontApp;

namespace {

const UINT W = cFontApp::kDeviceWidth;
const UINT H = cFontApp::kDeviceHeight;

struct sBox { int x0, y0, x1, y1; };   // pixels, inclusive-exclusive

// Draws one frame of `draw` over black, as the renderer does.
template <typename F>
void Frame(cFontApp& app, F draw)
{
    GRAPHICS::cRender& render = *app.resource().render_;
    render.BeginRender();
    render.device_->BeginScene();
    render.device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
    render.SetOrthographic();
    draw();
    render.EndRender();
    render.device_->EndScene();
}

void SaveArtifact(const std::vector<uint8_t>& bgra, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(KESTRELON_RUN_DIR).parent_path() / "test-artifacts";
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> rgba(bgra.size());
    for (size_t i = 0; i < bgra.size(); i += 4) {
        rgba[i] = bgra[i + 2];
        rgba[i + 1] = bgra[i + 1];
        rgba[i + 2] = bgra[i];
        rgba[i + 3] = 255;
    }
    stbi_write_png((folder / name).string().c_str(), int(W), int(H), 4, rgba.data(), int(W) * 4);
}

// Pixel bounds of the quads an element was laid out into, widened by one
// pixel for filtering.
sBox QuadBounds(const GRAPHICS::cTextObject& text, DWORD number)
{
    const GRAPHICS::sTextElement& e = text.Elements().at(number);
    const auto* v = reinterpret_cast<const GRAPHICS::cVertex_T*>(text.Vertices()->vertices_.data());
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (DWORD i = e.firstvertex; i < e.firstvertex + e.laidout; ++i) {
        x0 = std::min(x0, v[i].x);
        y0 = std::min(y0, v[i].y);
        x1 = std::max(x1, v[i].x);
        y1 = std::max(y1, v[i].y);
    }
    return {int(x0 * W) - 1, int(y0 * W) - 1, int(x1 * W) + 2, int(y1 * W) + 2};
}

bool Inside(const sBox& b, int x, int y)
{
    return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
}

// A white and a red line of text: glyph pixels only inside their boxes, and
// red stays red (the shader's colour arrives as B, G, R, A).
TEST(TextScreenshot, GlyphsLandInTheirBoxesInTheirColours)
{
    cFontApp app(true);
    ASSERT_TRUE(app.ok());
    app.CopyGeneratedFonts();
    GRAPHICS::cFontManager& fonts = app.MakeGameFonts();
    ASSERT_TRUE(fonts.HasFont());
    ASSERT_EQ(fonts.FontIndex(), 0u);

    GRAPHICS::cTextObject text(GRAPHICS::cTextObject::STATIC);
    text.SetText(0, 0.1f, 0.1f, 0.1f, "Kestrelon \xAB" "caf\xE9" "\xBB 1252");
    text.SetText(1, 0.3f, 0.4f, 0.1f, "Red AVATAR", 0xFFFF0000);
    fonts.Process(0.0f, 0);
    Frame(app, [&] { text.Render(); });
    const std::vector<uint8_t> pixels = app.ReadBackBuffer();
    SaveArtifact(pixels, "fonts_text.png");

    const sBox white = QuadBounds(text, 0), red = QuadBounds(text, 1);
    EXPECT_EQ(white.x0, int(0.1f * W) - 1 + int(fonts.Glyph('K').offset.x * W));
    int inwhite = 0, inred = 0, outside = 0, wrongcolour = 0;
    for (int y = 0; y < int(H); ++y)
        for (int x = 0; x < int(W); ++x) {
            const uint8_t* p = &pixels[(size_t(y) * W + size_t(x)) * 4];   // B, G, R, A
            const int b = p[0], g = p[1], r = p[2];
            if (std::max({r, g, b}) < 48)
                continue;
            if (Inside(white, x, y)) {
                ++inwhite;
                wrongcolour += std::abs(r - b) > 8 || std::abs(r - g) > 8;
            } else if (Inside(red, x, y)) {
                ++inred;
                wrongcolour += !(g < 16 && b < 16);
            } else {
                ++outside;
            }
        }
    EXPECT_GT(inwhite, 150);
    EXPECT_GT(inred, 80);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(wrongcolour, 0);
    EXPECT_TRUE(app.resource().errortext_.empty()) << app.resource().errortext_;
}

// Drawing a range of glyphs lights only those glyphs' columns.
TEST(TextScreenshot, CharRangeDrawsOnlyItsGlyphs)
{
    cFontApp app(true);
    ASSERT_TRUE(app.ok());
    app.CopyGeneratedFonts();
    GRAPHICS::cFontManager& fonts = app.MakeGameFonts();
    GRAPHICS::cTextObject text(GRAPHICS::cTextObject::DYNAMIC);
    text.SetText(0, 0.1f, 0.1f, 0.1f, "MMMMMM");
    fonts.Process(0.0f, 0);
    const auto* v = reinterpret_cast<const GRAPHICS::cVertex_T*>(text.Vertices()->vertices_.data());
    const int left = int(v[2 * 6 + 4].x * W), right = int(v[3 * 6 + 2].x * W);   // glyphs 2 and 3
    Frame(app, [&] { text.RenderCharRange(0, 2, 4, MATH::cVector3(0.0f, 0.0f, 0.0f)); });
    const std::vector<uint8_t> pixels = app.ReadBackBuffer();
    int inside = 0, outside = 0;
    for (int y = 0; y < int(H); ++y)
        for (int x = 0; x < int(W); ++x)
            if (pixels[(size_t(y) * W + size_t(x)) * 4 + 2] > 48)
                ++(x >= left - 1 && x <= right + 1 ? inside : outside);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

// The loading screen: the background over the whole overlay with the word
// "Loading" on it.
TEST(TextScreenshot, LoadingScreenDrawsBackgroundAndText)
{
    cFontApp app(true);
    ASSERT_TRUE(app.ok());
    app.CopyGeneratedFonts();
    app.CopyGeneratedBackground();
    GRAPHICS::cFontManager& fonts = app.MakeGameFonts();
    PROCESSING::cLoadInit loading;
    fonts.Process(0.0f, 0);
    Frame(app, [&] { loading.Render(); });
    const std::vector<uint8_t> pixels = app.ReadBackBuffer();
    SaveArtifact(pixels, "fonts_loading.png");
    // The planet's blue in the lower right, the dark sky in the upper left.
    const uint8_t* planet = &pixels[(size_t(H - 10) * W + (W - 10)) * 4];
    const uint8_t* sky = &pixels[(size_t(5) * W + 5) * 4];
    EXPECT_GT(planet[0], planet[2]);
    EXPECT_GT(planet[0], 40);
    EXPECT_LT(std::max({sky[0], sky[1], sky[2]}), 60);
    // "Loading" at (0.4375, 0.375): white pixels in its line.
    const int x0 = int(0.4375f * W), y0 = int(0.375f * W);
    const int x1 = x0 + int(fonts.MeasureText("Loading", 0xFFFFFFFF) * W) + 2, y1 = y0 + int(0.022f * W) + 2;
    int white = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * W + size_t(x)) * 4];
            white += p[0] > 150 && p[1] > 150 && p[2] > 150;
        }
    EXPECT_GT(white, 20);
    EXPECT_EQ(loading.Stage(), PROCESSING::cLoadInit::STAGE_DRAWN);
    EXPECT_TRUE(app.resource().errortext_.empty()) << app.resource().errortext_;
}

// A font whose page is missing is read all the same; drawing its text asks
// the texture cache for the page, which ends the run as for any texture.
TEST(TextScreenshot, MissingFontPageEndsTheRunLikeAnyMissingTexture)
{
    cFontApp app(true);
    ASSERT_TRUE(app.ok());
    app.CopyGeneratedFonts();
    std::filesystem::remove(app.TextureDir() + "txt0.png");
    GRAPHICS::cFontManager& fonts = app.MakeGameFonts();
    ASSERT_EQ(fonts.FontIndex(), 0u);
    EXPECT_TRUE(fonts.HasFont());
    EXPECT_EQ(fonts.Glyph('A').defined, 1);
    EXPECT_TRUE(app.resource().errortext_.empty()) << app.resource().errortext_;

    GRAPHICS::cTextObject text(GRAPHICS::cTextObject::STATIC);
    text.SetText(0, 0.1f, 0.1f, 0.1f, "Kestrelon");
    fonts.Process(0.0f, 0);
    Frame(app, [&] { text.Render(); });
    EXPECT_EQ(app.resource().errortext_, "Unable to open texture file: txt0");
    EXPECT_EQ(app.resource().quit_, 1);
}

} // namespace
