/*
 * Tests for the list menu and the single button, run against an application stub from
 * t_menusupport and two cRecordingAction objects. One records what the menu reports to its owner
 * and the other records which entries were executed. In OnKey the first argument is the action (0
 * executes, 1 moves down, 2 moves up). A second argument of 2 is left to others, and a false
 * return means the key was taken. OnMouseDown and OnMouseDoubleClick return true when they take
 * the click. The owner hears kId + 1 or kId + 2 when focus wraps out of the bottom or top, and kId
 * + 3 when a click picks a row.
 */
#include <gtest/gtest.h>
#include <boost/shared_ptr.hpp>
#include "Client/graphics/g_textobject.h"
#include "Client/userinterface/u_buttonmenu.h"
#include "Client/userinterface/u_textmenu.h"
#include "t_menusupport.h"

using namespace USERINTERFACE;
using MENUTEST::cRecordingAction;

namespace {

const DWORD kId = 40;

struct TextMenuTest : ::testing::Test
{
    MENUTEST::cMenuResource app;
    cRecordingAction owner;
    // Reference counted. Each AddItem adds a hold and the menus release them, so the tests that
    // add no entry must delete it themselves.
    cRecordingAction* entries = new cRecordingAction();   // owned by the entries' count
};

TEST_F(TextMenuTest, EmptyMenuTakesKeysChangesNothingAndLetsClicksThrough)
{
    cTextMenu menu(&owner, kId, 0.1f, 0.2f);
    // No entry was added, so nothing else would free it.
    delete entries;
    for (DWORD action = 0; action < 5; ++action)
        EXPECT_FALSE(menu.OnKey(action, 0)) << action;
    EXPECT_EQ(menu.selected, 0u);
    EXPECT_FALSE(menu.OnMouseDown(0, MATH::cVector2(0.2f, 0.2f)));
    EXPECT_FLOAT_EQ(menu.bottomRight.y, menu.topLeft.y);
    // Built at x = 0.1, the menu is 0.5 wide and has no height with no rows.
    EXPECT_FLOAT_EQ(menu.bottomRight.x, 0.6f);
    EXPECT_TRUE(owner.ids.empty());
}

TEST_F(TextMenuTest, SelectionWrapsAndTellsTheOwnerTheFocusLeaves)
{
    cTextMenu menu(&owner, kId, 0.1f, 0.2f);
    for (DWORD i = 0; i < 3; ++i)
        menu.AddItem("entry", entries, 100 + i);
    menu.OnKey(1, 0);
    menu.OnKey(1, 0);
    EXPECT_EQ(menu.selected, 2u);
    EXPECT_TRUE(owner.ids.empty());
    // The third press wraps from row 2 to row 0 and reports kId + 1. The up press then wraps back
    // to row 2 and reports kId + 2.
    menu.OnKey(1, 0);
    EXPECT_EQ(menu.selected, 0u);
    menu.OnKey(2, 0);
    EXPECT_EQ(menu.selected, 2u);
    EXPECT_EQ(owner.ids, (std::vector<DWORD>{kId + 1, kId + 2}));
    // Releases and keys that are not a menu's are left to others.
    EXPECT_TRUE(menu.OnKey(1, 2));
    EXPECT_TRUE(menu.OnKey(3, 0));
    EXPECT_EQ(menu.selected, 2u);
    // Action 0 executes the selected entry, so its id 100 + 2 is recorded.
    menu.OnKey(0, 0);
    EXPECT_EQ(entries->ids, std::vector<DWORD>{102});

    // With no owner, wrapping still happens and there is simply no one to notify.
    cTextMenu orphan(nullptr, kId, 0.1f, 0.2f);
    orphan.AddItem("a", entries, 1);
    orphan.AddItem("b", entries, 2);
    orphan.OnKey(2, 0);
    EXPECT_EQ(orphan.selected, 1u);
    orphan.OnKey(1, 0);
    EXPECT_EQ(orphan.selected, 0u);
}

TEST_F(TextMenuTest, ClicksPickRowsAndRowsPastTheEndAreNotTaken)
{
    cTextMenu menu(&owner, kId, 0.1f, 0.2f);
    for (DWORD i = 0; i < 3; ++i)
        menu.AddItem("entry", entries, i);
    menu.highlight = 0;
    // Row = floor((y − 0.2 + 0.004) / 0.022). For example, y = 0.233 gives floor(0.037 / 0.022) =
    // 1, and y = 0.266 gives 3, which equals the count of 3 and is not taken.
    struct { float y; bool taken; DWORD selected; } cases[] = {
        {0.2f + 0.001f, true, 0},
        {0.2f - 0.003f, true, 0},           // rows are shifted up by 0.004
        {0.2f + 0.022f * 1.5f, true, 1},
        {0.2f + 0.022f * 2.5f, true, 2},
        {0.2f + 0.022f * 3.0f, false, 2},   // at the entry count
        {0.2f + 0.3f, false, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(menu.OnMouseDown(0, MATH::cVector2(0.2f, c.y)), c.taken) << c.y;
        EXPECT_EQ(menu.selected, c.selected) << c.y;
    }
    // Any taken click sets highlight to 1, whatever it was before.
    EXPECT_EQ(menu.highlight, 1);
    // Four clicks were taken, one kId + 3 each. The two past the end report nothing.
    EXPECT_EQ(owner.ids, (std::vector<DWORD>{kId + 3, kId + 3, kId + 3, kId + 3}));
    // Other buttons are swallowed without effect.
    EXPECT_TRUE(menu.OnMouseDown(1, MATH::cVector2(0.2f, 0.2f + 0.001f)));
    EXPECT_EQ(menu.selected, 2u);
    // A double click executes the entry it lands on.
    EXPECT_TRUE(menu.OnMouseDoubleClick(0, MATH::cVector2(0.2f, 0.2f + 0.03f)));
    // y = 0.23 gives floor(0.034 / 0.022) = 1, so entry 1 runs.
    EXPECT_EQ(entries->ids, std::vector<DWORD>{1});
}

TEST_F(TextMenuTest, TenEntriesAreDrawnFurtherApartThanTheirRows)
{
    cTextMenu menu(&owner, kId, 0.1f, 0.2f);
    for (DWORD i = 0; i < 10; ++i)
        menu.AddItem("entry", entries, i);
    // The hit box grows 0.022 per entry: 10 × 0.022 = 0.22.
    EXPECT_NEAR(menu.bottomRight.y - menu.topLeft.y, 0.22f, 1e-6);
    // The tenth label sits near 9 × 0.0225 below the top, so the drawn spacing is slightly larger
    // than the click rows.
    EXPECT_NEAR(menu.text->Elements().at(9).position.y, 0.2f + 0.2025f, 0.002f);
}

TEST_F(TextMenuTest, SharedActionGoesWithItsLastEntry)
{
    bool deleted = false;
    // The flag is set when the action is destroyed.
    cRecordingAction* shared = new cRecordingAction(&deleted);
    delete entries;
    {
        boost::shared_ptr<cTextMenu> a(new cTextMenu(&owner, 1, 0, 0));
        {
            cTextMenu b(&owner, 2, 0, 0);
            a->AddItem("a", shared, 1);
            b.AddItem("b", shared, 2);
            b.AddItem("c", shared, 3);
            // One hold per entry, across both menus.
            EXPECT_EQ(shared->ReferenceCount(), 3u);
        }
        EXPECT_FALSE(deleted);
        // Destroying b released its two holds, leaving only a's.
        EXPECT_EQ(shared->ReferenceCount(), 1u);
    }
    EXPECT_TRUE(deleted);
}

// An entry whose action closes the screen the menu belongs to: the menu is
// gone when the action returns.
TEST_F(TextMenuTest, EntryThatDestroysItsOwnMenu)
{
    boost::shared_ptr<cTextMenu> menu(new cTextMenu(&owner, kId, 0, 0));
    entries->onExecute = [&](DWORD) { menu.reset(); };
    // This hold keeps the count above zero when the menu, destroyed inside onExecute, releases its
    // entries. The action therefore outlives the menu until the release at the end.
    entries->AddReference();   // the screen's own hold, as the star base keeps
    menu->AddItem("close", entries, 7);
    // The key is still reported as taken even though the menu no longer exists.
    EXPECT_FALSE(menu->OnKey(0, 0));
    EXPECT_FALSE(menu);
    EXPECT_EQ(entries->ids, std::vector<DWORD>{7});
    entries->ReleaseReference();
}

TEST(ButtonMenuTest, KeysClicksAndDoubleClicks)
{
    MENUTEST::cMenuResource app;
    cRecordingAction owner;
    cButtonMenu button("Buy", &owner, kId, 0.3f, 0.0f);
    EXPECT_EQ(button.highlight, 0);
    // A button built at x = 0.3 is 0.25 wide and 0.02 high.
    EXPECT_NEAR(button.bottomRight.x, 0.55f, 1e-6);
    EXPECT_NEAR(button.bottomRight.y, 0.02f, 1e-6);
    // Actions 0, 1 and 2 each report kId plus the action to the owner and are taken. Action 3 and
    // a release are passed on.
    EXPECT_FALSE(button.OnKey(0, 0));
    EXPECT_FALSE(button.OnKey(1, 0));
    EXPECT_FALSE(button.OnKey(2, 0));
    EXPECT_TRUE(button.OnKey(3, 0));
    EXPECT_TRUE(button.OnKey(0, 2));
    EXPECT_EQ(owner.ids, (std::vector<DWORD>{kId, kId + 1, kId + 2}));
    owner.ids.clear();

    // Both ends of the band are excluded, but the click is still taken.
    EXPECT_TRUE(button.OnMouseDown(0, MATH::cVector2(0.31f, 0.0f)));
    EXPECT_TRUE(button.OnMouseDown(0, MATH::cVector2(0.31f, 0.02f)));
    EXPECT_TRUE(owner.ids.empty());
    EXPECT_EQ(button.highlight, 0);
    // Only a press strictly inside 0 < y < 0.02 highlights and reports kId + 3.
    EXPECT_TRUE(button.OnMouseDown(0, MATH::cVector2(0.31f, 0.01f)));
    EXPECT_EQ(button.highlight, 1);
    EXPECT_EQ(owner.ids, std::vector<DWORD>{kId + 3});
    owner.ids.clear();
    // A double click activates even when its press missed the band.
    EXPECT_TRUE(button.OnMouseDoubleClick(0, MATH::cVector2(0.31f, 0.02f)));
    EXPECT_EQ(owner.ids, std::vector<DWORD>{kId});

    // Without an owner, keys and double clicks are handled without reporting.
    cButtonMenu orphan("x", nullptr, 0, 0, 0);
    EXPECT_FALSE(orphan.OnKey(0, 0));
    EXPECT_TRUE(orphan.OnMouseDoubleClick(0, MATH::cVector2(0.1f, 0.01f)));
}

} // namespace
