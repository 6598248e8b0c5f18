// Laying text out into quads, measuring it, and laying out only what changed.
#include <gtest/gtest.h>

#include "Client/graphics/g_fontmanager.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_textobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "t_fontapp.h"

using GRAPHICS::cFontManager;
using GRAPHICS::cTextObject;
using GRAPHICS::cVertex_T;

namespace {

class Layout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app_.WriteTexture("txt0font.fnt", FONTTEST::SyntheticDescriptor(true));
        app_.WriteTexture("txt0.png", "x");
        fonts_ = &app_.MakeFonts(FONTTEST::kWidth);
    }
    static const cVertex_T* Vertices(const cTextObject& text)
    {
        return reinterpret_cast<const cVertex_T*>(text.Vertices()->GetVertexData());
    }

    FONTTEST::cFontApp app_;
    cFontManager* fonts_ = nullptr;
};

// Quads are written (x0,y1) (x1,y0) (x1,y1) (x0,y1) (x0,y0) (x1,y0): vertex 4
// of each is the top-left corner, vertex 2 the bottom-right one.
TEST_F(Layout, TwoLettersOnTwoLines)
{
    cTextObject text(cTextObject::DYNAMIC);
    text.SetText(0, 0.105f, 0.2f, 0.5f, "A\nB");   // x snaps to 0.10
    fonts_->Process(0.016f, 0);
    ASSERT_TRUE(text.Vertices());
    ASSERT_EQ(text.Vertices()->count_, 12u);
    const cVertex_T* v = Vertices(text);
    EXPECT_FLOAT_EQ(v[4].x, 0.11f);   // 0.10 + xoffset 0.01
    EXPECT_FLOAT_EQ(v[4].y, 0.22f);   // 0.20 + yoffset 0.02
    EXPECT_FLOAT_EQ(v[2].x, 0.21f);
    EXPECT_FLOAT_EQ(v[2].y, 0.34f);
    EXPECT_FLOAT_EQ(v[4].z, 0.5f);
    EXPECT_FLOAT_EQ(v[4].tu, 0.0f);
    EXPECT_FLOAT_EQ(v[2].tu, 10.0f / 255.0f);
    // The line step 0.022 snaps to 0.02 at 100 pixels.
    EXPECT_FLOAT_EQ(v[10].x, 0.10f);
    EXPECT_FLOAT_EQ(v[10].y, 0.23f);   // 0.20 + 0.02 + yoffset 0.01
    EXPECT_EQ(text.Elements().at(0).firstvertex, 0u);
    EXPECT_EQ(text.Elements().at(0).laidout, 12u);
}

// GetKerning takes the first pair; the layout adds every pair of the file.
TEST_F(Layout, DuplicatePairFirstMatchWhenMeasuringSumWhenLayingOut)
{
    EXPECT_FLOAT_EQ(fonts_->GetKerning('A', 'B'), -0.01f);
    EXPECT_FLOAT_EQ(fonts_->MeasureText("AB", 0xFFFFFFFF), 0.08f - 0.01f + 0.09f);
    cTextObject text(cTextObject::DYNAMIC);
    text.SetText(0, 0.0f, 0.0f, 0.0f, "AB");
    fonts_->Process(0.0f, 0);
    EXPECT_FLOAT_EQ(Vertices(text)[6 + 4].x, 0.08f - 0.03f);   // B has no xoffset
}

struct sMeasureCase
{
    const char* text;
    float limit;   // width for the two fitting calls; characters for MeasureText
    float measure;
    DWORD tail;
    DWORD fitting;
};

// Advances: A 0.08 (0.07 before B), B 0.09, C 0.07.
TEST_F(Layout, MeasuringTable)
{
    const sMeasureCase cases[] = {
        // widest line: the second one
        {"AB\nCCC", 1000.0f, 0.21f, 0, 0},
        // three letters, room for two: two fit; the first letter never counts
        // for the tail, so it starts at 0
        {"CCC", 0.15f, 0.21f, 0, 2},
        // room for one and a bit
        {"CCC", 0.13f, 0.21f, 1, 1},
        // six letters, room below the last one's width: the tail starts at 5
        {"CCCCCC", 0.05f, 0.42f, 5, 0},
        // everything fits: both calls say 0
        {"CB", 1.0f, 0.16f, 0, 0},
        {"", 1.0f, 0.0f, 0, 0},
    };
    for (const sMeasureCase& c : cases) {
        EXPECT_NEAR(fonts_->MeasureText(c.text, 0xFFFFFFFF), c.measure, 1e-6f) << c.text;
        EXPECT_EQ(fonts_->FindTailStart(c.text, c.limit), c.tail) << c.text;
        EXPECT_EQ(fonts_->CountFittingChars(c.text, c.limit), c.fitting) << c.text;
    }
    // A maximum of two characters measures only "AB".
    EXPECT_NEAR(fonts_->MeasureText("AB\nCCC", 2), 0.16f, 1e-6f);
}

TEST_F(Layout, OnlyChangedObjectsAreLaidOut)
{
    cTextObject a(cTextObject::DYNAMIC), b(cTextObject::DYNAMIC);
    a.SetText(0, 0.0f, 0.0f, 0.0f, "AB");
    b.SetText(0, 0.0f, 0.0f, 0.0f, "C");
    fonts_->Process(0.0f, 0);
    EXPECT_FALSE(a.Dirty());
    EXPECT_FALSE(b.Dirty());

    // Same text at the same place: nothing to do, the colour is still taken.
    a.SetText(0, 0.0f, 0.0f, 0.0f, "AB", 0xFF0000FF);
    EXPECT_FALSE(a.Dirty());
    EXPECT_EQ(a.Elements().at(0).colour, 0xFF0000FFu);

    b.SetText(0, 0.0f, 0.0f, 0.0f, "CCC");
    EXPECT_TRUE(b.Dirty());
    fonts_->Process(0.0f, 0);
    EXPECT_EQ(b.Vertices()->count_, 18u);
    EXPECT_EQ(a.Vertices()->count_, 12u);
}

TEST_F(Layout, StaticObjectKeepsItsVerticesWhileTheyAreEnough)
{
    cTextObject text(cTextObject::STATIC);
    text.SetText(0, 0.0f, 0.0f, 0.0f, "ABC");
    fonts_->Process(0.0f, 0);
    const GRAPHICS::cStandardVBObject* first = text.Vertices().get();
    text.SetText(0, 0.0f, 0.0f, 0.0f, "AB");
    fonts_->Process(0.0f, 0);
    EXPECT_EQ(text.Vertices().get(), first);
    EXPECT_EQ(text.Vertices()->count_, 18u);
    text.SetText(0, 0.0f, 0.0f, 0.0f, "ABCA");
    fonts_->Process(0.0f, 0);
    EXPECT_EQ(text.Vertices()->count_, 24u);
    EXPECT_EQ(text.Vertices()->kind_, DWORD(GRAPHICS::cBaseVBObject::KIND_STATIC));
}

// A vertex object too small for the text (a resize that was refused) gets
// the glyphs that fit and nothing written past its end.
TEST_F(Layout, TextLongerThanItsVertexObjectIsCut)
{
    boost::shared_ptr<GRAPHICS::cStandardVBObject> small =
        app_.resource().vertexbuffers_->AddObject(true, GRAPHICS::VERTEX_T, 9);
    GRAPHICS::sTextElement element;
    element.text = "ABC";
    element.vertexcount = 18;
    DWORD next = 0;
    fonts_->LayoutElement(element, next, small.get());
    EXPECT_EQ(next, 6u);
    EXPECT_EQ(element.laidout, 6u);
    EXPECT_EQ(small->vertices_.size(), 9u * sizeof(cVertex_T));
    EXPECT_EQ(app_.LogCount("Text cut"), 1);

    // No vertex object at all: nothing written, nothing laid out.
    next = 0;
    fonts_->LayoutElement(element, next, nullptr);
    EXPECT_EQ(next, 0u);
}

} // namespace
