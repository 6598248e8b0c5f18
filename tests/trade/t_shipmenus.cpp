/*
 * Tests the ship trading screens: cShipMenu with its hull browser, and cUserMenu with its viewer
 * of the ships docked at the station. Each screen opens on a text-menu page. Choose sets that
 * page's selection and sends Enter to the outer screen, which hands the key to whichever page is
 * open. The tests read the open page's labels and text, the packets queued through the fixture,
 * and the states the screens step through.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Client/graphics/g_textobject.h"
#include "Client/userinterface/u_menukeys.h"
#include "Client/userinterface/u_shipbuymenu.h"
#include "Client/userinterface/u_shipmenu.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_usermenu.h"
#include "Client/userinterface/u_usershipmenu.h"
#include "tests/trade/t_tradefixture.h"

using namespace USERINTERFACE;
using TRADETEST::TradeFixture;

namespace {

void Press(cGuiElement& element, DWORD key)
{
    element.OnKey(key, MENUKEY_PRESSED);
}

// Selects entry `index` of a text-menu page and presses Enter.
void Choose(cGuiElement& menu, cTextMenu& page, DWORD index)
{
    page.selected = index;
    Press(menu, MENUKEY_ENTER);
}

// Yields an empty list when the page is not a text menu, for example an open browser.
std::vector<std::string> Labels(const cGuiElement* page)
{
    std::vector<std::string> labels;
    if (const cTextMenu* menu = dynamic_cast<const cTextMenu*>(page))
        for (const sTextMenuItem* item : menu->items)
            labels.push_back(item->text);
    return labels;
}

// When there is no newline, find returns npos and the whole first element is returned.
std::string FirstLine(const GRAPHICS::cTextObject& text)
{
    const std::string& all = text.Elements().at(0).text;
    return all.substr(0, all.find('\n'));
}

struct ShipMenus : TradeFixture
{
};

} // namespace

TEST_F(ShipMenus, BrowserWrapsThroughTheFourHullsAndBuysTheOneShown)
{
    cShipMenu menu(&parent);
    EXPECT_EQ(Labels(menu.page.get()), (std::vector<std::string>{"Buy Ship", "Sell Ship", "Back"}));
    // Sell Ship does nothing on this screen: the state stays the same and no packet is queued.
    Choose(menu, static_cast<cTextMenu&>(*menu.page), cShipMenu::ID_SELL);
    EXPECT_EQ(menu.state, cShipMenu::STATE_MAIN);
    EXPECT_EQ(Sent(), "");

    Choose(menu, static_cast<cTextMenu&>(*menu.page), cShipMenu::ID_BUY);
    ASSERT_EQ(menu.state, cShipMenu::STATE_BROWSER);
    // Opening the browser asks the server for the hull list.
    EXPECT_EQ(Sent(), "05 06 00");
    cShipBuyMenu* browser = dynamic_cast<cShipBuyMenu*>(menu.page.get());
    ASSERT_NE(browser, nullptr);
    // While open, the browser is held as the screen's only child.
    ASSERT_EQ(menu.children.size(), 1u);

    // Previous from hull 0 wraps to the last of the four hulls, index 3.
    Choose(menu, *browser->choices, cShipBuyMenu::ID_PREVIOUS);
    // Update runs before the text is read, so the description matches the current hull.
    browser->Update(0.016f);
    EXPECT_EQ(browser->current, 3u);
    EXPECT_EQ(FirstLine(*browser->text), "Freighter ");
    // Next from index 3 wraps back to index 0.
    Choose(menu, *browser->choices, cShipBuyMenu::ID_NEXT);
    browser->Update(0.016f);
    EXPECT_EQ(FirstLine(*browser->text), "Medium Fighter ");
    Choose(menu, *browser->choices, cShipBuyMenu::ID_NEXT);
    Choose(menu, *browser->choices, cShipBuyMenu::ID_NEXT);
    // Two more steps from index 0 reach index 2.
    EXPECT_EQ(browser->current, 2u);

    Choose(menu, *browser->choices, cShipBuyMenu::ID_BUY);
    // The buy request carries the shown index as four little-endian bytes, here 2.
    EXPECT_EQ(Sent(), "05 07 00 02 00 00 00");
    EXPECT_EQ(menu.state, cShipMenu::STATE_MAIN);
    EXPECT_EQ(Labels(menu.page.get()), (std::vector<std::string>{"Buy Ship", "Sell Ship", "Back"}));
    menu.Update(0.016f);   // the browser that closed itself is let go

    // Index 2 is the third label, Back.
    Choose(menu, static_cast<cTextMenu&>(*menu.page), 2);   // "Back" to the star base
    EXPECT_EQ(parent.ids, std::vector<DWORD>{0});
}

TEST_F(ShipMenus, BrowserBackReturnsToTheMainPageWithoutARequest)
{
    cShipMenu menu(&parent);
    Choose(menu, static_cast<cTextMenu&>(*menu.page), cShipMenu::ID_BUY);
    // Drains the hull request, so the check below sees only what Back queues.
    Sent();
    cShipBuyMenu* browser = dynamic_cast<cShipBuyMenu*>(menu.page.get());
    ASSERT_NE(browser, nullptr);
    Choose(menu, *browser->choices, cShipBuyMenu::ID_BACK);
    EXPECT_EQ(menu.state, cShipMenu::STATE_MAIN);
    EXPECT_EQ(Sent(), "");
    EXPECT_TRUE(parent.ids.empty());
}

TEST_F(ShipMenus, ShipResultsSayOnlyWhetherItWorked)
{
    cShipMenu menu(&parent);
    // Code 0 gives the success line; codes 2 and 7 both give the short failure line.
    menu.OnTransactionResult(0);
    menu.OnTransactionResult(2);
    menu.OnTransactionResult(7);
    EXPECT_EQ(ConsoleLines(),
              (std::vector<std::string>{"Transaction Verifyed", "Transaction Failed", "Transaction Failed"}));
}

TEST_F(ShipMenus, DockedShipsScreenAsksForTheListAndCountsIt)
{
    cUserMenu menu(&parent);
    // Building the screen requests the docked ships list at once.
    EXPECT_EQ(Sent(), "05 06 02");
    EXPECT_EQ(Labels(menu.page.get()),
              (std::vector<std::string>{"View Ships Docked with current station", "Back"}));
    menu.Update(0.016f);
    // No ships were added to the star base, so the count reads 0.
    EXPECT_EQ(menu.text->Elements().at(0).text, "Ships: 0");

    menu.OnTransactionResult(0);   // the transfer answer prints nothing
    EXPECT_TRUE(ConsoleLines().empty());

    Choose(menu, static_cast<cTextMenu&>(*menu.page), 1);
    EXPECT_EQ(parent.ids, std::vector<DWORD>{0});
}

TEST_F(ShipMenus, ViewerWithoutShipsOnlyGoesBack)
{
    cUserMenu menu(&parent);
    Sent();
    // Entry 0 opens the viewer even when no ships are docked.
    Choose(menu, static_cast<cTextMenu&>(*menu.page), 0);
    ASSERT_EQ(menu.state, cUserMenu::STATE_VIEWER);
    cUserShipMenu* viewer = dynamic_cast<cUserShipMenu*>(menu.page.get());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->hasShip, 0);
    // With hasShip at 0, stepping and transferring change nothing and queue no request.
    for (DWORD id : {cUserShipMenu::ID_NEXT, cUserShipMenu::ID_PREVIOUS, cUserShipMenu::ID_TRANSFER})
        Choose(menu, *viewer->choices, id);
    EXPECT_EQ(viewer->index, 0u);
    EXPECT_EQ(Sent(), "");
    viewer->Render();   // nothing to draw, and no crash
    Choose(menu, *viewer->choices, cUserShipMenu::ID_BACK);
    EXPECT_EQ(menu.state, cUserMenu::STATE_MAIN);
}

TEST_F(ShipMenus, ViewerStepsRoundTheDockedShipsAndTransfersToTheOneShown)
{
    cStarBaseInterface& starbase = Dock();
    // Three docked ships with ids 15 to 17, types 0 to 2 and preview distances equal to their ids,
    // so each field shows which ship the viewer is reading.
    for (DWORD id : {15u, 16u, 17u}) {
        cUserShipDiscription ship;
        ship.shipId = id;
        ship.shipType = id - 15;
        ship.previewDistance = float(id);
        starbase.dockedShips.push_back(ship);
    }
    cUserMenu menu(&parent);
    // The screen marks the star base as downloading when it sends its list request.
    EXPECT_EQ(starbase.downloading, 1);
    Sent();
    menu.Update(0.016f);
    EXPECT_EQ(menu.text->Elements().at(0).text, "Ships: 3");
    Choose(menu, static_cast<cTextMenu&>(*menu.page), 0);
    cUserShipMenu* viewer = dynamic_cast<cUserShipMenu*>(menu.page.get());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->shipId, 15u);

    // Previous from index 0 wraps to the last ship: index 2, id 17.
    Choose(menu, *viewer->choices, cUserShipMenu::ID_PREVIOUS);
    EXPECT_EQ(viewer->index, 2u);
    EXPECT_EQ(viewer->shipId, 17u);
    EXPECT_FLOAT_EQ(viewer->distance, 17.0f);
    Choose(menu, *viewer->choices, cUserShipMenu::ID_TRANSFER);
    // The transfer request ends with the ship id as four little-endian bytes; 17 is 0x11.
    EXPECT_EQ(Sent(), "05 08 11 00 00 00");
    EXPECT_EQ(starbase.verifying, 1);
    EXPECT_EQ(menu.page.get(), static_cast<cGuiElement*>(viewer));   // stays open
    // Next from index 2 wraps to index 0.
    Choose(menu, *viewer->choices, cUserShipMenu::ID_NEXT);
    EXPECT_EQ(viewer->shipId, 15u);

    // The server shrinks the list while the viewer stands on its last ship.
    Choose(menu, *viewer->choices, cUserShipMenu::ID_PREVIOUS);
    // Two ships are removed while the viewer stands at index 2, which lies beyond the new
    // one-entry list.
    starbase.dockedShips.pop_back();
    starbase.dockedShips.pop_back();
    Choose(menu, *viewer->choices, cUserShipMenu::ID_PREVIOUS);
    // Stepping again lands inside the shrunken list, on the one remaining ship.
    EXPECT_EQ(viewer->index, 0u);
    EXPECT_EQ(viewer->shipId, 15u);
    EXPECT_EQ(viewer->hasShip, 1);
}
