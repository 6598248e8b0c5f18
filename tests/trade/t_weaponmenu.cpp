/*
 * Drives cWeaponMenu and its buy and sell lists with simulated keys, then checks their tables,
 * detail sheets, quantity limits and the bytes recorded as sent. The fixture installs three
 * cannons, one turret type and two missile types in the catalogue before docking, and gives the
 * docked ship 10 units of cargo space. Choose picks an entry on whichever text page is showing.
 * List casts the current page to the expected list type and updates it once before its table is
 * read. The last tests build ammunition lists and sheets directly and call
 * cAmmoFinalMenu::UnitsThatFit on edge values.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>
#include "Client/graphics/g_textobject.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/userinterface/u_ammofinalmenu.h"
#include "Client/userinterface/u_ammosubmenu.h"
#include "Client/userinterface/u_buysellfinalmenu.h"
#include "Client/userinterface/u_menukeys.h"
#include "Client/userinterface/u_numberselectmenu.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_traderequest.h"
#include "Client/userinterface/u_turretsubmenu.h"
#include "Client/userinterface/u_weaponmenu.h"
#include "Client/userinterface/u_weaponsubmenu.h"
#include "tests/trade/t_tradefixture.h"

using namespace USERINTERFACE;
using TRADETEST::TradeFixture;

namespace {

// Builds a ship weapon instance from its type, catalogue index and instance id; every other field
// keeps its default.
OBJECTS::cWeaponMiniInst Weapon(DWORD type, DWORD index, DWORD id)
{
    OBJECTS::cWeaponMiniInst weapon;
    weapon.type_ = type;
    weapon.index_ = index;
    weapon.id_ = id;
    return weapon;
}

struct WeaponMenu : TradeFixture
{
    WeaponMenu()
    {
        resource.objectlist_.reset(new OBJECTS::cObjectList());
        OBJECTS::cObjectList& catalogue = *resource.objectlist_;
        catalogue.weapons_[0].clear();
        // Three cannons with catalogue indices 0, 1 and 2, identical but for the name suffix.
        for (DWORD i = 0; i < 3; ++i)
            catalogue.weapons_[0].emplace_back("Cannon " + std::to_string(i), 0, i, 0, 2.0f, 1.0f, 3.0f, 100.0f,
                                               5.0f, 0.0f, 40.0f, 500.0f, 2.0f, 400.0f, 8.0f);
        catalogue.turrets_.clear();
        catalogue.turrets_.emplace_back("Turret A", 0, 0, MATH::cVector2(-1.0f, -0.5f), MATH::cVector2(1.0f, 0.5f),
                                        700.0f, 30.0f, 4.0f, 6.0f, 2.0f);
        catalogue.ammo_.clear();
        // Missile A takes 3 units of space and Missile B takes 2, which the ammunition limits
        // below are worked out from.
        catalogue.ammo_.emplace_back("Missile A", 0, 0, 50.0f, 3.0f, 1.0f, 90.0f, 10.0f, 300.0f);
        catalogue.ammo_.emplace_back("Missile B", 0, 1, 80.0f, 2.0f, 1.0f, 120.0f, 12.0f, 350.0f);
        starbase = &Dock();   // weapon, turret and ammunition offers from this catalogue
        // The total that free space for ammunition is measured against.
        starbase->dockedShip->totalspace_ = 10.0f;
    }

    // ASSERT_NE inside this void helper returns only from the helper, so a wrong page type fails
    // the test while the caller carries on.
    void Choose(cWeaponMenu& menu, DWORD entry)
    {
        cTextMenu* page = dynamic_cast<cTextMenu*>(menu.page.get());
        ASSERT_NE(page, nullptr);
        page->selected = entry;
        menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    }

    // Returns null when the page is of another type; otherwise runs one 0.016 s Update before the
    // caller reads the table.
    template <class T> T* List(cWeaponMenu& menu)
    {
        T* list = dynamic_cast<T*>(menu.page.get());
        if (list)
            list->Update(0.016f);
        return list;
    }

    cStarBaseInterface* starbase = nullptr;
};

} // namespace

TEST_F(WeaponMenu, WeaponOffersTakeTwoLinesAndTheCursorMovesByEntries)
{
    cWeaponMenu menu(&parent);
    Choose(menu, 0);   // "Buy Weapon"
    Choose(menu, 0);   // "Plasma Cannons"
    EXPECT_EQ(Sent(), "");
    ASSERT_EQ(menu.state, cWeaponMenu::STATE_WEAPONS_BUYING);
    cWeaponSubMenu* list = List<cWeaponSubMenu>(menu);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->table->rows.size(), 6u);
    // Each weapon offer takes two rows; the first offer's second row still carries row id 0 and
    // holds the figures.
    EXPECT_EQ(list->table->rows[1].id, 0u);
    EXPECT_EQ(list->table->rows[1].cells,
              (std::vector<std::string>{"", "       40", "      500", "     1000", "       25", "        8"}));
    // Two DOWN presses move two offers, not two rows, so the sheet opens for catalogue index 2.
    menu.OnKey(MENUKEY_DOWN, MENUKEY_PRESSED);
    menu.OnKey(MENUKEY_DOWN, MENUKEY_PRESSED);
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    ASSERT_TRUE(list->SheetOpen());
    EXPECT_EQ(list->sheet->index, 2u);
    // Element 10 of the sheet shows the 400 given in every cannon's catalogue entry.
    EXPECT_EQ(list->sheet->text->Elements().at(10).text, "Fire Rate: 400");
    // Enter on the open sheet sends the buy request; picking categories and opening the sheet sent
    // nothing.
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    EXPECT_EQ(Sent(), "05 09 00 00 00 00 00 02 00 00 00 01 00 00 00");
}

TEST_F(WeaponMenu, SellingListsLooseWeaponsFirstAndMountedTurretsFirst)
{
    OBJECTS::cDockedShip& ship = *starbase->dockedShip;
    OBJECTS::cHardPointMiniInst point;
    point.id_ = 1;
    point.turret_ = new OBJECTS::cTurretMiniInst();
    point.turret_->id_ = 30;
    point.turret_->weapon_ = new OBJECTS::cWeaponMiniInst(Weapon(0, 1, 21));
    ship.hardpoints_.push_back(std::move(point));
    // Weapons of type 1 are left out, so the four rows are loose weapon 20 (rows 0-1) followed by
    // weapon 21 from the turret on hard point 1 (rows 2-3).
    ship.weapons_.push_back(Weapon(0, 0, 20));
    ship.weapons_.push_back(Weapon(1, 0, 22));   // a missile launcher: not in this list
    OBJECTS::cTurretMiniInst loose;
    loose.id_ = 31;
    ship.turrets_.push_back(loose);

    cWeaponMenu menu(&parent);
    Choose(menu, 1);   // "Sell Weapon"
    Choose(menu, 0);
    cWeaponSubMenu* weapons = List<cWeaponSubMenu>(menu);
    ASSERT_NE(weapons, nullptr);
    ASSERT_EQ(weapons->table->rows.size(), 4u);
    EXPECT_EQ(weapons->table->rows[0].id, 20u);
    EXPECT_EQ(weapons->table->rows[2].id, 21u);
    // One DOWN selects the second offer, the mounted weapon 21.
    menu.OnKey(MENUKEY_DOWN, MENUKEY_PRESSED);
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);   // a mounted weapon sells by its instance id
    EXPECT_EQ(Sent(), "05 09 01 00 00 00 00 15 00 00 00 01 00 00 00");

    menu.OnKey(MENUKEY_UP, MENUKEY_PRESSED);
    menu.OnKey(MENUKEY_UP, MENUKEY_PRESSED);      // first entry, then Back
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);   // Back: the weapon categories
    EXPECT_EQ(menu.state, cWeaponMenu::STATE_WEAPON_CATEGORIES);
    Choose(menu, 2);                              // "Back": main page
    Choose(menu, 3);                              // "Sell Turret"
    Choose(menu, 0);
    // Unlike the weapon list, opening the turret sale list sends a request at once and sets the
    // starbase's downloading counter.
    EXPECT_EQ(Sent(), "05 04 00");
    EXPECT_EQ(starbase->downloading, 1);
    cTurretSubMenu* turrets = List<cTurretSubMenu>(menu);
    ASSERT_NE(turrets, nullptr);
    ASSERT_EQ(turrets->table->rows.size(), 2u);
    // Turret 30, mounted on hard point 1, comes before loose turret 31.
    EXPECT_EQ(turrets->table->rows[0].id, 30u);
    EXPECT_EQ(turrets->table->rows[1].id, 31u);
    // 2 radians is about 114.6 in degrees, shown rounded as 115 in a seven-character cell.
    EXPECT_EQ(turrets->table->rows[0].cells[1], "    115");   // 2 radians of x span
}

TEST_F(WeaponMenu, AmmunitionCountsAndQuantityLimits)
{
    // The ship holds type 0, catalogue index 1, count 4, so 4 × 2 = 8 of the 10 units are used.
    starbase->dockedShip->ammo_.emplace_back(0, 1, 4);   // 4 of B, 2 space each: 2 free
    cWeaponMenu menu(&parent);
    Choose(menu, 5);   // "Buy Ammo"
    Choose(menu, 0);
    cAmmoSubMenu* list = List<cAmmoSubMenu>(menu);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->table->rows.size(), 2u);
    // The buy list shows every offer, with the count held in cell 7: none of A, 4 of B.
    EXPECT_EQ(list->table->rows[0].cells[7], "         0");
    EXPECT_EQ(list->table->rows[1].cells[7], "         4");
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    ASSERT_TRUE(list->SheetOpen());
    ASSERT_TRUE(list->sheet->quantity);
    // Two free units divided by size 3 rounds down to 0, so the selector's whole range is 0 to 0.
    EXPECT_EQ(list->sheet->quantity->maximum, 0);   // 2 free, size 3
    EXPECT_EQ(list->sheet->quantity->minimum, 0);
    EXPECT_EQ(list->sheet->text->Elements().at(6).text, "Ammo Count:        0");
    // Even at quantity 0, Enter sends a buy request.
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);     // selector at 0
    EXPECT_EQ(Sent(), "05 0d 00 00 00 00 00 00 00 00 00 00 00 00 00");

    menu.OnKey(MENUKEY_UP, MENUKEY_PRESSED);        // first entry: up to Back
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);     // Back: ammunition categories
    Choose(menu, 1);                                // "Back": main page
    Choose(menu, 6);                                // "Sell Ammo"
    Choose(menu, 0);
    list = List<cAmmoSubMenu>(menu);
    ASSERT_NE(list, nullptr);
    // The sell list holds only what the ship carries, Missile B, and the sheet's maximum is the 4
    // held.
    ASSERT_EQ(list->table->rows.size(), 1u);
    EXPECT_EQ(list->table->rows[0].cells[7], "      4");
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    ASSERT_TRUE(list->SheetOpen());
    EXPECT_EQ(list->sheet->quantity->maximum, 4);
    list->sheet->quantity->value = 3;
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);     // ammunition sells by catalogue index
    EXPECT_EQ(Sent(), "05 0d 01 00 00 00 00 01 00 00 00 03 00 00 00");
}

// A round count past the signed range reads the same, as the number it is,
// in both lists and on the sheet.
TEST_F(WeaponMenu, AmmunitionCountsReadAlikeInTheListsAndOnTheSheet)
{
    // 4294967295 is the largest DWORD value, so a signed reading would show it negative.
    starbase->dockedShip->ammo_.emplace_back(0, 1, 4294967295u);
    const struct
    {
        BYTE sellMode;
        size_t row;
        const char* cell;
    } lists[] = {{0, 1, "4294967295"}, {1, 0, "4294967295"}};
    for (const auto& l : lists) {
        SCOPED_TRACE(int(l.sellMode));
        // Each list is built directly for its sell mode and filled with FillTable instead of
        // through menu keys.
        boost::shared_ptr<cAmmoSubMenu> list(new cAmmoSubMenu(&parent, l.sellMode, 0));
        list->FillTable();
        ASSERT_GT(list->table->rows.size(), l.row);
        EXPECT_EQ(list->table->rows[l.row].cells[7], l.cell);
    }
    boost::shared_ptr<cBuySellFinalMenu> sheet(
        cAmmoFinalMenu::Make(&parent, 0, cTradeRequest::CODE_AMMO, 0, 1));
    ASSERT_TRUE(sheet);
    // The sheet's count line prints the full unsigned value as well.
    EXPECT_EQ(sheet->text->Elements().at(6).text, "Ammo Count:  4294967295");
}

TEST_F(WeaponMenu, UnitsThatFitNeverComeFromABrokenSizeOrSpace)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Units that fit are space divided by size, rounded down: 10 / 3 gives 3 and 0.5 / 1 gives 0.
    EXPECT_EQ(cAmmoFinalMenu::UnitsThatFit(10.0f, 3.0f), 3);
    EXPECT_EQ(cAmmoFinalMenu::UnitsThatFit(0.5f, 1.0f), 0);
    // Negative space, a zero size and NaN in either argument each give 0.
    EXPECT_EQ(cAmmoFinalMenu::UnitsThatFit(-4.0f, 1.0f), 0);
    EXPECT_EQ(cAmmoFinalMenu::UnitsThatFit(10.0f, 0.0f), 0);
    EXPECT_EQ(cAmmoFinalMenu::UnitsThatFit(nan, 1.0f), 0);
    EXPECT_EQ(cAmmoFinalMenu::UnitsThatFit(10.0f, nan), 0);
    // A quotient near 3e68 is beyond int and is capped at 2147483647.
    EXPECT_EQ(cAmmoFinalMenu::UnitsThatFit(3.0e38f, 1.0e-30f), 2147483647);
}
