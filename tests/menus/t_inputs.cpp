#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_textobject.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/userinterface/u_numberselectmenu.h"
#include "Client/userinterface/u_scrollmenu.h"
#include "t_menusupport.h"

using namespace USERINTERFACE;
using MENUTEST::cRecordingAction;

namespace {

const float kX = 0.2f;
const float kY = 0.3f;

std::string Digits(const cNumberSelectMenu& menu, DWORD* colour)
{
    std::string s;
    // Element i is the digit of 10^i; left to right is highest first.
    for (DWORD i = DWORD(menu.cells.size()); i-- > 0;) {
        const auto& element = menu.text->Elements().at(i);
        s += element.text;
        *colour = element.colour;
    }
    return s;
}

TEST(NumberSelectTest, DigitsShowTheMagnitudeInTheColourOfTheSign)
{
    MENUTEST::cMenuResource app;
    cNumberSelectMenu menu(nullptr, kX, kY, 3, 5);
    struct { int value; const char* digits; DWORD colour; } cases[] = {
        {-45, "045", 0xFFFF0000}, {0, "000", 0xFFFFFFFF}, {907, "907", 0xFF00FF00}, {12345, "345", 0xFF00FF00},
    };
    for (const auto& c : cases) {
        menu.value = c.value;
        menu.dirty = 1;
        menu.Update(0);
        DWORD colour = 0;
        EXPECT_EQ(Digits(menu, &colour), c.digits) << c.value;
        EXPECT_EQ(colour, c.colour) << c.value;
        EXPECT_EQ(menu.dirty, 0);
    }
    // The units digit sits in the last cell.
    EXPECT_NEAR(menu.text->Elements().at(0).position.x, kX + 0.045f, 0.002f);
}

TEST(NumberSelectTest, ArrowsStepTheirDigitAndEveryClickClampsAndNotifies)
{
    MENUTEST::cMenuResource app;
    cRecordingAction owner;
    cNumberSelectMenu menu(&owner, kX, kY, 3, 9);
    // Columns start 0.004 right of the cells: cell k from the right spans
    // 0.044 - 0.02 k .. 0.064 - 0.02 k from the widget's left edge.
    struct { int start; float px; float py; int result; } cases[] = {
        {950, 0.010f, 0.010f, 999},   // hundreds up, clamped
        {0, 0.050f, 0.010f, 1},       // units up
        {0, 0.030f, 0.050f, -10},     // tens down
        {5, 0.030f, 0.030f, 5},       // between the arrows
        {5, 0.002f, 0.010f, 5},       // the leftmost 0.004
        {-998, 0.050f, 0.050f, -999},
        {-5000, 0.002f, 0.030f, -999}, // a miss still clamps
    };
    for (const auto& c : cases) {
        menu.value = c.start;
        menu.dirty = 0;
        owner.ids.clear();
        EXPECT_TRUE(menu.OnMouseDown(0, MATH::cVector2(kX + c.px, kY + c.py)));
        EXPECT_EQ(menu.value, c.result) << c.start << " " << c.px << " " << c.py;
        EXPECT_EQ(menu.dirty, 1);
        EXPECT_EQ(owner.ids, std::vector<DWORD>{9});
    }
    // Limits near the ends of the range do not wrap the sum.
    menu.maximum = std::numeric_limits<int>::max();
    menu.value = std::numeric_limits<int>::max() - 50;
    menu.OnMouseDown(0, MATH::cVector2(kX + 0.010f, kY + 0.010f));
    EXPECT_EQ(menu.value, std::numeric_limits<int>::max());
    EXPECT_FALSE(menu.OnKey(0, 0));
}

TEST(ScrollMenuTest, ClicksAndHeldKeysChooseAChangeKeptWithinTheBar)
{
    MENUTEST::cMenuResource app;
    cScrollMenu bar(nullptr, 3, MATH::cVector2(0.5f, 0.1f), MATH::cVector2(0.55f, 0.5f));
    bar.level = 0.25f;
    EXPECT_TRUE(bar.OnMouseDown(0, MATH::cVector2(0.52f, 0.1f)));
    EXPECT_NEAR(bar.change, 0.75f, 1e-5);
    EXPECT_EQ(bar.barsBuilt, 0);
    bar.Render();
    EXPECT_EQ(bar.barsBuilt, 1);

    bar.change = 0;
    bar.OnKey(1, 0);
    for (int i = 0; i < 30; ++i)
        bar.Update(0.1f);
    EXPECT_NEAR(bar.change, -0.25f, 1e-5);
    bar.OnKey(2, 2);   // releasing the other key keeps Down held
    EXPECT_EQ(bar.direction, -1);
    bar.OnKey(1, 2);
    EXPECT_EQ(bar.direction, 0);

    bar.OnMouseDown(0, MATH::cVector2(0.52f, 0.7f));   // below the bottom edge
    EXPECT_LT(bar.change, -0.25f);
    bar.Update(0.1f);
    EXPECT_NEAR(bar.change, -0.25f, 1e-6);

    bar.OnKey(2, 0);
    for (int i = 0; i < 30; ++i)
        bar.Update(0.1f);
    EXPECT_NEAR(bar.change, 0.75f, 1e-5);

    // A level that is not a number does not leave the change unbounded.
    bar.level = std::numeric_limits<float>::quiet_NaN();
    bar.Update(0.1f);
    EXPECT_TRUE(std::isfinite(bar.change));
    EXPECT_LE(bar.level + bar.change, 1.0f);
}

// A coloured quad of six vertices as its corners, depth and colour. The
// vertices must come as a quad written from its top-left corner (x0, y0) to
// its bottom-right one: (x0, y1), (x1, y0), (x1, y1), (x0, y1), (x0, y0),
// (x1, y0).
struct sQuad { float x0, y0, x1, y1, z; DWORD colour; };
sQuad QuadOf(GRAPHICS::cStandardVBObject& object)
{
    const GRAPHICS::cVertex_D* v = reinterpret_cast<const GRAPHICS::cVertex_D*>(object.GetVertexData());
    sQuad q = {v[0].x, v[0].y, v[0].x, v[0].y, v[0].z, v[0].color};
    for (int i = 1; i < 6; ++i) {
        q.x0 = std::min(q.x0, v[i].x);
        q.x1 = std::max(q.x1, v[i].x);
        q.y0 = std::min(q.y0, v[i].y);
        q.y1 = std::max(q.y1, v[i].y);
    }
    const bool right[6] = {false, true, true, false, false, true};
    const bool bottom[6] = {true, false, true, true, false, false};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].x, right[i] ? q.x1 : q.x0);
        EXPECT_EQ(v[i].y, bottom[i] ? q.y1 : q.y0);
        EXPECT_EQ(v[i].z, q.z);
        EXPECT_EQ(v[i].color, q.colour);
    }
    return q;
}

// The bars of a bar from y 0.1 to 0.5 (height 0.4): green from the level's
// height down to the bottom, blue between the level's height and that height
// moved by the change, over the red background.
TEST(ScrollMenuTest, FillAndChangeBarsSpanTheLevelAndTheChange)
{
    MENUTEST::cMenuResource app;
    cScrollMenu bar(nullptr, 3, MATH::cVector2(0.5f, 0.1f), MATH::cVector2(0.55f, 0.5f));
    struct Row { float level, change, fillTop, changeTop, changeBottom; } rows[] = {
        {0.25f, 0.5f, 0.4f, 0.2f, 0.4f},     // 0.5 - 0.4 x 0.25; up by 0.4 x 0.5
        {0.6f, -0.3f, 0.26f, 0.26f, 0.38f},  // a fall: the change bar below the level
        {1.0f, -1.0f, 0.1f, 0.1f, 0.5f},
        {0.0f, 0.0f, 0.5f, 0.5f, 0.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        bar.level = row.level;
        bar.change = row.change;
        bar.barsBuilt = 0;
        bar.Render();
        const sQuad fill = QuadOf(*bar.fillBar), change = QuadOf(*bar.changeBar);
        EXPECT_FLOAT_EQ(fill.x0, 0.5f);
        EXPECT_FLOAT_EQ(fill.x1, 0.55f);
        EXPECT_NEAR(fill.y0, row.fillTop, 1e-6f);
        EXPECT_FLOAT_EQ(fill.y1, 0.5f);
        EXPECT_EQ(fill.z, 0.4f);
        EXPECT_EQ(fill.colour, 0xFF00FF00u);
        EXPECT_FLOAT_EQ(change.x0, 0.5f);
        EXPECT_FLOAT_EQ(change.x1, 0.55f);
        EXPECT_NEAR(change.y0, row.changeTop, 1e-6f);
        EXPECT_NEAR(change.y1, row.changeBottom, 1e-6f);
        EXPECT_EQ(change.z, 0.35f);
        EXPECT_EQ(change.colour, 0xFF0000FFu);
        const sQuad back = QuadOf(*bar.background);
        EXPECT_FLOAT_EQ(back.x0, 0.5f);
        EXPECT_FLOAT_EQ(back.y0, 0.1f);
        EXPECT_FLOAT_EQ(back.x1, 0.55f);
        EXPECT_FLOAT_EQ(back.y1, 0.5f);
        EXPECT_EQ(back.z, 0.45f);
        EXPECT_EQ(back.colour, 0xFFFF0000u);
    }
}

} // namespace
