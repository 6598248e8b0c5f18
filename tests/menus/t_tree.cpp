/*
 * Tests for the tree menu: cursor movement over visible branches, collapsing and expanding, and
 * the vertex layout built by Update. The fixture builds Metals (Iron, Gold (Nuggets)) and Gases
 * under tree.root and puts the cursor on the first branch. Actions 1 and 2 move down and up, 3
 * collapses, 4 expands and 0 reports kId. Leaving the list at either end clears the cursor and
 * reports kId + 1 or kId + 2. Keys 3 and 4 and off-target clicks reset laidOut, so the tests call
 * Update again before checking the layout or clicking.
 */
#include <gtest/gtest.h>
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/userinterface/u_treemenu.h"
#include "t_menusupport.h"

using namespace USERINTERFACE;
using MENUTEST::cRecordingAction;

namespace {

const DWORD kId = 60;
const float kX = 0.1f;
const float kY = 0.2f;

// Metals (Iron, Gold (Nuggets)), Gases.
struct TreeTest : ::testing::Test
{
    TreeTest() : tree(&owner, kId, kX, kY)
    {
        // Each branch is attached to the parent passed in, in creation order.
        metals = new cTreeBranch("Metals", tree.root);
        iron = new cTreeBranch("Iron", metals);
        gold = new cTreeBranch("Gold", metals);
        nuggets = new cTreeBranch("Nuggets", gold);
        gases = new cTreeBranch("Gases", tree.root);
        tree.SelectFirst();
    }
    // Every key in these tests must be taken, including moves off either end.
    void Key(DWORD action) { EXPECT_FALSE(tree.OnKey(action, 0)); }

    MENUTEST::cMenuResource app;
    cRecordingAction owner;
    cTreeMenu tree;
    cTreeBranch* metals;
    cTreeBranch* iron;
    cTreeBranch* gold;
    cTreeBranch* nuggets;
    cTreeBranch* gases;
};

TEST_F(TreeTest, CursorWalksVisibleBranchesAndLeavesAtBothEnds)
{
    EXPECT_EQ(tree.GetCurrentBranch(), metals);
    Key(4);
    Key(1);
    EXPECT_EQ(tree.GetCurrentBranch(), iron);
    Key(1);
    Key(4);
    Key(1);
    EXPECT_EQ(tree.GetCurrentBranch(), nuggets);
    // Nuggets is the last visible row under Gold, so moving down leaves both Gold and Metals.
    Key(1);   // climbs two levels
    EXPECT_EQ(tree.GetCurrentBranch(), gases);
    Key(1);
    EXPECT_EQ(tree.GetCurrentBranch(), nullptr);
    EXPECT_EQ(owner.ids, std::vector<DWORD>{kId + 1});
    // With no cursor, up starts at the last visible row.
    Key(2);   // re-enters at the bottom, deepest branch first
    EXPECT_EQ(tree.GetCurrentBranch(), gases);
    Key(2);
    EXPECT_EQ(tree.GetCurrentBranch(), nuggets);
    Key(2);
    EXPECT_EQ(tree.GetCurrentBranch(), gold);
    Key(2);
    Key(2);
    EXPECT_EQ(tree.GetCurrentBranch(), metals);
    Key(2);
    EXPECT_EQ(tree.GetCurrentBranch(), nullptr);
    EXPECT_EQ(owner.ids, (std::vector<DWORD>{kId + 1, kId + 2}));
    Key(1);
    EXPECT_EQ(tree.GetCurrentBranch(), metals);
    Key(0);
    EXPECT_EQ(owner.ids.back(), kId);
}

TEST_F(TreeTest, LeftAndRightCollapseAndExpandOnlyWhereThereAreChildren)
{
    tree.Update(0);
    // Key 3 clears laidOut even when there is nothing to collapse.
    Key(3);   // collapsed already
    EXPECT_EQ(tree.laidOut, 0);
    Key(4);
    EXPECT_EQ(metals->expanded, 1);
    Key(1);
    tree.Update(0);
    // Expanding a leaf changes nothing but still clears laidOut.
    Key(4);   // Iron has no children
    EXPECT_EQ(iron->expanded, 0);
    EXPECT_EQ(tree.laidOut, 0);
    Key(2);
    Key(3);
    EXPECT_EQ(metals->expanded, 0);
    // Collapsing keeps the cursor on the collapsed branch.
    EXPECT_EQ(tree.GetCurrentBranch(), metals);

    // A tree with no branches: moves, Update and Render must cope with an empty root.
    cTreeMenu empty(&owner, kId, kX, kY);
    empty.SelectFirst();
    empty.OnKey(1, 0);
    empty.OnKey(2, 0);
    empty.OnKey(4, 0);
    EXPECT_EQ(empty.GetCurrentBranch(), nullptr);
    empty.Update(0);
    empty.Render();
}

TEST_F(TreeTest, LayoutPlacesTargetsIconsAndTheBar)
{
    metals->expanded = 1;
    tree.Update(0);
    ASSERT_EQ(tree.laidOut, 1);
    // Metals, Iron, Gold, Gases visible; Metals and Gold have icons.
    EXPECT_EQ(tree.lineVertexCount, 16u);
    EXPECT_EQ(tree.iconVertexCount, 12u);
    ASSERT_TRUE(tree.lines);
    // The line buffer holds the 16 row vertices plus 6 more for the bar.
    EXPECT_EQ(tree.lines->count_, 16u + 6u);
    ASSERT_TRUE(tree.icons);
    const auto* v = reinterpret_cast<const GRAPHICS::cVertex_T*>(tree.icons->vertices_.data());
    // Expanded Metals: lower half; collapsed Gold: upper half. v at the
    // lower edge (larger y) is the first of the pair.
    for (int i = 0; i < 6; ++i) {
        // Rows are 0.017 high and an icon's top sits 0.012 above its row's lower edge. Metals is
        // row 1 and Gold is row 3, below kY + 0.051.
        float top = kY + 0.017f - 0.012f;
        EXPECT_NEAR(v[i].tv, v[i].y > top + 0.001f ? 0.5f : 1.0f, 1e-6) << i;
        EXPECT_NEAR(v[6 + i].tv, v[6 + i].y > kY + 0.051f ? 0.0f : 0.5f, 1e-6) << i;
    }
    // Four rows of 0.017 make up the height of the hit box.
    EXPECT_NEAR(tree.bottomRight.y, kY + 4 * 0.017f, 1e-5);

    // The label of Metals spans x + 0.025 .. x + 0.125, borders included.
    float row = kY + 0.017f;
    EXPECT_TRUE(tree.OnMouseDown(0, MATH::cVector2(kX + 0.125f, row)));
    EXPECT_EQ(owner.ids, std::vector<DWORD>{kId + 3});
    // Just past the label the click is not taken, yet the layout is still invalidated.
    EXPECT_FALSE(tree.OnMouseDown(0, MATH::cVector2(kX + 0.13f, row)));
    EXPECT_EQ(tree.laidOut, 0);

    // The expander toggles; a double click on it flips twice and activates.
    tree.Update(0);
    EXPECT_TRUE(tree.OnMouseDown(0, MATH::cVector2(kX + 0.01f, row)));
    EXPECT_EQ(metals->expanded, 0);
    tree.Update(0);
    owner.ids.clear();
    // The press and the double click each toggle, so Metals ends up expanded again. The owner
    // hears kId + 3 from the press and kId from the activation.
    EXPECT_TRUE(tree.OnMouseDoubleClick(0, MATH::cVector2(kX + 0.01f, row)));
    EXPECT_EQ(metals->expanded, 1);
    EXPECT_EQ(owner.ids, (std::vector<DWORD>{kId + 3, kId}));
    tree.Render();
}

} // namespace
