/*
 * Tests cTableMenu, a table with a header, rows and scroll lines, whose cursor moves by key
 * actions and by clicks given as offsets below its top left corner. The owner is a recording
 * action, so each test reads back the ids the table sent, which are kId or kId plus a small
 * offset. Key action 1 moves down, 2 moves up, and 0 activates an entry or pages from a scroll
 * line.
 */
#include <gtest/gtest.h>
#include <string>
#include "Client/graphics/g_textobject.h"
#include "Client/userinterface/u_tablemenu.h"
#include "t_menusupport.h"

using namespace USERINTERFACE;
using MENUTEST::cRecordingAction;

namespace {

const DWORD kId = 20;
const float kX = 0.1f;
const float kY = 0.1f;

struct TableTest : ::testing::Test
{
    // capacity lines between the scroll lines, one header, `rows` data lines
    // with ids 1000 + r.
    cTableMenu& Make(DWORD capacity, DWORD rows, DWORD linesPerEntry = 1)
    {
        table.reset(new cTableMenu(&owner, kId, capacity, kX, kY));
        table->columnWidths = {0.1f, 0.2f};
        table->linesPerEntry = linesPerEntry;
        table->AddHeader({"Name", "Price"});
        for (DWORD r = 0; r < rows; ++r) {
            cTableMenuItem line;
            line.id = 1000 + r;
            line.cells = {"n" + std::to_string(r), "p"};
            table->AddRow(line);
        }
        table->Update(0);
        return *table;
    }
    void Key(DWORD action) { table->OnKey(action, 0); }
    // Clicks land at kX + 0.05, inside the first column, at a height d below the top.
    bool Click(float d) { return table->OnMouseDown(0, MATH::cVector2(kX + 0.05f, kY + d)); }

    MENUTEST::cMenuResource app;
    cRecordingAction owner;
    boost::shared_ptr<cTableMenu> table;
};

TEST_F(TableTest, RowsThatFitShowNoScrollLinesAndTheFocusLeavesAtBothEnds)
{
    // Three rows fit in a capacity of six, so all are visible; moving down past the last row
    // (cursor 2, id 1002) hides the bar, and leaving at the bottom and then at the top after
    // EnterFromAbove gives kId + 1 and kId + 2.
    cTableMenu& t = Make(6, 3);
    EXPECT_EQ(t.visibleLines, 3u);
    EXPECT_FALSE(t.MoreBelow());
    Key(1);
    Key(1);
    EXPECT_EQ(t.cursor, 2u);
    EXPECT_EQ(t.GetSelectedId(), 1002u);
    Key(1);
    EXPECT_EQ(t.showBar, 0);
    EXPECT_EQ(t.onScrollDown, 0);
    t.EnterFromAbove();
    Key(2);
    EXPECT_EQ(owner.ids, (std::vector<DWORD>{kId + 1, kId + 2}));
    // The width is the two column widths, 0.1 + 0.2.
    EXPECT_NEAR(t.bottomRight.x, kX + 0.3f, 1e-6);
    EXPECT_NEAR(t.bottomRight.y, kY + 0.044f + 0.022f + 0.066f, 1e-6);
}

TEST_F(TableTest, ScrollDownLineIsReachedWithoutScrollingAndEnterPagesToTheEnd)
{
    // With capacity 4, three lines are visible; three down moves reach the Scroll Down line
    // without scrolling, and each action 0 there pages one line until firstLine 2 shows the last
    // row, where the cursor lands on id 1004.
    cTableMenu& t = Make(4, 5);   // 3 of 5 lines visible
    EXPECT_EQ(t.visibleLines, 3u);
    Key(1);
    Key(1);
    Key(1);
    EXPECT_EQ(t.onScrollDown, 1);
    EXPECT_EQ(t.showBar, 0);
    EXPECT_EQ(t.firstLine, 0u);
    Key(0);
    EXPECT_EQ(t.firstLine, 1u);
    EXPECT_EQ(t.onScrollDown, 1);
    Key(0);
    EXPECT_EQ(t.firstLine, 2u);
    EXPECT_EQ(t.onScrollDown, 0);
    EXPECT_EQ(t.showBar, 1);
    EXPECT_EQ(t.cursor, 2u);
    EXPECT_EQ(t.GetSelectedId(), 1004u);
    Key(0);
    EXPECT_EQ(owner.ids, std::vector<DWORD>{kId});
    // Back up: the cursor climbs to the top, then onto "Scroll Up".
    Key(2);
    Key(2);
    Key(2);
    EXPECT_EQ(t.onScrollUp, 1);
    Key(0);
    Key(0);
    EXPECT_EQ(t.firstLine, 0u);
    EXPECT_EQ(t.onScrollUp, 0);
    EXPECT_EQ(t.cursor, 0u);
    EXPECT_TRUE(Click(0.022f * 5.5f));   // the "Scroll Down" band
    EXPECT_EQ(t.onScrollDown, 1);
}

// Two-line entries paged over three visible lines end with a line past the
// data; the text left there by a longer earlier fill is not drawn.
TEST_F(TableTest, PagingNeverDrawsLinesPastTheData)
{
    // With two lines per entry and capacity 5, four lines are visible; the second table, with
    // capacity 4, shows three, and after two pages firstLine 4 leaves only two lines to draw.
    cTableMenu& t = Make(5, 8, 2);
    t.ClearRows();
    t.ResetScroll();
    for (DWORD r = 0; r < 6; ++r) {
        cTableMenuItem line;
        line.cells = {"a", "b"};
        t.AddRow(line);
    }
    EXPECT_EQ(t.visibleLines, 4u);
    EXPECT_EQ(t.DrawnLines(), 4u);
    t.onScrollDown = 1;
    Key(0);
    EXPECT_EQ(t.firstLine, 2u);
    EXPECT_EQ(t.DrawnLines(), 4u);
    cTableMenu& odd = Make(4, 8, 2);
    odd.ClearRows();
    for (DWORD r = 0; r < 6; ++r) {
        cTableMenuItem line;
        line.cells = {"a", "b"};
        odd.AddRow(line);
    }
    EXPECT_EQ(odd.visibleLines, 3u);
    odd.onScrollDown = 1;
    Key(0);
    Key(0);
    EXPECT_EQ(odd.firstLine, 4u);
    EXPECT_EQ(odd.DrawnLines(), 2u);
    EXPECT_EQ(odd.cellText->Elements().count(2 * 6), 1u);   // the earlier fill's line 6
}

TEST_F(TableTest, EmptyTableIgnoresEnterButStillTakesTheFocus)
{
    // With no rows, action 0 sends nothing and the selected id is 0, yet entering still shows the
    // bar; EnterFromBelow, Update and Render only have to run.
    cTableMenu& t = Make(4, 0);
    Key(0);
    EXPECT_TRUE(owner.ids.empty());
    t.showBar = 0;
    t.EnterFromAbove();
    EXPECT_EQ(t.showBar, 1);
    EXPECT_EQ(t.GetSelectedId(), 0u);
    t.EnterFromBelow();
    t.Update(0);
    t.Render();
}

TEST_F(TableTest, ClicksOnHeadersSelectTheFirstEntryBecauseTheRowIsTruncated)
{
    // With one line per entry, offsets 0.03 and 0.05 pick entry 0 and 0.07 picks entry 1; with two
    // lines per entry, 0.105 still picks entry 0 and 0.115 picks entry 1; every taken click sends
    // kId + 3.
    struct { DWORD linesPerEntry; float d; bool taken; DWORD cursor; } cases[] = {
        {1, 0.03f, true, 0},    // header line
        {1, 0.050f, true, 0},
        {1, 0.070f, true, 1},
        {1, 0.010f, false, 0},  // "Scroll Up" band while unscrolled: falls to the entry test
        {1, -0.03f, false, 0},
        {1, 0.022f * 6.0f, false, 0},   // past the visible entries
        {2, 0.03f, true, 0},
        {2, 0.105f, true, 0},
        {2, 0.115f, true, 1},
    };
    for (const auto& c : cases) {
        cTableMenu& t = Make(8, 4, c.linesPerEntry);
        owner.ids.clear();
        EXPECT_EQ(Click(c.d), c.taken) << c.linesPerEntry << " " << c.d;
        EXPECT_EQ(t.cursor, c.cursor) << c.linesPerEntry << " " << c.d;
        if (c.taken) {
            EXPECT_EQ(owner.ids, std::vector<DWORD>{kId + 3});
        }
    }
    cTableMenu& t = Make(8, 4, 2);
    Click(0.115f);
    EXPECT_EQ(t.GetSelectedId(), 1002u);   // the first line of entry 1
}

TEST_F(TableTest, DoubleClickOnAnEntryActivatesIt)
{
    Make(6, 3);
    // The double click sends kId + 3 and then kId; a point below the rows is not taken.
    EXPECT_TRUE(table->OnMouseDoubleClick(0, MATH::cVector2(kX + 0.05f, kY + 0.075f)));
    EXPECT_EQ(owner.ids, (std::vector<DWORD>{kId + 3, kId}));
    EXPECT_FALSE(table->OnMouseDoubleClick(0, MATH::cVector2(kX + 0.05f, kY + 0.3f)));
}

} // namespace
