/*
 * Drives cTurretMountMenu through key presses and transaction results, then checks its tables, its
 * state after each step and the bytes the fixture records as sent. The fixture puts one weapon
 * type and one turret type in the catalogue. It also gives the docked ship a free hard point 5, a
 * hard point 6 already carrying turret 40, a loose turret 41 and a loose weapon 0x50. A mount goes
 * hard point, then turret, then weapon, and only the last Enter sends the mount request. Choosing
 * an occupied hard point first passes through a three-option confirm step.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/userinterface/u_menukeys.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_turretmountmenu.h"
#include "Client/userinterface/u_weaponmenu.h"
#include "tests/trade/t_tradefixture.h"

using namespace USERINTERFACE;
using TRADETEST::TradeFixture;

namespace {

struct TurretMount : TradeFixture
{
    // starbase is bound to what Dock() returns in the initializer list, so the constructor body
    // can already reach its docked ship.
    TurretMount() : starbase(Dock())
    {
        // A fresh object list holds only the entries emplaced below, so the screen can only offer
        // this one weapon type and this one turret type.
        resource.objectlist_.reset(new OBJECTS::cObjectList());
        OBJECTS::cObjectList& catalogue = *resource.objectlist_;
        catalogue.weapons_[0].clear();
        catalogue.weapons_[0].emplace_back("Cannon", 0, 0, 0, 2.0f, 1.0f, 3.0f, 100.0f, 5.0f, 0.0f, 40.0f, 500.0f,
                                           2.0f, 400.0f, 8.0f);
        catalogue.turrets_.clear();
        catalogue.turrets_.emplace_back("Turret A", 0, 0, MATH::cVector2(-1.0f, -0.5f), MATH::cVector2(1.0f, 0.5f),
                                        700.0f, 30.0f, 4.0f, 6.0f, 2.0f);
        // Hard points are pushed in the order 5, 6, so the first row and a plain Enter mean hard
        // point 5, and one MENUKEY_DOWN reaches hard point 6.
        OBJECTS::cDockedShip& ship = *starbase.dockedShip;
        OBJECTS::cHardPointMiniInst free;
        free.id_ = 5;
        ship.hardpoints_.push_back(std::move(free));
        OBJECTS::cHardPointMiniInst taken;
        taken.id_ = 6;
        // Hard point 6 carries turret 40 with no weapon, so its row names the turret but shows
        // "N/A" for the weapon, and choosing it needs confirmation.
        taken.turret_ = new OBJECTS::cTurretMiniInst();
        taken.turret_->id_ = 40;
        ship.hardpoints_.push_back(std::move(taken));
        // Turret 41 is the ship's only loose turret and so the single row of the turret table.
        OBJECTS::cTurretMiniInst loose;
        loose.id_ = 41;
        ship.turrets_.push_back(loose);
        // The one loose weapon, which the weapon table lays over two rows.
        OBJECTS::cWeaponMiniInst weapon;
        weapon.id_ = 0x50;
        ship.weapons_.push_back(weapon);
    }

    // Every key goes in as a press; no release event is sent.
    void Press(cTurretMountMenu& screen, DWORD key) { screen.OnKey(key, MENUKEY_PRESSED); }

    // Reads the item texts of the screen's current text menu in display order; menu must exist, as
    // it does in STATE_CONFIRM.
    std::vector<std::string> Labels(const cTurretMountMenu& screen)
    {
        std::vector<std::string> labels;
        for (const sTextMenuItem* item : screen.menu->items)
            labels.push_back(item->text);
        return labels;
    }

    cStarBaseInterface& starbase;
};

} // namespace

TEST_F(TurretMount, HardPointsShowWhatTheyCarry)
{
    cTurretMountMenu screen(&parent);
    ASSERT_EQ(screen.table->rows.size(), 2u);
    // Hard point 5 carries nothing, so both its turret cell and its weapon cell read "N/A".
    EXPECT_EQ(screen.table->rows[0].cells, (std::vector<std::string>{"5", "10", "N/A", "N/A"}));
    EXPECT_EQ(screen.table->rows[1].cells, (std::vector<std::string>{"6", "10", "Turret A", "N/A"}));
}

TEST_F(TurretMount, FreeHardPointTurretAndWeaponMakeOneMountRequest)
{
    cTurretMountMenu screen(&parent);
    Press(screen, MENUKEY_ENTER);                 // hard point 5
    ASSERT_EQ(screen.state, cTurretMountMenu::STATE_TURRETS);
    EXPECT_EQ(screen.table->rows.size(), 1u);
    Press(screen, MENUKEY_ENTER);                 // turret 41
    ASSERT_EQ(screen.state, cTurretMountMenu::STATE_WEAPONS);
    EXPECT_EQ(screen.table->rows.size(), 2u);     // one weapon, two lines
    EXPECT_EQ(screen.table->rows[1].cells[2], "5000000");
    Press(screen, MENUKEY_ENTER);
    // Only this third Enter sends anything: the request goes out, the starbase counts one
    // verification, and the screen is back on the hard points.
    EXPECT_EQ(Sent(), "05 0b 05 00 00 00 00 29 00 00 00 50 00 00 00");
    EXPECT_EQ(starbase.verifying, 1);
    EXPECT_EQ(screen.state, cTurretMountMenu::STATE_HARDPOINTS);
    screen.Update(0.016f);

    // Each result adds one console line in arrival order: code 3 gives "Transaction Failed" and
    // code 0 gives the verified line.
    screen.OnTransactionResult(3);
    screen.OnTransactionResult(0);
    EXPECT_EQ(ConsoleLines(), (std::vector<std::string>{"Transaction Failed", "Transaction Verifyed"}));
    // A success is not applied at once: built stays 0 until the next Update and reads 1 after it.
    EXPECT_EQ(screen.built, 0);
    screen.Update(0.016f);
    EXPECT_EQ(screen.built, 1);
}

TEST_F(TurretMount, OccupiedHardPointAsksFirstAndCancelSendsNothing)
{
    cTurretMountMenu screen(&parent);
    Press(screen, MENUKEY_DOWN);
    Press(screen, MENUKEY_ENTER);                 // hard point 6, turret 40 on it
    // Hard point 6 already holds turret 40, so Enter opens the confirm step instead of the turret
    // table; the table is dropped while the menu shows and the first option is preselected.
    ASSERT_EQ(screen.state, cTurretMountMenu::STATE_CONFIRM);
    EXPECT_EQ(Labels(screen), (std::vector<std::string>{"Unmount Turret and mount new turret",
                                                        "Unmount Turret and return to last menu", "Cancel"}));
    EXPECT_EQ(screen.menu->selected, 0u);
    EXPECT_FALSE(screen.table);
    screen.menu->selected = 2;
    Press(screen, MENUKEY_ENTER);
    EXPECT_EQ(Sent(), "");
    ASSERT_EQ(screen.state, cTurretMountMenu::STATE_HARDPOINTS);

    Press(screen, MENUKEY_DOWN);
    // The confirm menu opens on its first option again even though "Cancel" was chosen last, so
    // this Enter sends only the unmount request and goes on to the turret table.
    Press(screen, MENUKEY_ENTER);
    Press(screen, MENUKEY_ENTER);                 // unmount and go on to the turrets
    EXPECT_EQ(Sent(), "05 0b 06 00 00 00 01");
    EXPECT_EQ(screen.state, cTurretMountMenu::STATE_TURRETS);
}

TEST_F(TurretMount, BackWalksTheStepsBackToTheWeaponMenu)
{
    // The mount screen is reached through cWeaponMenu's fifth entry and becomes its page; every
    // key goes through the weapon menu, which passes it on.
    cWeaponMenu menu(&parent);
    static_cast<cTextMenu&>(*menu.page).selected = 4;   // "Mount Turret and Weapon"
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    ASSERT_EQ(menu.state, cWeaponMenu::STATE_MOUNT);
    cTurretMountMenu* screen = dynamic_cast<cTurretMountMenu*>(menu.page.get());
    ASSERT_NE(screen, nullptr);
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);   // hard point 5
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);   // turret 41
    ASSERT_EQ(screen->state, cTurretMountMenu::STATE_WEAPONS);
    // Up from the only entry gives the keys to "Back".
    menu.OnKey(MENUKEY_UP, MENUKEY_PRESSED);
    EXPECT_EQ(screen->menu->highlight, 1);
    // Each "Back" steps one stage back: weapons to turrets, turrets to hard points, hard points
    // out to the weapon menu's main page, and none of these sends anything.
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    EXPECT_EQ(screen->state, cTurretMountMenu::STATE_TURRETS);
    menu.OnKey(MENUKEY_UP, MENUKEY_PRESSED);
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    EXPECT_EQ(screen->state, cTurretMountMenu::STATE_HARDPOINTS);
    menu.OnKey(MENUKEY_UP, MENUKEY_PRESSED);
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    EXPECT_EQ(menu.state, cWeaponMenu::STATE_MAIN);
    EXPECT_EQ(Sent(), "");
}

// An empty table keeps the keys with nothing highlighted: Enter does nothing,
// Down hands the keys to "Back", Down on "Back" enters the table again.
TEST_F(TurretMount, AnEmptyTableKeepsTheKeysUntilDown)
{
    // With no loose turrets, the turret table for hard point 5 comes up empty.
    starbase.dockedShip->turrets_.clear();
    cTurretMountMenu screen(&parent);
    Press(screen, MENUKEY_ENTER);                 // hard point 5
    ASSERT_EQ(screen.state, cTurretMountMenu::STATE_TURRETS);
    EXPECT_TRUE(screen.table->IsEmpty());
    EXPECT_EQ(screen.table->hasFocus, 1);
    EXPECT_EQ(screen.menu->highlight, 0);
    Press(screen, MENUKEY_ENTER);                 // nothing to choose
    EXPECT_EQ(screen.state, cTurretMountMenu::STATE_TURRETS);
    Press(screen, MENUKEY_DOWN);                  // the keys go to "Back"
    EXPECT_EQ(screen.table->hasFocus, 0);
    EXPECT_EQ(screen.menu->highlight, 1);
    Press(screen, MENUKEY_DOWN);                  // into the table again
    EXPECT_EQ(screen.table->hasFocus, 1);
    EXPECT_EQ(screen.menu->highlight, 0);
    Press(screen, MENUKEY_UP);                    // out upward: "Back"
    EXPECT_EQ(screen.menu->highlight, 1);
    Press(screen, MENUKEY_ENTER);                 // "Back"
    EXPECT_EQ(screen.state, cTurretMountMenu::STATE_HARDPOINTS);
    EXPECT_EQ(Sent(), "");
}

TEST_F(TurretMount, AHardPointGoneMeanwhileLeadsNowhere)
{
    cTurretMountMenu screen(&parent);
    starbase.dockedShip->hardpoints_.pop_front();   // the server took hard point 5 away
    // Enter checks the highlighted hard point against the ship again: with hard point 5 gone, the
    // screen stays on the hard points, rebuilds the table with only hard point 6 and sends
    // nothing.
    Press(screen, MENUKEY_ENTER);
    EXPECT_EQ(screen.state, cTurretMountMenu::STATE_HARDPOINTS);
    EXPECT_EQ(screen.table->rows.size(), 1u);
    EXPECT_EQ(Sent(), "");
}
