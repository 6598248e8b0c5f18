/*
 * Tests the commodity trade menu against the docked star base the fixture provides. The menu shows
 * a tree of commodity groups, a table with two rows per commodity of the selected group, an amount
 * sheet and a Back button. The fixture seeds commodity records and gives the ship 12 units of 19
 * out of 42.7 total space. Tests cover row order and formatting, sheet limits, request bytes on
 * confirm, focus moves between tree, table, sheet and Back, refusals when data changes, and counts
 * beyond the signed range.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>
#include "Client/graphics/g_textobject.h"
#include "Client/objects/o_dockedship.h"
#include "Client/userinterface/u_buttonmenu.h"
#include "Client/userinterface/u_commoditymenu.h"
#include "Client/userinterface/u_commodityselectmenu.h"
#include "Client/userinterface/u_menukeys.h"
#include "Client/userinterface/u_numberselectmenu.h"
#include "Client/userinterface/u_starbasedata.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_treebranch.h"
#include "Client/userinterface/u_treemenu.h"
#include "tests/trade/t_tradefixture.h"

using namespace USERINTERFACE;
using TRADETEST::TradeFixture;

namespace {

struct CommodityMenu : TradeFixture
{
    // Dock() returns the star base interface, kept by reference for the tests.
    CommodityMenu() : starbase(Dock())
    {
        // Chemicals are 15, 16, 19, 20, 33; 16 has no record here.
        for (DWORD id : {33u, 15u, 20u, 19u, 1u}) {
            sCommodityItem record;
            record.id = id;
            starbase.data->commodities[id] = record;
        }
        starbase.dockedShip->cargo_[19] = 12;
        starbase.dockedShip->totalspace_ = 42.7f;   // 30.7 free beside the cargo
    }

    void Press(cGuiElement& element, DWORD key) { element.OnKey(key, MENUKEY_PRESSED); }

    std::vector<DWORD> RowIds(const cCommodityMenu& menu)
    {
        // Each commodity takes a pair of rows and only the even-indexed row is read for ids; for
        // example, 8 rows give 4 ids.
        std::vector<DWORD> ids;
        for (size_t i = 0; i < menu.table->rows.size(); i += 2)
            ids.push_back(menu.table->rows[i].id);
        return ids;
    }

    // Walks the tree's cursor to the named branch.
    void SelectBranch(cCommodityMenu& menu, const std::string& name)
    {
        menu.tree->SelectFirst();
        // At most 10 steps. A Metals branch passed on the way is expanded so that branches beneath
        // it can be reached.
        for (int i = 0; i < 10 && menu.tree->GetCurrentBranch()->name != name; ++i) {
            if (menu.tree->GetCurrentBranch()->name == "Metals")
                menu.tree->GetCurrentBranch()->expanded = 1;
            menu.tree->SelectNext();
        }
        // filled is cleared before the Update so the table is built for the branch now selected.
        menu.filled = 0;
        menu.Update(0.016f);
    }

    cStarBaseInterface& starbase;
};

} // namespace

TEST_F(CommodityMenu, TableShowsTheGroupsRecordsInAscendingIdWithCargoOrBlanks)
{
    cCommodityMenu menu(&parent);
    menu.Update(0.016f);
    ASSERT_EQ(menu.tree->GetCurrentBranch()->name, "Chemicals");
    // 1 is left out as no chemical, 16 as having no record; 8 rows are 4 commodities times 2.
    EXPECT_EQ(RowIds(menu), (std::vector<DWORD>{15, 19, 20, 33}));   // no 16: no record
    ASSERT_EQ(menu.table->rows.size(), 8u);
    const auto& bare = menu.table->rows[0].cells;      // 15, no cargo
    const auto& bare2 = menu.table->rows[1].cells;
    // Cells are right-aligned to 9 characters; "        0" is eight spaces and the digit.
    EXPECT_EQ(bare[1], "        0");
    EXPECT_EQ(bare[2], "     6332");
    EXPECT_EQ(bare[3], "     4.00");
    EXPECT_EQ(bare[4], "    10.00");
    EXPECT_EQ(bare[5], "    20.00");
    EXPECT_EQ(bare2, (std::vector<std::string>{"", "        0", "    10000", "     0", "    12.00", "    15.00"}));
    const auto& held = menu.table->rows[2].cells;      // 19, 12 carried
    const auto& held2 = menu.table->rows[3].cells;
    // Carrying 12 changes cells in both rows of the pair.
    EXPECT_EQ(held[1], "       12");
    EXPECT_EQ(held2[1], "   120.00");
    EXPECT_EQ(held2[3], "    48.00");
}

TEST_F(CommodityMenu, AnEmptyGroupKeepsTheFocusInTheTree)
{
    cCommodityMenu menu(&parent);
    SelectBranch(menu, "Metals");
    ASSERT_EQ(menu.tree->GetCurrentBranch()->name, "Metals");
    EXPECT_TRUE(menu.table->IsEmpty());
    // Enter on a branch whose table is empty does not move the focus.
    menu.Execute(cCommodityMenu::ID_TREE);   // Enter on the branch
    EXPECT_EQ(menu.focus, cCommodityMenu::FOCUS_TREE);
}

TEST_F(CommodityMenu, SheetRangeTradeAndReturnToTheTable)
{
    cCommodityMenu menu(&parent);
    menu.Update(0.016f);
    // Enter on the tree moves focus to the table on its first entry, 15.
    menu.Execute(cCommodityMenu::ID_TREE);
    ASSERT_EQ(menu.focus, cCommodityMenu::FOCUS_TABLE);
    Press(menu, MENUKEY_DOWN);           // onto 19
    Press(menu, MENUKEY_ENTER);
    ASSERT_EQ(menu.focus, cCommodityMenu::FOCUS_SHEET);
    ASSERT_TRUE(menu.sheet);
    EXPECT_EQ(menu.sheet->commodity, 19u);
    // The minimum is minus the 12 carried, the most that can be sold. The maximum is BuyLimit of
    // the 30.7 free space, which is 30.
    EXPECT_EQ(menu.sheet->amount->minimum, -12);
    EXPECT_EQ(menu.sheet->amount->maximum, 30);
    // While open, the sheet is the menu's only child.
    ASSERT_EQ(menu.children.size(), 1u);

    // A negative amount reads as a sale of its magnitude.
    menu.sheet->amount->value = -5;
    menu.sheet->Execute(cCommoditySelectMenu::ID_AMOUNT);
    menu.sheet->Update(0.016f);
    EXPECT_EQ(menu.sheet->texts->Elements().at(7).text, "Amount to Sell: 5");
    EXPECT_EQ(menu.sheet->texts->Elements().at(9).text, "Mass To Sell: 20.00");

    Press(menu, MENUKEY_ENTER);          // "Confirm Transaction"
    // Commodity 19 appears as 13 00 00 00 and the amount 5 as 05 00 00 00, both little-endian.
    EXPECT_EQ(Sent(), "05 01 13 00 00 00 01 05 00 00 00");
    EXPECT_EQ(starbase.verifying, 1);
    EXPECT_EQ(menu.focus, cCommodityMenu::FOCUS_TABLE);
    EXPECT_FALSE(menu.sheet);
    // Confirming drops the sheet and restores the three children.
    EXPECT_EQ(menu.children.size(), 3u);
    menu.Update(0.016f);

    menu.OnTransactionResult(7);
    EXPECT_EQ(ConsoleLines().back(), "Transaction Failed for unknown reason");
}

TEST_F(CommodityMenu, SheetLimitsFromOddServerValuesStayInRange)
{
    // 0xFFFFFFFF clamps to -2147483647 rather than the int minimum, so negating the limit stays in
    // range.
    EXPECT_EQ(cCommoditySelectMenu::SellLimit(0), 0);
    EXPECT_EQ(cCommoditySelectMenu::SellLimit(0xFFFFFFFFu), -2147483647);
    // 30.7 truncates to 30, negatives and NaN give 0, and infinity clamps to the int maximum.
    EXPECT_EQ(cCommoditySelectMenu::BuyLimit(30.7f), 30);
    EXPECT_EQ(cCommoditySelectMenu::BuyLimit(-4.0f), 0);
    EXPECT_EQ(cCommoditySelectMenu::BuyLimit(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(cCommoditySelectMenu::BuyLimit(std::numeric_limits<float>::infinity()), 2147483647);
}

// A count the server sends reads the same in the table's cells and on the
// sheet, also past the signed range: as the number it is.
TEST_F(CommodityMenu, CountsReadAlikeInTheTableAndOnTheSheet)
{
    const struct
    {
        // Each case writes the same value into the cargo, uobValue and baseAmount of 19: the int
        // maximum, one past it, and the largest DWORD.
        DWORD value;
        const char* cell;
        const char* number;
    } cases[] = {
        {2147483647u, "2147483647", "2147483647"},
        {2147483648u, "2147483648", "2147483648"},
        {4294967295u, "4294967295", "4294967295"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        starbase.dockedShip->cargo_[19] = c.value;
        starbase.data->commodities[19].uobValue = c.value;
        starbase.data->commodities[19].baseAmount = c.value;
        cCommodityMenu menu(&parent);
        menu.Update(0.016f);
        // 19 is the second commodity, so its pair is rows 2 and 3.
        ASSERT_EQ(menu.table->rows.at(2).id, 19u);
        EXPECT_EQ(menu.table->rows[2].cells[1], c.cell);   // on the ship
        EXPECT_EQ(menu.table->rows[2].cells[2], c.cell);   // UOB
        EXPECT_EQ(menu.table->rows[3].cells[2], c.cell);   // on the star base
        // The sheet is built directly for 19, outside any menu.
        boost::shared_ptr<cCommoditySelectMenu> sheet(new cCommoditySelectMenu(&parent, 19));
        sheet->Update(0.016f);
        EXPECT_EQ(sheet->texts->Elements().at(0).text, std::string("Amount on Ship: ") + c.number);
        EXPECT_EQ(sheet->texts->Elements().at(3).text, std::string("Amount on StarBase: ") + c.number);
    }
}

TEST_F(CommodityMenu, ASheetWhoseCommodityIsNoLongerTradedClosesWithoutARequest)
{
    cCommodityMenu menu(&parent);
    menu.Update(0.016f);
    menu.Execute(cCommodityMenu::ID_TREE);
    // Enter opens the sheet for 15; its record is erased before confirming.
    Press(menu, MENUKEY_ENTER);
    ASSERT_TRUE(menu.sheet);
    starbase.data->commodities.erase(15);
    Press(menu, MENUKEY_ENTER);
    EXPECT_FALSE(menu.sheet);
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(starbase.verifying, 0);
}

TEST_F(CommodityMenu, BackFromTheTableReturnsToTheTreeAndFromTheTreeCloses)
{
    cCommodityMenu menu(&parent);
    menu.Update(0.016f);
    menu.Execute(cCommodityMenu::ID_TREE);
    menu.Execute(cCommodityMenu::ID_TABLE + 1);   // the table let the focus go down
    ASSERT_EQ(menu.focus, cCommodityMenu::FOCUS_BACK_FROM_TABLE);
    EXPECT_EQ(menu.back->highlight, 1);
    // Enter on Back reached from the table only returns to the tree, and the parent gets nothing;
    // Back reached from the tree passes 0 to the parent.
    Press(menu, MENUKEY_ENTER);
    EXPECT_EQ(menu.focus, cCommodityMenu::FOCUS_TREE);
    EXPECT_TRUE(parent.ids.empty());
    menu.Execute(cCommodityMenu::ID_TREE + 1);    // the tree let the focus go down
    ASSERT_EQ(menu.focus, cCommodityMenu::FOCUS_BACK_FROM_TREE);
    Press(menu, MENUKEY_ENTER);
    EXPECT_EQ(parent.ids, std::vector<DWORD>{0});
}

// Down and Up on "Back" enter the table, even one a refresh has emptied:
// Enter there opens nothing, and leaving it brings the keys back.
TEST_F(CommodityMenu, DownAndUpOnBackEnterTheTableEvenAnEmptyOne)
{
    cCommodityMenu menu(&parent);
    menu.Update(0.016f);
    menu.Execute(cCommodityMenu::ID_TREE);
    menu.Execute(cCommodityMenu::ID_TABLE + 1);
    ASSERT_EQ(menu.focus, cCommodityMenu::FOCUS_BACK_FROM_TABLE);
    // From Back, Up enters the table and takes the highlight off Back.
    Press(menu, MENUKEY_UP);
    EXPECT_EQ(menu.focus, cCommodityMenu::FOCUS_TABLE);
    EXPECT_EQ(menu.table->hasFocus, 1);
    EXPECT_EQ(menu.back->highlight, 0);
    Press(menu, MENUKEY_DOWN);                   // past the last entry
    ASSERT_EQ(menu.focus, cCommodityMenu::FOCUS_BACK_FROM_TABLE);

    // After the refresh empties the table, either key still enters it, Enter there opens no sheet,
    // and the same key leaves again.
    starbase.data->commodities.clear();
    menu.RefreshTable();
    ASSERT_TRUE(menu.table->IsEmpty());
    for (DWORD key : {DWORD(MENUKEY_DOWN), DWORD(MENUKEY_UP)}) {
        SCOPED_TRACE(key);
        Press(menu, key);
        EXPECT_EQ(menu.focus, cCommodityMenu::FOCUS_TABLE);
        EXPECT_EQ(menu.table->hasFocus, 1);
        EXPECT_EQ(menu.back->highlight, 0);
        Press(menu, MENUKEY_ENTER);
        EXPECT_FALSE(menu.sheet);
        Press(menu, key);                        // out again
        EXPECT_EQ(menu.focus, cCommodityMenu::FOCUS_BACK_FROM_TABLE);
        EXPECT_EQ(menu.back->highlight, 1);
    }
    // Nothing is sent through any of these moves.
    EXPECT_EQ(Sent(), "");
}
