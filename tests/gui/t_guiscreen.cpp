// The pointer and the console drawn on a real device (offscreen driver).
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Client/graphics/g_render.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Client/userinterface/u_mousejoystickin.h"
#include "support/t_screenapp.h"

namespace {

const UINT W = 320;
const UINT H = 240;

// The application with a device, shaders, vertex buffers, the generated
// fonts and cursor, in a fresh runtime folder.
struct ScreenFixture : ::testing::Test, TESTSUPPORT::cScreenApp
{
    ScreenFixture() : TESTSUPPORT::cScreenApp("gui", {"txt0.png", "txt0font.fnt", "hud5.png"}, W, H) {}

    // Lit pixels inside and outside a box given in overlay units.
    static void Count(const std::vector<uint8_t>& pixels, float x0, float y0, float x1, float y1, int* inside,
                      int* outside)
    {
        *inside = *outside = 0;
        for (int y = 0; y < int(H); ++y)
            for (int x = 0; x < int(W); ++x) {
                const uint8_t* p = &pixels[(size_t(y) * W + size_t(x)) * 4];
                if (std::max({p[0], p[1], p[2]}) < 100)
                    continue;
                const bool in = x >= int(x0 * W) - 1 && x <= int(x1 * W) + 1 && y >= int(y0 * W) - 1 &&
                                y <= int(y1 * W) + 1;
                ++(in ? *inside : *outside);
            }
    }
};

} // namespace

TEST_F(ScreenFixture, CursorIsDrawnAtItsHotSpot)
{
    ASSERT_TRUE(ready);
    USERINTERFACE::cMouseJoystickIn pointer;
    pointer.SetMode(1);
    DIDEVICEOBJECTDATA left{};
    left.dwOfs = DIMOFS_X;
    left.dwData = DWORD(-125);
    pointer.Process({left}, 0.01f);   // to (0.25, 0.375)
    const std::vector<uint8_t> pixels = Frame([&] { pointer.Render(); });
    int inside = 0, outside = 0;
    Count(pixels, 0.25f - 0.00375f, 0.375f - 0.00125f, 0.25f + 0.01625f, 0.375f + 0.02125f, &inside, &outside);
    EXPECT_GT(inside, 5);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(resource.errortext_.empty()) << resource.errortext_;
}

// A row of text reaches this far below its position, descenders included
// (glyphs are taller than the line step).
const float kRowDepth = 0.045f;

// Closed: only the shown lines, in the top rows. Open with a line far wider
// than the screen: the input row is drawn through its window and nothing
// lands below it.
TEST_F(ScreenFixture, ConsoleDrawsItsRowsOnly)
{
    ASSERT_TRUE(ready);
    USERINTERFACE::GAUGES::cConsole console;
    console.AddLine("First line");
    console.AddLine("Second line");
    int inside = 0, outside = 0;
    Count(Frame([&] { console.Render(); }), 0.0f, 0.0f, 1.0f, 0.0225f + kRowDepth, &inside, &outside);
    EXPECT_GT(inside, 30);
    EXPECT_EQ(outside, 0);

    console.OnKey(USERINTERFACE::GAUGES::cConsole::ACTION_TOGGLE, 0);
    for (int i = 0; i < 228; ++i)
        console.Type(char('a' + i % 26));
    console.ShowInput();
    for (DWORD key : {DWORD(USERINTERFACE::GAUGES::cConsole::KEY_END), DWORD(USERINTERFACE::GAUGES::cConsole::KEY_HOME)}) {
        SCOPED_TRACE(key);
        console.CursorKey(key);
        Count(Frame([&] { console.Render(); }), 0.0f, 0.0f, 1.0f, 0.09f + kRowDepth, &inside, &outside);
        EXPECT_GT(inside, 100);
        EXPECT_EQ(outside, 0);
    }
    EXPECT_TRUE(resource.errortext_.empty()) << resource.errortext_;
}
