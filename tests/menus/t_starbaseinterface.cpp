#include <gtest/gtest.h>
#include <algorithm>
#include "Client/graphics/g_textobject.h"
#include "Client/userinterface/u_textmenu.h"
#include "t_starbasefixture.h"

using namespace USERINTERFACE;

namespace {

struct StarBaseTest : MENUTEST::cDockedFixture, ::testing::Test
{
    // Gives null whenever the open menu is some other screen, which is how the tests see that a
    // choice replaced the main menu.
    cTextMenu* MainMenu() { return dynamic_cast<cTextMenu*>(Base().openMenu.get()); }
    bool Shown(const cGuiElement* element)
    {
        // Pointers are compared, so an element counts as shown even after the test has dropped its
        // own shared pointer to it.
        const auto& list = resource.guimanager_->elements;
        return std::any_of(list.begin(), list.end(), [&](const cGuiElement::ptr& e) { return e.get() == element; });
    }
};

// A trading screen stand-in that goes back to the main menu from its own
// key, as the real screens do, and records that it is gone.
class cClosingScreen : public cGuiElement
{
public:
    cClosingScreen(cBaseAction* parent, bool* alive)
        : cGuiElement(parent, 0, MATH::cVector2(0, 0), MATH::cVector2(1, 0.75f)), alive_(alive)
    {
        *alive_ = true;
    }
    ~cClosingScreen() override { *alive_ = false; }
    bool OnKey(DWORD, DWORD) override
    {
        // Execute(0) puts the main menu back in this screen's place while this method is still
        // running.
        parent->Execute(0);
        return *alive_;   // still alive here: the interface keeps it until the key is handled
    }
    void Render() override {}
    void Update(float) override {}
    void OnTransactionResult(int result) override { results.push_back(result); }
    std::vector<int> results;

private:
    bool* alive_;
};

TEST_F(StarBaseTest, StartsOnTheMainMenuWithTheCatalogueOffered)
{
    cStarBaseInterface& base = Base();
    cTextMenu* menu = MainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Shown(menu));
    EXPECT_EQ(base.openMenuId, 0);
    const char* labels[] = {"Buy/Sell Commoditys", "Buy/Sell Fuel", "Buy/Sell Systems", "Buy/Sell Weapons",
                            "Buy/Sell Thrusters", "Buy/Sell Ship", "User Information", "Launch Ship"};
    ASSERT_EQ(menu->items.size(), 8u);
    for (DWORD i = 0; i < 8; ++i) {
        EXPECT_EQ(menu->items[i]->text, labels[i]);
        // The first seven items carry ids 1 to 7 and the base as their action; Launch Ship carries
        // id 0 and a different action.
        EXPECT_EQ(menu->items[i]->id, i < 7 ? i + 1 : 0u);
        EXPECT_EQ(menu->items[i]->action == &base, i < 7);
    }
    EXPECT_NEAR(menu->topLeft.x, 0.076f, 1e-6);
    EXPECT_NEAR(menu->topLeft.y, 0.108f, 1e-6);
    for (BYTE key : {28, 208, 200, 203, 205})
        EXPECT_EQ(resource.keycontrol_->Binding(key).owner, static_cast<cKeyBindable*>(&base));
    EXPECT_FLOAT_EQ(base.user->money, 100.0f);
    EXPECT_FLOAT_EQ(base.data->fuelBuyPrice, 1.0f);
    OBJECTS::cObjectList& catalogue = *resource.objectlist_;
    // Each type's offers match the catalogue's count for that type and are keyed by index: entry 2
    // of type 1 has type 1 and index 2.
    EXPECT_EQ(base.weaponOffers[0].size(), catalogue.GetWeaponCount(0));
    EXPECT_EQ(base.weaponOffers[1].size(), catalogue.GetWeaponCount(1));
    EXPECT_EQ(base.weaponOffers[1].at(2).type_, 1u);
    EXPECT_EQ(base.weaponOffers[1].at(2).index_, 2u);
    EXPECT_EQ(base.turretOffers[0].size(), catalogue.GetTurretCount(0));
    EXPECT_EQ(base.thrusterOffers[0].size(), catalogue.GetThrusterCount(0));
    EXPECT_EQ(base.ammoOffers[0].size(), catalogue.GetAmmoCount(0));
    EXPECT_GT(base.ammoOffers[0].size(), 0u);
    EXPECT_TRUE(base.converterOffers[1].empty());
}

TEST_F(StarBaseTest, LaunchShipQueuesTheRequestEachTime)
{
    cTextMenu* menu = MainMenu();
    menu->selected = 7;
    Base().OnKey(0, 0);
    Base().OnKey(0, 0);
    EXPECT_EQ(Sent(), "04 00 00 00 00 00 | 04 00 00 00 00 00");
    EXPECT_EQ(MainMenu(), menu);
    EXPECT_TRUE(Shown(menu));
}

TEST_F(StarBaseTest, WaitingDropsKeysAndChoicesAndFreezesTheGui)
{
    cStarBaseInterface& base = Base();
    cTextMenu* menu = MainMenu();
    EXPECT_FALSE(resource.guimanager_->Waiting());
    // Round 0 sets only verifying and round 1 only downloading; either one alone makes the GUI
    // manager wait.
    for (int flag = 0; flag < 2; ++flag) {
        base.verifying = flag == 0;
        base.downloading = flag == 1;
        EXPECT_TRUE(resource.guimanager_->Waiting());
        // While waiting, the key is reported handled but the selection stays at 0, and neither
        // Execute(1) nor a key on Launch Ship opens a screen or queues a packet.
        EXPECT_TRUE(base.OnKey(1, 0));
        EXPECT_EQ(menu->selected, 0u);
        menu->selected = 7;
        base.Execute(1);
        base.OnKey(0, 0);
        EXPECT_EQ(Sent(), "");
        EXPECT_EQ(MainMenu(), menu);
        menu->selected = 0;
    }
    // The answer ends the wait; the main menu has nothing to do with it.
    base.downloading = 0;
    // With downloading cleared above, this result ends the wait, so key 1 now moves the selection
    // from 0 to 1 and returns false.
    base.OnTransactionResult(2);
    EXPECT_EQ(base.verifying, 0);
    EXPECT_FALSE(resource.guimanager_->Waiting());
    EXPECT_FALSE(base.OnKey(1, 0));
    EXPECT_EQ(menu->selected, 1u);
}

TEST_F(StarBaseTest, ScreenThatGoesBackFromItsOwnKeyIsReleasedAfterwards)
{
    cStarBaseInterface& base = Base();
    resource.guimanager_->RemoveElement(base.openMenu);
    bool alive = false;
    boost::shared_ptr<cClosingScreen> screen(new cClosingScreen(&base, &alive));
    base.openMenu = screen;
    base.openMenuId = cStarBaseInterface::MENU_FUEL;
    resource.guimanager_->AddElement(screen);
    cClosingScreen* raw = screen.get();
    screen.reset();

    base.verifying = 1;
    base.OnTransactionResult(1);
    EXPECT_EQ(raw->results, std::vector<int>{1});

    EXPECT_TRUE(base.OnKey(0, 0));   // the screen was still there while it ran
    EXPECT_FALSE(alive);
    EXPECT_EQ(base.openMenuId, 0);
    ASSERT_NE(MainMenu(), nullptr);
    EXPECT_TRUE(Shown(MainMenu()));
    EXPECT_EQ(resource.guimanager_->elements.size(), 1u);
}

TEST_F(StarBaseTest, MainMenuChoicesOpenTheirScreenAndOnlyZeroComesBack)
{
    cStarBaseInterface& base = Base();
    cTextMenu* menu = MainMenu();
    // Id 0 is the main menu already, and ids past 7 open nothing.
    for (DWORD id : {0u, 8u, 255u}) {
        base.Execute(id);
        EXPECT_EQ(MainMenu(), menu) << id;
        EXPECT_TRUE(Shown(menu)) << id;
        EXPECT_EQ(base.openMenuId, 0) << id;
    }
    // Every main-menu choice opens its screen in the menu's place.
    for (DWORD id = 1; id <= 7; ++id) {
        base.Execute(id);
        EXPECT_EQ(base.openMenuId, id);
        EXPECT_FALSE(Shown(menu));
        EXPECT_TRUE(Shown(base.openMenu.get()));
        // Screens that ask the star base for their data wait for it first.
        base.downloading = 0;
        base.verifying = 0;
        base.Execute(id);   // only 0 goes back; the screen stays shown
        EXPECT_EQ(base.openMenuId, id);
        EXPECT_TRUE(Shown(base.openMenu.get()));
        // Going back builds a new main menu, so menu is read again for the next round.
        base.Execute(0);
        ASSERT_NE(MainMenu(), nullptr);
        menu = MainMenu();
        EXPECT_EQ(resource.guimanager_->elements.size(), 1u);
    }
}

TEST_F(StarBaseTest, StatusLineRoundsMoneyAndShowsSpaceAndMass)
{
    cStarBaseInterface& base = Base();
    // Worked: 1234.75 is rounded to 1235, and 12.50 free is the 50 total less 37.5, which is the
    // 37 units of commodity 26 plus the tank's size of 0.5.
    base.user->money = 1234.75f;
    base.dockedShip->totalspace_ = 50.0f;
    base.dockedShip->shipmass_ = 3.0f;
    base.dockedShip->cargo_[26] = 37;
    OBJECTS::cTankSystem tank;
    tank.values_[OBJECTS::cTankSystem::kSizeValue] = 0.5f;
    base.dockedShip->tanks_.push_back(tank);
    base.Update(0.1f);
    EXPECT_EQ(base.StatusLine(), "Cash: 1235  Ship Space (Free/Total): 12.50/50.00  Ship Mass: 3.00");
    const auto& element = base.statusText->Elements().at(0);
    EXPECT_EQ(element.text, base.StatusLine());
    EXPECT_NEAR(element.position.x, 0.27f, 0.002f);
    EXPECT_NEAR(element.position.y, 0.69f, 0.002f);
    // Render carries no expectation; it only has to run without a device.
    base.Render();
}

} // namespace
