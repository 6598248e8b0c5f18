/*
 * Tests the system trading screen. It leads from a main page through category pages to a table of
 * converters or tanks, and from a table row to a buy or sell sheet. The fixture docks and fills
 * the catalogue with two type-2 converters and one type-0 tank. The star base's offer maps and the
 * docked ship's loadout decide which rows appear. Keys are sent to the outer cSystemMenu, which
 * acts on whichever page, table or sheet is open.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Client/graphics/g_textobject.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/userinterface/u_buttonmenu.h"
#include "Client/userinterface/u_buysellfinalmenu.h"
#include "Client/userinterface/u_menukeys.h"
#include "Client/userinterface/u_systemmenu.h"
#include "Client/userinterface/u_systemsubmenu.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_tanksubmenu.h"
#include "Client/userinterface/u_textmenu.h"
#include "tests/trade/t_tradefixture.h"

using namespace USERINTERFACE;
using TRADETEST::TradeFixture;

namespace {

struct SystemMenu : TradeFixture
{
    SystemMenu() : starbase(Dock())
    {
        resource.objectlist_.reset(new OBJECTS::cObjectList());
        // Slot 2 holds the converter type that the tests reach through the second converter
        // category.
        auto& converters = resource.objectlist_->converters_[2];
        converters.clear();
        converters.emplace_back("Thrust A", 2, 0, 1, 1000.0f, 0.85f, 3.0f, 2.0f, 500.0f, 10.0f);
        converters.emplace_back("Thrust B", 2, 1, 1, 2000.0f, 0.5f, 4.0f, 3.0f, 900.0f, 20.0f);
        auto& tanks = resource.objectlist_->tanks_[0];
        tanks.clear();
        tanks.emplace_back("Fuel A", 0, 0, 100.0f, 5.0f, 0.5f, 4.0f, 300.0f, 7.0f);
    }

    // Fails the test at once if the open page is a table or a sheet instead of a text menu.
    void Choose(cSystemMenu& menu, DWORD entry)
    {
        cTextMenu* page = dynamic_cast<cTextMenu*>(menu.page.get());
        ASSERT_NE(page, nullptr);
        page->selected = entry;
        menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    }

    std::string SheetLine(const cBuySellFinalMenu& sheet, DWORD n) { return sheet.text->Elements().at(n).text; }

    cStarBaseInterface& starbase;
};

} // namespace

TEST_F(SystemMenu, SellingIdenticalConvertersListsEachUnitAndSendsItsInstanceId)
{
    // Two units of the same catalogue model, type 2 index 1, told apart only by their instance ids
    // 71 and 72.
    for (DWORD id : {71u, 72u}) {
        OBJECTS::cConverterSystem unit;
        unit.type_ = 2;
        unit.index_ = 1;
        unit.id_ = id;
        starbase.dockedShip->converters_.push_back(unit);
    }
    cSystemMenu menu(&parent);
    Choose(menu, 1);    // "Sell System"
    ASSERT_EQ(menu.state, cSystemMenu::STATE_CONVERTER_CATEGORIES);
    Choose(menu, 1);    // "Plasma/Thrust Converters": type 2
    EXPECT_EQ(Sent(), "05 02 02");   // asked even when selling
    EXPECT_EQ(starbase.downloading, 1);
    ASSERT_EQ(menu.state, cSystemMenu::STATE_CONVERTERS_SELLING);
    cSystemSubMenu* list = dynamic_cast<cSystemSubMenu*>(menu.page.get());
    ASSERT_NE(list, nullptr);
    // Update fills the table before its rows are read.
    list->Update(0.016f);
    // Selling lists one row per owned unit, so two identical models give two rows.
    ASSERT_EQ(list->table->rows.size(), 2u);
    // Column 8 is the owned count for the model, 2 in both rows.
    EXPECT_EQ(list->table->rows[0].cells[8], "    2");
    EXPECT_EQ(list->table->rows[1].id, 72u);

    // Down moves to the second row, unit 72.
    menu.OnKey(MENUKEY_DOWN, MENUKEY_PRESSED);
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    ASSERT_TRUE(list->SheetOpen());
    EXPECT_EQ(SheetLine(*list->sheet, 8), "Owned:     2");
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);   // "Sell System"
    // The sale puts the unit's instance id 72 (0x48) where the catalogue index would go, with sell
    // byte 01, type 2 and quantity 1.
    EXPECT_EQ(Sent(), "05 03 01 02 00 00 00 48 00 00 00 01 00 00 00");

    // The unit is gone from the loadout before its sheet is asked for.
    starbase.dockedShip->converters_.pop_back();
    // The selected row names unit 72, which the loadout no longer holds, so Enter opens no sheet.
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    EXPECT_FALSE(list->SheetOpen());
}

TEST_F(SystemMenu, BuyingListsTheOffersTheCatalogueKnows)
{
    starbase.converterOffers[2][0] = OBJECTS::cConverterSystemMiniDesc(2, 0);
    // The catalogue holds only indices 0 and 1 for type 2, so the offer at index 9 produces no
    // row.
    starbase.converterOffers[2][9] = OBJECTS::cConverterSystemMiniDesc(2, 9);   // unknown index
    cSystemMenu menu(&parent);
    Choose(menu, 0);
    Choose(menu, 1);
    cSystemSubMenu* list = dynamic_cast<cSystemSubMenu*>(menu.page.get());
    ASSERT_NE(list, nullptr);
    list->Update(0.016f);
    ASSERT_EQ(list->table->rows.size(), 1u);
    // The columns come from the catalogue entry: the fourth is 1000 × 0.85 = 850, and the last is
    // the owned count, 0.
    EXPECT_EQ(list->table->rows[0].cells,
              (std::vector<std::string>{"Thrust A", "   1000", "   85", "    850", "    3.0", "    2.0", "    500",
                                        "     10", "    0"}));
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    ASSERT_TRUE(list->SheetOpen());
    EXPECT_EQ(list->sheet->menu->items[0]->text, "Buy System");
    EXPECT_EQ(SheetLine(*list->sheet, 2), "Efficency: 85");
    // Drains the offer request that was queued when the list opened.
    Sent();
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    // Buying sends catalogue index 0 with sell byte 00.
    EXPECT_EQ(Sent(), "05 03 00 02 00 00 00 00 00 00 00 01 00 00 00");
}

TEST_F(SystemMenu, TanksShowTheirLoadedMassAndBackWalksUpThePages)
{
    starbase.tankOffers[0][0] = OBJECTS::cTankSystemMiniDesc(0, 0);
    cSystemMenu menu(&parent);
    Choose(menu, 3);    // "Sell Tank"
    Choose(menu, 0);    // "Fuel Tanks"
    EXPECT_EQ(Sent(), "05 04 00");
    ASSERT_EQ(menu.state, cSystemMenu::STATE_TANKS);
    cTankSubMenu* list = dynamic_cast<cTankSubMenu*>(menu.page.get());
    ASSERT_NE(list, nullptr);
    list->Update(0.016f);
    EXPECT_TRUE(list->table->IsEmpty());       // no tanks on board
    // With an empty table the Back button holds the highlight, so Enter leaves the list.
    EXPECT_EQ(list->backButton->highlight, 1);
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);   // Back of the list
    EXPECT_EQ(menu.state, cSystemMenu::STATE_TANK_CATEGORIES);
    menu.Update(0.016f);

    Choose(menu, 5);    // "Back" of the categories
    EXPECT_EQ(menu.state, cSystemMenu::STATE_MAIN);
    Choose(menu, 2);    // "Buy Tank"
    Choose(menu, 0);
    list = dynamic_cast<cTankSubMenu*>(menu.page.get());
    ASSERT_NE(list, nullptr);
    list->Update(0.016f);
    ASSERT_EQ(list->table->rows.size(), 1u);
    EXPECT_EQ(list->table->rows[0].cells[3], "   55.0");
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    ASSERT_TRUE(list->SheetOpen());
    // The loaded mass shown in the table's fourth column appears again on the sheet.
    EXPECT_EQ(SheetLine(*list->sheet, 3), "Loaded:    55.0");

    // A fresh screen checks that Back on the main page tells the parent id 0.
    cSystemMenu other(&parent);
    Choose(other, 4);   // "Back" of the main page
    EXPECT_EQ(parent.ids, std::vector<DWORD>{0});
}
