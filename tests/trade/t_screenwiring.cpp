/*
 * Checks that each entry of the docked star base's main menu builds a screen of the expected
 * class. It also checks that executing id 0 from that screen returns the interface to the main
 * menu. A catalogue is installed before docking, and each case pairs a menu id with a type test.
 */
#include <gtest/gtest.h>
#include "Client/objects/o_objectlist.h"
#include "Client/userinterface/u_commoditymenu.h"
#include "Client/userinterface/u_fuelmenu.h"
#include "Client/userinterface/u_shipmenu.h"
#include "Client/userinterface/u_systemmenu.h"
#include "Client/userinterface/u_thrustermenu.h"
#include "Client/userinterface/u_usermenu.h"
#include "Client/userinterface/u_weaponmenu.h"
#include "tests/trade/t_tradefixture.h"

using namespace USERINTERFACE;
using TRADETEST::TradeFixture;

namespace {

struct ScreenWiring : TradeFixture
{
};

// True only when the element holds an object that is a T or derives from one.
template <class T> bool Is(const cGuiElement::ptr& element)
{
    return dynamic_cast<T*>(element.get()) != nullptr;
}

} // namespace

// Each entry of the star base's main menu opens its trading screen, and the
// screen's way back reopens the main menu.
TEST_F(ScreenWiring, EveryMainMenuEntryOpensItsScreen)
{
    // The catalogue is in place before Dock() builds the star-base interface, the same order the
    // thruster fixture keeps for its offers.
    resource.objectlist_.reset(new OBJECTS::cObjectList());
    cStarBaseInterface& starbase = Dock();
    // Each case carries a pointer to one instantiation of Is, so a single loop covers the whole
    // table.
    struct Case { DWORD id; bool (*is)(const cGuiElement::ptr&); };
    const Case cases[] = {
        {cStarBaseInterface::MENU_COMMODITIES, &Is<cCommodityMenu>},
        {cStarBaseInterface::MENU_FUEL, &Is<cFuelMenu>},
        {cStarBaseInterface::MENU_SYSTEMS, &Is<cSystemMenu>},
        {cStarBaseInterface::MENU_WEAPONS, &Is<cWeaponMenu>},
        {cStarBaseInterface::MENU_THRUSTERS, &Is<cThrusterMenu>},
        {cStarBaseInterface::MENU_SHIP, &Is<cShipMenu>},
        {cStarBaseInterface::MENU_USER, &Is<cUserMenu>},
    };
    for (const Case& c : cases) {
        starbase.Execute(c.id);
        // Streaming c.id names the failing entry in the test output.
        EXPECT_TRUE(c.is(starbase.openMenu)) << c.id;
        starbase.downloading = 0;   // the user screen waits for its list
        // Id 0 is the way back from every screen, the same id the recorder receives in the other
        // tests.
        starbase.Execute(0);
        EXPECT_EQ(starbase.openMenuId, cStarBaseInterface::MENU_MAIN) << c.id;
    }
}
