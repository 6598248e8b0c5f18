/*
 * Shows the star base's fuel prices, a menu with three entries, and a slider whose level is the
 * docked ship's tank fill. "Select amount of fuel" sets adjusting, which sends keys to the slider
 * until Enter is pressed. The slider's change, a fraction of the tank's capacity, drives the value
 * line in Update and the request built on Confirm. The server's answer arrives in
 * OnTransactionResult, which on success refreshes the level and zeroes the change. Back hands
 * control to the parent with Execute(0).
 */
#include "Client/userinterface/u_fuelmenu.h"

#include "Client/graphics/g_textobject.h"
#include "Client/objects/o_dockedship.h"
#include "Client/userinterface/u_menukeys.h"
#include "Client/userinterface/u_scrollmenu.h"
#include "Client/userinterface/u_starbasedata.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_traderequest.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

namespace {

// Elements 0 to 4 are the fixed price lines, and this element holds the exchange value rewritten
// by every Update.
const DWORD kValueElement = 5;

// Null without a star base, in which case the prices show as 0.
cStarBaseData* Market()
{
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    return starbase ? starbase->data : nullptr;
}

} // namespace

cFuelMenu::cFuelMenu(cBaseAction* p)
    : cGuiElement(p, 0, MATH::cVector2(0.0f, 0.0f), MATH::cVector2(1.0f, 0.75f)),
      adjusting(0),
      texts(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC))
{
    AddReference();
    choices.reset(new cTextMenu(nullptr, 0, 0.076f, 0.108f));
    choices->AddItem("Select amount of fuel", this, ID_SELECT);
    choices->AddItem("Confirm Exchange", this, ID_CONFIRM);
    choices->AddItem("Back", this, ID_BACK);
    slider.reset(new cScrollMenu(this, 0, MATH::cVector2(0.5f, 0.25f), MATH::cVector2(0.562f, 0.5f)));
    AddChild(slider);
    AddChild(choices);

    cStarBaseData* market = Market();
    const float buy = market ? market->fuelBuyPrice : 0.0f;
    const float sell = market ? market->fuelSellPrice : 0.0f;
    texts->SetText(0, 0.076f, 0.2f, 0.5f, "Price of Fuel:", 0xFFFFFFFF);
    texts->SetText(1, 0.076f, 0.222f, 0.5f, "Buy price:", 0xFFFFFFFF);
    // Prices are shown multiplied by 1000, so a buy price of 0.0025 passes 2.5 to SetNumber.
    texts->SetNumber(2, 0.176f, 0.222f, 0.5f, buy * 1000.0f, 2, true);
    texts->SetText(3, 0.076f, 0.244f, 0.5f, "Sell price:", 0xFFFFFFFF);
    texts->SetNumber(4, 0.176f, 0.244f, 0.5f, sell * 1000.0f, 2, true);
    texts->SetNumber(kValueElement, 0.176f, 0.2f, 0.5f, 0.0f, 0, true);
    // Runs after the children exist, so the slider starts at the tank's current fill.
    UpdateLevel();
}

cFuelMenu::~cFuelMenu()
{
    children.clear();
    choices.reset();
    slider.reset();
}

float cFuelMenu::Capacity()
{
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    // Capacity and Fuel differ only in the second argument to GetTankTotal. Both give 0 without a
    // docked ship.
    return starbase && starbase->dockedShip ? starbase->dockedShip->GetTankTotal(0, false) : 0.0f;
}

float cFuelMenu::Fuel()
{
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    return starbase && starbase->dockedShip ? starbase->dockedShip->GetTankTotal(0, true) : 0.0f;
}

void cFuelMenu::UpdateLevel()
{
    slider->level = cTradeRequest::FuelLevel(Fuel(), Capacity());
    slider->barsBuilt = 0;
}

bool cFuelMenu::OnKey(DWORD action, DWORD state)
{
    if (adjusting) {
        // The Enter press that ends adjusting is not passed on to the slider.
        if (action == MENUKEY_ENTER && state == MENUKEY_PRESSED) {
            adjusting = 0;
            // A key still held would go on moving the bar with nobody to
            // let it go: its release now reaches the entries.
            slider->direction = 0;
            return false;
        }
        slider->OnKey(action, state);
        return false;
    }
    // Outside adjusting, the entries decide whether the key was used.
    return choices->OnKey(action, state);
}

void cFuelMenu::Render()
{
    texts->Render();
}

void cFuelMenu::Update(float /*dt*/)
{
    cStarBaseData* market = Market();
    const float change = slider->change;
    float price = 0.0f;
    // A change of zero or more buys at fuelBuyPrice, and a negative change sells at fuelSellPrice.
    // Example: change 0.25, buy price 0.002 and capacity 1000 give 0.5. The value is recomputed
    // every frame, not only when something changes.
    if (market)
        price = change >= 0.0f ? market->fuelBuyPrice : market->fuelSellPrice;
    texts->SetNumber(kValueElement, 0.176f, 0.2f, 0.5f, change * price * Capacity(), 0, true);
}

void cFuelMenu::OnTransactionResult(int code)
{
    // Zeroing the change after success means a second Confirm does not repeat the same exchange.
    // Any other code leaves the change as it was.
    if (code == cTradeRequest::RESULT_DONE) {
        UpdateLevel();
        cTradeRequest::Report("Transaction Verifyed");
        slider->change = 0.0f;
    } else {
        cTradeRequest::Report("Transaction Failed");
    }
}

void cFuelMenu::Execute(DWORD id)
{
    switch (id) {
    case ID_SELECT:
        adjusting = 1;
        break;
    case ID_CONFIRM: {
        NETWORK::cPacket packet;
        // The menu waits only when both building and sending succeed. It stays open, and the
        // answer comes back through OnTransactionResult.
        if (cTradeRequest::Fuel(slider->change, Capacity(), packet) && cTradeRequest::Send(packet))
            cTradeRequest::WaitForVerification();
        break;
    }
    case ID_BACK:
        if (parent)
            parent->Execute(0);
        break;
    default:
        break;
    }
}

} // namespace USERINTERFACE
