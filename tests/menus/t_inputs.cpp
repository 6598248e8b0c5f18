#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Client/graphics/g_textobject.h"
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

} // namespace
