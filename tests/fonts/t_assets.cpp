// The generated fonts and background, read by the game's own readers: the
// font manager for the descriptors, the texture cache for the pages.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <unistd.h>

#include "Client/graphics/g_fontmanager.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_texturestate.h"
#include "platform/d3dx9/d3dx_image.h"
#include "t_fontapp.h"

namespace {

// A width that picks each font.
const DWORD kWidths[4] = {800, 1024, 1280, 1600};

bool Printable(int c)
{
    // Code page 1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D undefined; they
    // are drawn as the missing-glyph box, so they are printable too.
    return c >= 32 && c != 127;
}

TEST(GeneratedAssets, EveryByteHasAGlyphInsideItsPage)
{
    FONTTEST::cFontApp app;
    app.CopyGeneratedFonts();
    for (DWORD font = 0; font < 4; ++font) {
        SCOPED_TRACE(font);
        GRAPHICS::cFontManager& fonts = app.MakeFonts(kWidths[font]);
        ASSERT_TRUE(fonts.HasFont());
        EXPECT_EQ(fonts.FontIndex(), font);
        for (int c = 0; c < 256; ++c) {
            const GRAPHICS::sGlyph& g = fonts.Glyph(BYTE(c));
            EXPECT_EQ(g.defined, 1) << c;
            EXPECT_EQ(g.xadvance > 0.0f, Printable(c)) << c;
            EXPECT_GE(fonts.UVTopLeft(BYTE(c)).x, 0.0f) << c;
            EXPECT_GE(fonts.UVTopLeft(BYTE(c)).y, 0.0f) << c;
            EXPECT_LE(fonts.UVBottomRight(BYTE(c)).x, 1.0f) << c;
            EXPECT_LE(fonts.UVBottomRight(BYTE(c)).y, 1.0f) << c;
        }
        // The letters of the game's texts, « and » among them, have ink.
        for (BYTE c : {BYTE('A'), BYTE('g'), BYTE(0xAB), BYTE(0xBB), BYTE(0xE9), BYTE(0xFC), BYTE(0x80)})
            EXPECT_GT(fonts.Glyph(c).size.x * fonts.Glyph(c).size.y, 0.0f) << int(c);
        // Kerning comes from the font: "To" closes up at every size.
        EXPECT_LT(fonts.GetKerning('T', 'o'), 0.0f);
        // A line of text stays within the 0.022 line step.
        EXPECT_LT(fonts.Glyph('g').offset.y + fonts.Glyph('g').size.y, 0.022f * 1.3f);
        EXPECT_GT(fonts.Glyph('M').size.y, 0.022f * 0.4f);
    }
    EXPECT_EQ(app.LogCount("refused"), 0);
}

// White texels with the glyph in alpha; each glyph framed by clear texels.
TEST(GeneratedAssets, PagesHoldWhiteGlyphsInAlpha)
{
    const std::string folder = std::string(KESTRELON_RUN_DIR) + "/data/texture/";
    FONTTEST::cFontApp app;
    app.CopyGeneratedFonts();
    GRAPHICS::cFontManager& fonts = app.MakeFonts(kWidths[1]);
    std::ifstream in(folder + "txt1.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    D3DX::cImage image;
    ASSERT_TRUE(image.Decode(png)) << image.Error();
    const unsigned char* texels = image.Rgba();
    const int w = int(image.Width()), h = int(image.Height());
    const GRAPHICS::sGlyph& a = fonts.Glyph('A');
    const int x0 = int(fonts.UVTopLeft('A').x * float(w - 1) + 0.5f);
    const int y0 = int(fonts.UVTopLeft('A').y * float(h - 1) + 0.5f);
    const int gw = int(a.size.x * float(kWidths[1]) + 0.5f), gh = int(a.size.y * float(kWidths[1]) + 0.5f);
    int ink = 0, frame = 0;
    for (int y = y0; y < y0 + gh; ++y)
        for (int x = x0; x < x0 + gw; ++x) {
            const unsigned char* t = texels + (y * w + x) * 4;
            EXPECT_EQ(t[0] & t[1] & t[2], 255);
            const bool border = x == x0 || y == y0 || x == x0 + gw - 1 || y == y0 + gh - 1;
            (border ? frame : ink) += t[3] > 0;
        }
    EXPECT_GT(ink, gw * gh / 5);
    EXPECT_EQ(frame, 0);
}

TEST(GeneratedAssets, TextureCacheLoadsPagesAndBackground)
{
    FONTTEST::cFontApp app(true);
    ASSERT_TRUE(app.ok());
    app.CopyGeneratedFonts();
    app.CopyGeneratedBackground();
    GRAPHICS::cTextureState& cache = *app.resource().render_->texturestate_;
    for (DWORD font = 0; font < 4; ++font) {
        IDirect3DTexture9* page = cache.GetTexture(0, font);
        ASSERT_TRUE(page) << font;
        D3DSURFACE_DESC desc;
        ASSERT_EQ(page->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, font < 2 ? 256u : 512u);
    }
    IDirect3DTexture9* background = cache.GetTexture(2, 4);
    ASSERT_TRUE(background);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(background->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width * 3, desc.Height * 4);   // 4:3 like the overlay
    EXPECT_TRUE(app.resource().errortext_.empty()) << app.resource().errortext_;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A second run of the generator writes the same bytes as the build's run.
TEST(GeneratedAssets, GeneratorIsDeterministic)
{
    namespace fs = std::filesystem;
    const fs::path run(KESTRELON_RUN_DIR);
    const fs::path generator = run.parent_path() / "tools" / "assetgen" / "kestrelon_assetgen";
    ASSERT_TRUE(fs::exists(generator));
    char pattern[] = "/tmp/kestrelon_assetgen_XXXXXX";
    const std::string again = mkdtemp(pattern);
    ASSERT_EQ(std::system((generator.string() + " " + again + " 2>&1").c_str()), 0);
    for (const char* name : {"txt0.png", "txt0font.fnt", "txt1.png", "txt1font.fnt", "txt2.png", "txt2font.fnt",
                             "txt3.png", "txt3font.fnt", "effect4.png"}) {
        const std::string a = ReadAll((run / "data" / "texture" / name).string());
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == ReadAll(again + "/data/texture/" + name)) << name;
    }
    std::error_code ec;
    fs::remove_all(again, ec);
}

} // namespace
