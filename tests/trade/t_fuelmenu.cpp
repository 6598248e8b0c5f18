/*
 * Exercises the star base's fuel trading menu against one docked ship with a single 200000-unit
 * tank that is a quarter full. The fixture docks and sets the buy and sell prices. The tests drive
 * the menu through its slider's change, through Update, and through Enter on chosen entries. They
 * then read back the shown texts, the queued packets, the star base's verifying flag and the
 * console. A slider change is a signed fraction of tank capacity: positive to buy, negative to
 * sell.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Client/graphics/g_textobject.h"
#include "Client/objects/o_dockedship.h"
#include "Client/userinterface/u_fuelmenu.h"
#include "Client/userinterface/u_menukeys.h"
#include "Client/userinterface/u_scrollmenu.h"
#include "Client/userinterface/u_starbasedata.h"
#include "Client/userinterface/u_textmenu.h"
#include "tests/trade/t_tradefixture.h"

using namespace USERINTERFACE;
using TRADETEST::TradeFixture;

namespace {

// Prints the four bytes of value in memory order, the form in which the fuel packets carry their
// amount.
std::string FloatHex(float value)
{
    unsigned char b[4];
    std::memcpy(b, &value, 4);
    char text[16];
    std::snprintf(text, sizeof text, "%02x %02x %02x %02x", b[0], b[1], b[2], b[3]);
    return text;
}

struct FuelMenu : TradeFixture
{
    // The starbase reference is bound to the interface Dock() creates, so it lives only as long as
    // the docking state the base fixture deletes.
    FuelMenu() : starbase(Dock())
    {
        starbase.data->fuelBuyPrice = 0.05f;
        starbase.data->fuelSellPrice = 0.04f;
        OBJECTS::cTankSystem tank;
        // A level of 50000 out of 200000 gives the menu's starting fill of 0.25.
        tank.kind_ = 0;
        tank.capacity_ = 200000.0f;
        tank.level_ = 50000.0f;
        starbase.dockedShip->tanks_.push_back(tank);
    }

    // at() makes a missing text element fail the test with an exception instead of reading past
    // the end.
    std::string Element(const cFuelMenu& menu, DWORD n) { return menu.texts->Elements().at(n).text; }

    void Choose(cFuelMenu& menu, DWORD entry)
    {
        menu.choices->selected = entry;
        menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);
    }

    cStarBaseInterface& starbase;
};

} // namespace

TEST_F(FuelMenu, ShowsPricesPerThousandAndTheFuelShare)
{
    cFuelMenu menu(&parent);
    // Prices are shown per thousand units: 0.05 × 1000 gives 50.00, and 0.04 × 1000 gives 40.00.
    EXPECT_EQ(Element(menu, 2), "50.00");
    EXPECT_EQ(Element(menu, 4), "40.00");
    EXPECT_FLOAT_EQ(menu.slider->level, 0.25f);
    menu.slider->change = 0.5f;
    menu.Update(0.016f);
    // A change of 0.5 buys 100000 units, which costs 100000 × 0.05 = 5000.
    EXPECT_EQ(Element(menu, 5), GRAPHICS::cTextObject::FormatNumber(5000.0f, 0, true));
    menu.slider->change = -0.25f;
    menu.Update(0.016f);
    // Selling 0.25 of capacity moves 50000 units at 0.04, shown as a negative 2000.
    EXPECT_EQ(Element(menu, 5), GRAPHICS::cTextObject::FormatNumber(-2000.0f, 0, true));
}

TEST_F(FuelMenu, ConfirmSendsTheAmountOfFuelAndStaysOpen)
{
    cFuelMenu menu(&parent);
    menu.slider->change = 0.5f;
    Choose(menu, cFuelMenu::ID_CONFIRM);
    // The third byte is 00 for buying, and the float is 0.5 × 200000.
    EXPECT_EQ(Sent(), "05 00 00 " + FloatHex(100000.0f));
    EXPECT_EQ(starbase.verifying, 1);
    // Cleared so that the second confirm starts from the same state as the first.
    starbase.verifying = 0;
    menu.slider->change = -0.25f;
    Choose(menu, cFuelMenu::ID_CONFIRM);
    // Selling a quarter sets the direction byte to 01 and sends the unsigned amount 50000.
    EXPECT_EQ(Sent(), "05 00 01 " + FloatHex(50000.0f));
    // Confirming never closes the menu; only Back tells the parent, with id 0.
    EXPECT_TRUE(parent.ids.empty());
    Choose(menu, cFuelMenu::ID_BACK);
    EXPECT_EQ(parent.ids, std::vector<DWORD>{0});
}

TEST_F(FuelMenu, EnterWhileAdjustingOnlyEndsAdjustingAndStopsTheBar)
{
    cFuelMenu menu(&parent);
    Choose(menu, cFuelMenu::ID_SELECT);
    // ID_SELECT puts the menu into adjusting mode, where arrow keys steer the bar.
    ASSERT_EQ(menu.adjusting, 1);
    menu.OnKey(MENUKEY_UP, MENUKEY_PRESSED);
    EXPECT_EQ(menu.slider->direction, 1);
    menu.OnKey(MENUKEY_ENTER, MENUKEY_PRESSED);   // Up still held
    // Enter here only leaves adjusting mode: no confirm is sent and the selection stays on
    // ID_SELECT.
    EXPECT_EQ(menu.adjusting, 0);
    EXPECT_EQ(menu.slider->direction, 0);
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(menu.choices->selected, cFuelMenu::ID_SELECT);
}

TEST_F(FuelMenu, OnlyASuccessfulExchangeClearsTheChangeAndMovesTheLevel)
{
    cFuelMenu menu(&parent);
    menu.slider->change = 0.5f;
    // A nonzero result is a failure and keeps the pending change.
    menu.OnTransactionResult(1);
    EXPECT_FLOAT_EQ(menu.slider->change, 0.5f);
    // The tank level is raised before the success result arrives, so the test can see the level
    // read again.
    starbase.dockedShip->tanks_.front().level_ = 150000.0f;
    menu.OnTransactionResult(0);
    EXPECT_EQ(menu.slider->change, 0.0f);
    // Success clears the change and recomputes the level: 150000 / 200000 = 0.75.
    EXPECT_FLOAT_EQ(menu.slider->level, 0.75f);
    EXPECT_EQ(ConsoleLines(), (std::vector<std::string>{"Transaction Failed", "Transaction Verifyed"}));
}

TEST_F(FuelMenu, WithoutFuelTanksTheLevelIsZeroAndNoFuelMoves)
{
    // The tanks are removed before the menu is built, so it starts with no capacity.
    starbase.dockedShip->tanks_.clear();
    cFuelMenu menu(&parent);
    EXPECT_EQ(menu.slider->level, 0.0f);
    menu.slider->change = 0.3f;
    menu.Update(0.016f);
    EXPECT_EQ(Element(menu, 5), GRAPHICS::cTextObject::FormatNumber(0.0f, 0, true));
    Choose(menu, cFuelMenu::ID_CONFIRM);
    // With zero capacity the amount is 0, and the direction byte is 00 because the change was
    // positive.
    EXPECT_EQ(Sent(), "05 00 00 " + FloatHex(0.0f));
}
