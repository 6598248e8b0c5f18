// The menu widgets drawn on a real device (offscreen driver): what they draw
// lands inside their rectangles, the selection bar is blue, and nothing
// fails on the way.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Client/graphics/g_render.h"
#include "Client/processing/p_resource.h"
#include "Client/objects/o_objectlist.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_processor.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_treemenu.h"
#include "support/t_screenapp.h"

namespace {

using namespace USERINTERFACE;

const UINT W = 320;
const UINT H = 240;
// A row of text reaches this far below its position, descenders included.
const float kRowDepth = 0.045f;

struct MenuScreenFixture : ::testing::Test, TESTSUPPORT::cScreenApp
{
    MenuScreenFixture()
        : TESTSUPPORT::cScreenApp("menus", {"txt0.png", "txt0font.fnt", "effect8.png", "hud6.png"}, W, H)
    {
    }

    // Pixels lit (any channel over 60) inside and outside a box in overlay
    // units, a pixel of slack around it; `blue` counts pure-blue ones inside.
    static void Count(const std::vector<uint8_t>& pixels, float x0, float y0, float x1, float y1, int* inside,
                      int* outside, int* blue)
    {
        *inside = *outside = *blue = 0;
        for (int y = 0; y < int(H); ++y)
            for (int x = 0; x < int(W); ++x) {
                const uint8_t* p = &pixels[(size_t(y) * W + size_t(x)) * 4];
                if (std::max({p[0], p[1], p[2]}) < 60)
                    continue;
                const bool in = x >= int(x0 * W) - 1 && x <= int(x1 * W) + 1 && y >= int(y0 * W) - 1 &&
                                y <= int(y1 * W) + 1;
                ++(in ? *inside : *outside);
                if (in && p[0] > 200 && p[1] < 40 && p[2] < 40)
                    ++*blue;
            }
    }
};

TEST_F(MenuScreenFixture, TableDrawsItsGridBarAndCellsInsideItsRectangle)
{
    ASSERT_TRUE(ready);
    cTableMenu table(nullptr, 0, 4, 0.1f, 0.1f);
    table.columnWidths = {0.2f, 0.2f};
    table.AddHeader({"Name", "Price"});
    for (int r = 0; r < 6; ++r) {
        cTableMenuItem line;
        line.cells = {"Item", "12"};
        table.AddRow(line);
    }
    table.Update(0);
    int inside = 0, outside = 0, blue = 0;
    // "Scroll Down" is placed 0.375 right of the table's left edge, and
    // glyphs reach a row's depth below their line.
    Count(Frame([&] { table.Render(); }), table.topLeft.x, table.topLeft.y, table.topLeft.x + 0.375f + 0.3f,
          table.bottomRight.y + kRowDepth, &inside, &outside, &blue);
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(blue, 100);
    EXPECT_TRUE(resource.errortext_.empty()) << resource.errortext_;
}

TEST_F(MenuScreenFixture, TreeAndTextMenuDrawInsideTheirRectangles)
{
    ASSERT_TRUE(ready);
    cTreeMenu tree(nullptr, 0, 0.1f, 0.1f);
    cTreeBranch* metals = new cTreeBranch("Metals", tree.root);
    new cTreeBranch("Iron", metals);
    new cTreeBranch("Gases", tree.root);
    metals->expanded = 1;
    tree.SelectFirst();
    tree.Update(0);
    int inside = 0, outside = 0, blue = 0;
    Count(Frame([&] { tree.Render(); }), 0.1f, 0.1f - 0.012f, 0.1f + 0.375f, tree.bottomRight.y + kRowDepth, &inside,
          &outside, &blue);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    cTextMenu menu(nullptr, 0, 0.2f, 0.3f);
    menu.AddItem("Buy/Sell Fuel", nullptr, 1);
    menu.AddItem("Launch Ship", nullptr, 0);
    Count(Frame([&] { menu.Render(); }), 0.2f, 0.3f, 0.7f, menu.bottomRight.y + kRowDepth, &inside, &outside, &blue);
    EXPECT_GT(inside, 30);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(resource.errortext_.empty()) << resource.errortext_;
}

// The docked screen: the main menu through the GUI manager and the status
// line; while a transaction is verified only its message is drawn.
TEST_F(MenuScreenFixture, DockedScreenShowsMenuAndStatusOrOnlyTheWaitingMessage)
{
    ASSERT_TRUE(ready);
    resource.keycontrol_.reset(new USERINTERFACE::cKeyControl());
    resource.guimanager_.reset(new USERINTERFACE::cGuiManager());
    resource.processor_.reset(new PROCESSING::cProcessor());
    resource.objectlist_.reset(new OBJECTS::cObjectList());
    resource.state_ = new PROCESSING::cDockingState();
    USERINTERFACE::cStarBaseInterface& base = *PROCESSING::DockedState()->starbase_;
    base.Update(0);
    auto draw = [&] {
        resource.guimanager_->Render();
        base.Render();
    };
    int menu = 0, status = 0, message = 0, other = 0, blue = 0;
    std::vector<uint8_t> pixels = Frame(draw);
    Count(pixels, 0.076f, 0.108f, 0.576f, 0.108f + 8 * 0.0225f + kRowDepth, &menu, &other, &blue);
    Count(pixels, 0.27f, 0.69f, 1.0f, 0.75f, &status, &other, &blue);
    EXPECT_GT(menu, 200);
    EXPECT_GT(status, 50);
    int all = 0;
    Count(pixels, 0.0f, 0.0f, 1.0f, 0.75f, &all, &other, &blue);
    EXPECT_EQ(all, menu + status);

    base.verifying = 1;
    pixels = Frame(draw);
    Count(pixels, 0.5f, 0.5f, 1.0f, 0.5f + kRowDepth, &message, &other, &blue);
    EXPECT_GT(message, 30);
    EXPECT_EQ(other, 0);
    base.verifying = 0;
    delete resource.state_;
    resource.state_ = nullptr;
    EXPECT_TRUE(resource.errortext_.empty()) << resource.errortext_;
}

} // namespace
