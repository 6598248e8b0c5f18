/*
 * Tests the buy/sell list menu through cTestList, a subclass that fills its table from a vector of
 * ids and builds a confirm sheet for the chosen row. The subclass records which ids a sheet was
 * asked for and how often the table was filled. Tests send keys through OnKey and check several
 * things: how focus passes between table and Back, when the sheet opens and closes, the request
 * bytes the fixture's Sent() captures, and the console lines and refills that follow a transaction
 * result.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Client/graphics/g_textobject.h"
#include "Client/userinterface/u_buttonmenu.h"
#include "Client/userinterface/u_buysellfinalmenu.h"
#include "Client/userinterface/u_buysellmenu.h"
#include "Client/userinterface/u_menukeys.h"
#include "Client/userinterface/u_numberselectmenu.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_textmenu.h"
#include "tests/trade/t_tradefixture.h"

using namespace USERINTERFACE;
using TRADETEST::TradeFixture;

namespace {

// A list of made-up pieces: each row id is what a real list would carry
// (catalogue index when buying, instance id when selling).
class cTestList : public cBuySellMenu
{
public:
    // The single header column gives each row's one cell a place to show.
    cTestList(cBaseAction* parent, BYTE sellMode, DWORD category, std::vector<DWORD> ids_)
        : cBuySellMenu(parent, sellMode, category), ids(std::move(ids_))
    {
        table->columnWidths.push_back(0.2f);
        table->AddHeader({"name"});
    }
    // Every id asked for is recorded before deciding. kGone yields no sheet; any other id yields a
    // sheet whose menu has the confirm entry first and Back second, plus a number selector when
    // counted is set.
    cBuySellFinalMenu* CreateFinalMenu(DWORD rowId) override
    {
        asked.push_back(rowId);
        if (rowId == kGone)
            return nullptr;
        cBuySellFinalMenu* sheet = new cBuySellFinalMenu(this, sellMode, 9, category, rowId);
        sheet->menu->AddItem("Buy Weapon", sheet, cBuySellFinalMenu::kConfirmId);
        sheet->menu->AddItem("Back", sheet, cBuySellFinalMenu::kBackId);
        if (counted) {
            sheet->quantity.reset(new cNumberSelectMenu(sheet, 0.3f, 0.3f, 3, 10));
            sheet->AddChild(sheet->quantity);
        }
        return sheet;
    }
    void FillTable() override
    {
        // fills counts every call, so a test can tell whether a result caused a refill.
        ++fills;
        table->ClearRows();
        for (DWORD id : ids) {
            cTableMenuItem row;
            row.id = id;
            row.cells.push_back("piece " + std::to_string(id));
            table->AddRow(row);
        }
    }

    // The row id for which CreateFinalMenu returns null.
    static const DWORD kGone = 666;
    std::vector<DWORD> ids;
    std::vector<DWORD> asked;
    int fills = 0;
    bool counted = false;
};

void Press(cGuiElement& element, DWORD key)
{
    // Sends one press of the key, as a player would.
    element.OnKey(key, MENUKEY_PRESSED);
}

struct BuySellMenu : TradeFixture
{
};

} // namespace

TEST_F(BuySellMenu, AnEmptyListGivesTheKeysToBackWhichOnlyReturns)
{
    cTestList list(&parent, 0, 1, {});
    list.Update(0.016f);
    // An empty list gives the table no focus and no scroll bar and highlights Back.
    EXPECT_EQ(list.table->hasFocus, 0);
    EXPECT_EQ(list.table->showBar, 0);
    EXPECT_EQ(list.backButton->highlight, 1);
    Press(list, MENUKEY_DOWN);
    Press(list, MENUKEY_UP);
    // Down and Up on Back have nowhere to go, so focus stays there and the parent gets nothing
    // until Enter, which passes it 0 and sends no request.
    EXPECT_EQ(list.table->hasFocus, 0);
    EXPECT_TRUE(parent.ids.empty());
    Press(list, MENUKEY_ENTER);
    EXPECT_EQ(parent.ids, std::vector<DWORD>{0});
    EXPECT_EQ(Sent(), "");
}

TEST_F(BuySellMenu, FocusWalksFromTheLastEntryToBackAndBackIntoTheTable)
{
    cTestList list(&parent, 0, 1, {4, 5, 6});
    list.Update(0.016f);
    // A non-empty list starts with focus in the table.
    ASSERT_EQ(list.table->hasFocus, 1);
    Press(list, MENUKEY_DOWN);
    Press(list, MENUKEY_DOWN);
    Press(list, MENUKEY_DOWN);   // past the last entry
    EXPECT_EQ(list.table->hasFocus, 0);
    EXPECT_EQ(list.backButton->highlight, 1);
    Press(list, MENUKEY_DOWN);   // Back: into the table from above
    EXPECT_EQ(list.table->hasFocus, 1);
    EXPECT_EQ(list.backButton->highlight, 0);
    // Entering from above selects the first id (4); entering from below selects the last (6).
    EXPECT_EQ(list.table->GetSelectedId(), 4u);
    Press(list, MENUKEY_UP);     // first entry: up to Back
    Press(list, MENUKEY_UP);     // Back: into the table from below
    EXPECT_EQ(list.table->GetSelectedId(), 6u);
    Press(list, MENUKEY_LEFT);   // ignored by all three
    EXPECT_EQ(list.table->GetSelectedId(), 6u);
}

TEST_F(BuySellMenu, SheetOpensForTheEntryAndItsBackKeepsTheCursor)
{
    cTestList list(&parent, 1, 1, {1001, 1002, 1003});
    list.Update(0.016f);
    Press(list, MENUKEY_DOWN);
    Press(list, MENUKEY_ENTER);
    // Down then Enter opens the sheet for the second entry, 1002, which replaces table and Back as
    // the only child.
    ASSERT_TRUE(list.SheetOpen());
    EXPECT_EQ(list.asked, std::vector<DWORD>{1002});
    ASSERT_EQ(list.children.size(), 1u);
    EXPECT_EQ(list.children.front().get(), static_cast<cGuiElement*>(list.sheet.get()));
    EXPECT_EQ(list.sheet->menu->selected, 0u);

    Press(list, MENUKEY_DOWN);    // sheet: "Back"
    Press(list, MENUKEY_ENTER);
    EXPECT_FALSE(list.SheetOpen());
    // Closing puts the table and Back back in that order, with the cursor still on 1002.
    ASSERT_EQ(list.children.size(), 2u);
    EXPECT_EQ(list.children.front().get(), static_cast<cGuiElement*>(list.table.get()));
    EXPECT_EQ(list.children.back().get(), static_cast<cGuiElement*>(list.backButton.get()));
    EXPECT_EQ(list.table->GetSelectedId(), 1002u);
    EXPECT_EQ(Sent(), "");
    list.Update(0.016f);   // the closed sheet is let go here
    // Still 1: opening and closing the sheet did not refill the table.
    EXPECT_EQ(list.fills, 1);
}

TEST_F(BuySellMenu, ConfirmSendsOneRequestWithTheEntryIdAndClosesAtOnce)
{
    // A sell list carries instance ids: the request names the piece.
    cTestList list(&parent, 1, 1, {0x01020304});
    list.Update(0.016f);
    Press(list, MENUKEY_ENTER);
    ASSERT_TRUE(list.SheetOpen());
    Press(list, MENUKEY_ENTER);   // "Buy Weapon"
    EXPECT_FALSE(list.SheetOpen());
    // The entry id appears little-endian as bytes 04 03 02 01 for 0x01020304.
    EXPECT_EQ(Sent(), "05 09 01 01 00 00 00 04 03 02 01 01 00 00 00");
    // Sending adds no console line; lines come from results.
    EXPECT_TRUE(ConsoleLines().empty());
}

TEST_F(BuySellMenu, CountedSheetSendsTheSelectorAndRefusesANegativeOne)
{
    cTestList list(&parent, 0, 0, {5});
    list.counted = true;
    list.Update(0.016f);
    Press(list, MENUKEY_ENTER);
    // A count of 0 is accepted, and the id 5 appears as 05 00 00 00.
    list.sheet->quantity->value = 0;
    Press(list, MENUKEY_ENTER);
    EXPECT_EQ(Sent(), "05 09 00 00 00 00 00 05 00 00 00 00 00 00 00");

    // Enter reopens the sheet for the single entry before the count is changed.
    Press(list, MENUKEY_ENTER);
    list.sheet->quantity->value = -3;   // limits the owner forgot to set
    Press(list, MENUKEY_ENTER);
    // A count of -3 sends nothing, yet the sheet still closes.
    EXPECT_EQ(Sent(), "");
    EXPECT_FALSE(list.SheetOpen());
}

TEST_F(BuySellMenu, ResultsGoToTheConsoleAndOnlySuccessRefills)
{
    // fills is 1 after the first Update; only code 0 brings a second fill on the next Update. Code
    // 7 shows the message for a code with no message of its own.
    struct Case { int code; const char* line; int fills; };
    const Case cases[] = {
        {0, "Transaction Verifyed", 2},
        {1, "Transaction Failed, Not enough Credits", 1},
        {2, "Transaction Failed, Not enough space", 1},
        {7, "Transaction Failed for unknown reason", 1},
    };
    for (const Case& c : cases) {
        cTestList list(&parent, 1, 1, {1, 2});
        list.Update(0.016f);
        list.OnTransactionResult(c.code);
        list.Update(0.016f);
        EXPECT_EQ(list.fills, c.fills) << c.code;
        ASSERT_FALSE(ConsoleLines().empty());
        EXPECT_EQ(ConsoleLines().back(), c.line);
    }
}

TEST_F(BuySellMenu, ASaleThatShrinksAScrolledListLeavesNoCursorPastTheRows)
{
    // Twenty ids, 100 to 119, more than the table shows at once, so it has to scroll.
    std::vector<DWORD> many;
    for (DWORD i = 0; i < 20; ++i)
        many.push_back(100 + i);
    cTestList list(&parent, 1, 1, many);
    list.Update(0.016f);
    // Scroll to the bottom and put the cursor on the last entry.
    for (int i = 0; i < 11; ++i)   // 11 lines under the header: onto "Scroll Down"
        Press(list, MENUKEY_DOWN);
    ASSERT_EQ(list.table->onScrollDown, 1);
    // Each Enter on "Scroll Down" scrolls one step; this stops once the control is gone, at most
    // 20 presses.
    for (int i = 0; i < 20 && list.table->onScrollDown; ++i)
        Press(list, MENUKEY_ENTER);
    ASSERT_GT(list.table->firstLine, 0u);
    ASSERT_EQ(list.table->GetSelectedId(), 119u);

    // Shrinking to 3 rows and reporting success refills the table. The cursor, which was on 119,
    // must land on a real row, and Enter then opens the sheet for 100.
    list.ids.resize(3);
    list.OnTransactionResult(0);
    list.Update(0.016f);
    Press(list, MENUKEY_ENTER);
    ASSERT_TRUE(list.SheetOpen());
    EXPECT_EQ(list.asked.back(), 100u);
}

TEST_F(BuySellMenu, AnEntryWithNothingToShowOpensNoSheet)
{
    cTestList list(&parent, 1, 1, {cTestList::kGone});
    list.Update(0.016f);
    Press(list, MENUKEY_ENTER);
    // A null sheet leaves table and Back as the two children.
    EXPECT_FALSE(list.SheetOpen());
    EXPECT_EQ(list.children.size(), 2u);
}

TEST_F(BuySellMenu, SheetLinesStandBelowTheEntries)
{
    cBuySellFinalMenu sheet(&parent, 0, 3, 1, 2);
    sheet.AddLine("first");
    sheet.AddLine("second");
    ASSERT_EQ(sheet.text->GetElementCount(), 2u);
    const auto& elements = sheet.text->Elements();
    // Each line shares x about 0.076 and the second stands about 0.022 lower than the first,
    // within 0.002.
    EXPECT_NEAR(elements.at(0).position.x, 0.076f, 2e-3);
    EXPECT_NEAR(elements.at(0).position.y, 0.196f, 2e-3);
    EXPECT_NEAR(elements.at(1).position.y, 0.218f, 2e-3);
}
