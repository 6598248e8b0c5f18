/*
 * Tests the thruster trading screen, whose buy and view tables are built from the catalogue's
 * thrusters without any server reply. The fixture fills the catalogue with two models, docks, and
 * marks the second one, Drive B, as the ship's installed engine. The tests walk from the main page
 * to the category page, the table and the sheet with Enter. They check the owned column, the sheet
 * lines and the queued buy request.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Client/graphics/g_textobject.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/userinterface/u_buysellfinalmenu.h"
#include "Client/userinterface/u_menukeys.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_thrustermenu.h"
#include "Client/userinterface/u_thrustersubmenu.h"
#include "tests/trade/t_tradefixture.h"

using namespace USERINTERFACE;
using TRADETEST::TradeFixture;

namespace {

struct ThrusterMenu : TradeFixture
{
    ThrusterMenu()
    {
        resource.objectlist_.reset(new OBJECTS::cObjectList());
        auto& thrusters = resource.objectlist_->thrusters_;
        thrusters.clear();
        thrusters.emplace_back("Drive A", 0, 0, 2, 100.0f, 0.9f, 5.0f, 4.0f, 800.0f, 30.0f);
        thrusters.emplace_back("Drive B", 0, 1, 2, 300.0f, 0.8f, 9.0f, 6.0f, 2500.0f, 60.0f);
        starbase = &Dock();   // its thruster offers come from this catalogue
        // Engine type 0 with index 1 is Drive B, so that model counts as owned.
        starbase->dockedShip->enginetype_ = 0;
        starbase->dockedShip->engineindex_ = 1;
    }

    void Choose(cThrusterMenu& menu, DWORD entry)
    {
        cTextMenu* page = dynamic_cast<cTextMenu*>(menu.page.get());
        ASSERT_NE(page, nullptr);
        page->selected = entry;
        menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    }

    // Runs Update once so the table is filled before the caller reads it; returns null when the
    // open page is not a thruster list.
    cThrusterSubMenu* List(cThrusterMenu& menu)
    {
        cThrusterSubMenu* list = dynamic_cast<cThrusterSubMenu*>(menu.page.get());
        if (list)
            list->Update(0.016f);
        return list;
    }

    cStarBaseInterface* starbase = nullptr;
};

} // namespace

TEST_F(ThrusterMenu, BuyingMarksTheInstalledModelAndSendsItsIndex)
{
    cThrusterMenu menu(&parent);
    Choose(menu, 0);
    Choose(menu, 0);
    ASSERT_EQ(menu.state, cThrusterMenu::STATE_BUYING);
    EXPECT_EQ(Sent(), "");   // the offers are the catalogue's
    cThrusterSubMenu* list = List(menu);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->table->rows.size(), 2u);
    // Owned is 1 only for the installed model, Drive B.
    EXPECT_EQ(list->table->rows[0].cells[8], "    0");
    EXPECT_EQ(list->table->rows[1].cells[8], "    1");
    // Column 3 is 300 × 0.8 = 240, taken from Drive B's entry.
    EXPECT_EQ(list->table->rows[1].cells[3], "    240");
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    ASSERT_TRUE(list->SheetOpen());
    EXPECT_EQ(list->sheet->text->Elements().at(8).text, "Owned:     0");
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);   // "Buy System"
    // Code 0x0c with sell byte 00, type 0, catalogue index 0 from the first row, and quantity 1.
    EXPECT_EQ(Sent(), "05 0c 00 00 00 00 00 00 00 00 00 01 00 00 00");

    // The server reports the new engine; a success refills the list.
    starbase->dockedShip->engineindex_ = 0;
    menu.OnTransactionResult(0);
    menu.Update(0.016f);
    list->Update(0.016f);
    // After a success and both updates, row 0, Drive A, now counts as owned.
    EXPECT_EQ(list->table->rows[0].cells[8], "    1");
    EXPECT_EQ(ConsoleLines().back(), "Transaction Verifyed");
}

TEST_F(ThrusterMenu, ViewingShowsTheInstalledEngineAndCanSendNothing)
{
    cThrusterMenu menu(&parent);
    Choose(menu, 1);
    Choose(menu, 0);
    ASSERT_EQ(menu.state, cThrusterMenu::STATE_VIEWING);
    cThrusterSubMenu* list = List(menu);
    ASSERT_NE(list, nullptr);
    // Viewing lists only the installed engine.
    ASSERT_EQ(list->table->rows.size(), 1u);
    EXPECT_EQ(list->table->rows[0].cells[0], "Drive B");
    EXPECT_EQ(list->table->rows[0].cells[8], "    1");
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    ASSERT_TRUE(list->SheetOpen());
    // The sheet offers only Back, so it cannot send a request.
    ASSERT_EQ(list->sheet->menu->items.size(), 1u);
    EXPECT_EQ(list->sheet->menu->items[0]->text, "Back");
    EXPECT_EQ(list->sheet->text->Elements().at(8).text, "Owned:     1");
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    EXPECT_FALSE(list->SheetOpen());
    EXPECT_EQ(Sent(), "");

    // An engine the catalogue does not know: an empty list, keys on Back.
    starbase->dockedShip->engineindex_ = 40;
    // Clearing filled makes the next Update rebuild the rows from the changed engine index.
    list->filled = 0;
    list->Update(0.016f);
    // Index 40 matches no catalogue entry, so the table is empty.
    EXPECT_TRUE(list->table->IsEmpty());
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);   // Back of the list
    EXPECT_EQ(menu.state, cThrusterMenu::STATE_CATEGORIES);
    menu.Update(0.016f);
    // Entry 1 of the category page returns to the main page.
    Choose(menu, 1);
    EXPECT_EQ(menu.state, cThrusterMenu::STATE_MAIN);
}
