// Text objects: elements, number formatting, shader values and what the draw
// operations draw.
#include <cmath>
#include <cstring>
#include <limits>
#include <gtest/gtest.h>

#include "Client/graphics/g_fontmanager.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_textobject.h"
#include "t_fontapp.h"

using GRAPHICS::cTextObject;
using GRAPHICS::sTextDraw;
using GRAPHICS::sTextElement;

namespace {

struct sNumberCase
{
    float value;
    int digits;
    bool fixed;
    const char* text;
};

TEST(TextObject, FormatNumberTable)
{
    const float inf = std::numeric_limits<float>::infinity();
    const sNumberCase cases[] = {
        {12.34f, 2, true, "12.34"},
        {12.34f, 0, true, "12 "},
        {123.4f, 2, false, "123"},
        {0.25f, 3, false, "0.25"},
        {-0.001f, 3, false, "0.00"},   // too small for a digit: no sign
        {0.0f, 3, false, "0.00"},
        {-0.0f, 3, false, "0.00"},
        {-2.5f, 4, false, "-2.50"},
        {99.0f, 2, false, "99 "},      // width equals digits: trailing blank
        {inf, 3, false, "inf"},
        {-inf, 3, true, "-inf"},
        {std::nanf(""), 3, false, "nan"},
        // Beyond the int range: printed whole, not by an undefined conversion.
        {1e30f, 3, false, "1000000015047466219876688855040"},
        {-3e9f, 2, false, "-3000000000"},
    };
    for (const sNumberCase& c : cases)
        EXPECT_EQ(cTextObject::FormatNumber(c.value, c.digits, c.fixed), c.text) << c.value << " " << c.digits;
    // A long fixed-point text is complete, not cut by a small buffer.
    EXPECT_EQ(cTextObject::FormatNumber(1e30f, 2, true), "1000000015047466219876688855040.00");
}

TEST(TextObject, ElementsAndVertexCounts)
{
    cTextObject text(cTextObject::STATIC);
    text.SetText(3, 0.1f, 0.1f, 0.1f, "ab\nc");
    EXPECT_EQ(text.GetElementCount(), 1u);
    EXPECT_EQ(text.Elements().at(3).vertexcount, 18u);
    EXPECT_EQ(text.Elements().at(3).colour, 0xFFFFFFFFu);
    text.SetText(3, 0.1f, 0.1f, 0.1f, "replaced", 0xFF00FF00);
    EXPECT_EQ(text.GetElementCount(), 1u);
    EXPECT_EQ(text.Elements().at(3).text, "replaced");
    text.SetNumber(1, 0.0f, 0.0f, 0.0f, 12.34f, 2, true);
    EXPECT_EQ(text.Elements().at(1).text, "12.34");
    text.SetColor(9, 0x12345678);   // unknown: ignored
    text.SetColor(1, 0x12345678);
    EXPECT_EQ(text.Elements().at(1).colour, 0x12345678u);
    EXPECT_EQ(text.GetElementCount(), 2u);
    text.EraseElement(9);
    text.EraseElement(3);
    EXPECT_EQ(text.GetElementCount(), 1u);
    text.Clear();
    EXPECT_EQ(text.GetElementCount(), 0u);
}

TEST(TextObject, ShaderColourIsBytesLowToHigh)
{
    float c[4];
    cTextObject::ColorToFloat4(0xFF112233, c);
    EXPECT_FLOAT_EQ(c[0], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(c[1], 0x22 / 255.0f);
    EXPECT_FLOAT_EQ(c[2], 0x11 / 255.0f);
    EXPECT_FLOAT_EQ(c[3], 1.0f);
}

TEST(TextObject, TransformIsTheProjectionForNoOffsetElseSnappedTranslation)
{
    FONTTEST::cFontApp app;
    app.resource().render_.reset(new GRAPHICS::cRender());
    app.resource().render_->presentparameters_.BackBufferWidth = 100;
    app.resource().render_->SetOrthographic();
    const MATH::cMatrix& projection = app.resource().render_->projection_;

    MATH::cVector3 zero(0.0f, 0.0f, 0.0f);
    const MATH::cMatrix same = cTextObject::TransformFor(zero);
    EXPECT_EQ(std::memcmp(same.m, projection.m, sizeof same.m), 0);

    MATH::cVector3 offset(0.256f, 0.5f, 0.0f);
    MATH::cMatrix translation;
    translation.SetTranslation(MATH::cVector3(0.25f, 0.5f, 0.0f));
    const MATH::cMatrix moved = cTextObject::TransformFor(offset);
    EXPECT_FLOAT_EQ(offset.x, 0.25f);   // the caller's vector is snapped
    const MATH::cMatrix expected = translation * projection;
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(moved.m[i], expected.m[i]) << i;
}

struct sRangeCase
{
    DWORD first, end, available;
    bool draws;
    DWORD start, triangles;
};

// An element of 4 glyphs laid out from vertex 12 (24 vertices, 8 triangles).
TEST(TextObject, CharRangeTable)
{
    sTextElement e;
    e.firstvertex = 12;
    e.laidout = 24;
    const sRangeCase cases[] = {
        {1, 3, 1000, true, 18, 4},            // glyphs 1-2
        {0, 100, 1000, true, 12, 8},          // end beyond the element: clamped
        {3, 1, 1000, false, 0, 0},            // first after end: nothing, no wrap
        {4, 6, 1000, false, 0, 0},            // first beyond the element
        {0, 0xFFFFFFFF, 1000, true, 12, 8},   // 2 x end does not overflow
        {0, 4, 24, true, 12, 4},              // clamped to the vertex object
        {0, 4, 12, false, 0, 0},              // vertex object smaller than the start
    };
    for (const sRangeCase& c : cases) {
        sTextDraw d;
        ASSERT_EQ(cTextObject::CharRangeDraw(e, c.first, c.end, c.available, &d), c.draws) << c.first << "-" << c.end;
        if (c.draws) {
            EXPECT_EQ(d.start, c.start) << c.first << "-" << c.end;
            EXPECT_EQ(d.triangles, c.triangles) << c.first << "-" << c.end;
        }
    }
}

// After an element is erased the others draw from their own vertices, not
// from a running sum that now skips the erased one.
TEST(TextObject, EraseThenRenderKeepsTheOthersInPlace)
{
    FONTTEST::cFontApp app;
    app.WriteTexture("txt0font.fnt", FONTTEST::SyntheticDescriptor(true));
    app.WriteTexture("txt0.png", "x");
    GRAPHICS::cFontManager& fonts = app.MakeFonts(FONTTEST::kWidth);
    cTextObject text(cTextObject::DYNAMIC);
    text.SetText(0, 0.0f, 0.0f, 0.0f, "AB");
    text.SetText(1, 0.0f, 0.1f, 0.0f, "C");
    text.SetText(2, 0.0f, 0.2f, 0.0f, "AA");
    fonts.Process(0.0f, 0);
    text.EraseElement(1);
    sTextDraw d;
    ASSERT_TRUE(cTextObject::ElementDraw(text.Elements().at(2), text.Vertices()->count_, &d));
    EXPECT_EQ(d.start, 18u);
    EXPECT_EQ(d.triangles, 4u);

    // New since the last layout: nothing to draw yet.
    text.SetText(5, 0.0f, 0.3f, 0.0f, "B");
    EXPECT_FALSE(cTextObject::ElementDraw(text.Elements().at(5), text.Vertices()->count_, &d));
}

TEST(TextObject, RegistersForItsLifeAndOutlivesTheFontManagerSafely)
{
    FONTTEST::cFontApp app;
    GRAPHICS::cFontManager& fonts = app.MakeFonts(FONTTEST::kWidth);
    {
        cTextObject a(cTextObject::STATIC), b(cTextObject::DYNAMIC);
        ASSERT_EQ(fonts.TextObjects().size(), 2u);
        EXPECT_EQ(fonts.TextObjects().front(), &a);
    }
    EXPECT_TRUE(fonts.TextObjects().empty());
    cTextObject late(cTextObject::STATIC);
    app.DropFonts();
    late.SetText(0, 0.0f, 0.0f, 0.0f, "A");   // no manager to reach
}

} // namespace
