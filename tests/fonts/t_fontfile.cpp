// Reading the font descriptor: choice by width, units, and refusal of bad
// lines and missing files.
#include <gtest/gtest.h>

#include "Client/graphics/g_fontmanager.h"
#include "t_fontapp.h"

using GRAPHICS::cFontManager;

namespace {

struct sWidthCase { DWORD width; DWORD index; };

TEST(FontFile, FontChosenByBackBufferWidth)
{
    const sWidthCase cases[] = {{640, 0}, {1023, 0}, {1024, 1}, {1279, 1}, {1280, 2}, {1599, 2}, {1600, 3}, {2560, 3}};
    for (const sWidthCase& c : cases)
        EXPECT_EQ(cFontManager::ChooseFontIndex(c.width), c.index) << c.width;
}

TEST(FontFile, MetricsInScreenUnitsAndUvBySizeMinusOne)
{
    FONTTEST::cFontApp app;
    app.WriteTexture("txt0font.fnt", FONTTEST::SyntheticDescriptor(true));
    app.WriteTexture("txt0.png", "x");
    cFontManager& fonts = app.MakeFonts(FONTTEST::kWidth);
    ASSERT_TRUE(fonts.HasFont());
    const GRAPHICS::sGlyph& b = fonts.Glyph('B');
    EXPECT_EQ(b.defined, 1);
    EXPECT_FLOAT_EQ(b.size.x, 0.10f);
    EXPECT_FLOAT_EQ(b.size.y, 0.12f);   // divided by the width too
    EXPECT_FLOAT_EQ(b.offset.y, 0.01f);
    EXPECT_FLOAT_EQ(b.xadvance, 0.09f);
    EXPECT_FLOAT_EQ(fonts.UVTopLeft('B').x, 10.0f / 255.0f);
    EXPECT_FLOAT_EQ(fonts.UVBottomRight('B').x, 20.0f / 255.0f);
    EXPECT_FLOAT_EQ(fonts.UVBottomRight('B').y, 12.0f / 63.0f);
    EXPECT_EQ(fonts.Glyph('Z').defined, 0);
    EXPECT_FLOAT_EQ(fonts.Glyph('Z').xadvance, 0.0f);
    // Characters above 127 index glyphs 128-255.
    EXPECT_EQ(fonts.Glyph(0xE9).defined, 1);
    EXPECT_FLOAT_EQ(fonts.UVTopLeft(0xE9).y, 20.0f / 63.0f);
    EXPECT_FLOAT_EQ(fonts.MeasureText("\xE9\xE9", 0xFFFFFFFF), 0.10f);
}

TEST(FontFile, WithoutCommonLineThePageIs128Pixels)
{
    FONTTEST::cFontApp app;
    app.WriteTexture("txt0font.fnt", FONTTEST::SyntheticDescriptor(false));
    app.WriteTexture("txt0.png", "x");
    cFontManager& fonts = app.MakeFonts(FONTTEST::kWidth);
    EXPECT_FLOAT_EQ(fonts.UVTopLeft(0xE9).x, 30.0f / 127.0f);
    EXPECT_FLOAT_EQ(fonts.UVTopLeft(0xE9).y, 20.0f / 127.0f);
}

// Each line would write outside a table, leave fields unset, or divide by
// zero; every one is refused with a log line, and good lines around it stay.
TEST(FontFile, MalformedLinesAreRefusedAndLogged)
{
    FONTTEST::cFontApp app;
    const std::string lines =
        "common lineHeight=14 base=11 scaleW=1 scaleH=64\n"                                   // page too small
        "char id=256 x=1 y=1 width=1 height=1 xoffset=0 yoffset=0 xadvance=50\n"              // id too big
        "char id=-1 x=1 y=1 width=1 height=1 xoffset=0 yoffset=0 xadvance=50\n"               // negative id
        "char id=66 x=1 y=1 width=1 height=1\n"                                               // fields missing
        "char id=67 x=1 y=1 width=1 height=1 xoffset=0 yoffset=0 xadvance=nan\n"              // not finite
        "kerning first=300  second=66  amount=-1\n"                                           // first too big
        "kerning first=65  second=-5  amount=-1\n"                                            // second negative
        "kerning first=65  second=66\n"                                                       // amount missing
        "char id=68 x=4 y=4 width=3 height=3 xoffset=0 yoffset=0 xadvance=6\r\n"              // CRLF is fine
        "char id=69 x=5 y=5 width=5 height=5 xoffset=0 yoffset=0 xadvance=7 " +
        std::string(300, ' ') + "page=0\n";                                                   // long line is one line
    app.WriteTexture("txt0font.fnt", FONTTEST::SyntheticDescriptor(true) + lines);
    app.WriteTexture("txt0.png", "x");
    cFontManager& fonts = app.MakeFonts(FONTTEST::kWidth);

    EXPECT_EQ(app.LogCount("refused"), 8);
    EXPECT_FLOAT_EQ(fonts.UVTopLeft('B').x, 10.0f / 255.0f);   // scaleW=1 did not replace 256
    EXPECT_FLOAT_EQ(fonts.Glyph('B').xadvance, 0.09f);
    EXPECT_FLOAT_EQ(fonts.Glyph('C').xadvance, 0.07f);
    EXPECT_EQ(fonts.Glyph(255).defined, 0);
    EXPECT_EQ(fonts.Kerning('A').pairs.size(), 2u);
    EXPECT_FLOAT_EQ(fonts.Glyph('D').xadvance, 0.06f);
    EXPECT_FLOAT_EQ(fonts.Glyph('E').xadvance, 0.07f);
    // The BMFont count lines begin like "char" and "kerning" lines: skipped
    // without a word.
    EXPECT_EQ(app.LogCount("count="), 0);
}

// The player reads the same words whichever descriptor was missing; an
// earlier reason stays before them, and the quit flag is left as it was.
TEST(FontFile, MissingDescriptorGivesTheSameWordsForEveryFont)
{
    struct sCase { DWORD width; const char* earlier; BYTE quit; const char* expected; };
    const sCase cases[] = {
        {800, "", 0, "Unable to load txt0font"},
        {1280, "earlier trouble", 1, "earlier trouble\nUnable to load txt0font"},
        {1600, "", 1, "Unable to load txt0font"},
    };
    for (const sCase& c : cases) {
        FONTTEST::cFontApp app;
        app.resource().errortext_ = c.earlier;
        app.resource().quit_ = c.quit;
        cFontManager& fonts = app.MakeFonts(c.width);
        EXPECT_FALSE(fonts.HasFont()) << c.width;
        EXPECT_EQ(app.resource().errortext_, c.expected) << c.width;
        EXPECT_EQ(app.resource().quit_, c.quit) << c.width;
        EXPECT_EQ(fonts.Glyph('A').defined, 0) << c.width;
        EXPECT_EQ(fonts.FontIndex(), cFontManager::ChooseFontIndex(c.width)) << c.width;
    }
}

} // namespace
