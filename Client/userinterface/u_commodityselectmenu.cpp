/*
 * Shows the trade sheet for one commodity: a number picker for the amount, a menu with Confirm and
 * Back entries, and up to ten text lines that are rebuilt only when the dirty flag is set. The
 * picker reports each change through Execute(ID_AMOUNT), which sets dirty, so the next Update
 * recomputes the lines from the star base's record and the ship's cargo. Confirm builds and sends
 * a trade packet through cTradeRequest, and Back does not. Both then hand control back to the
 * parent with Execute(0). A missing star base, record or ship yields zeros, or an immediate
 * Execute(0) to the parent.
 */
#include "Client/userinterface/u_commodityselectmenu.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include "Client/graphics/g_textobject.h"
#include "Client/objects/o_dockedship.h"
#include "Client/userinterface/u_commodityitem.h"
#include "Client/userinterface/u_countformat.h"
#include "Client/userinterface/u_numberselectmenu.h"
#include "Client/userinterface/u_starbasedata.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_traderequest.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

namespace {

// snprintf cuts any line longer than 95 characters. This overload prints prices and masses, and
// the int overload below prints the amount to buy.
std::string Format(const char* format, double value)
{
    char line[96];
    std::snprintf(line, sizeof line, format, value);
    return line;
}

std::string Format(const char* format, int value)
{
    char line[96];
    std::snprintf(line, sizeof line, format, value);
    return line;
}

} // namespace

// dirty starts at 1 so that the first Update fills the text lines before anything has changed.
cCommoditySelectMenu::cCommoditySelectMenu(cBaseAction* p, DWORD id)
    : cGuiElement(p, 0, MATH::cVector2(0.0f, 0.0f), MATH::cVector2(1.0f, 0.75f)),
      commodity(id),
      dirty(1),
      texts(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC))
{
    AddReference();
    amount.reset(new cNumberSelectMenu(this, 0.076f, 0.125f, 3, ID_AMOUNT));
    // Both entries name this sheet as their action, so choosing one calls Execute below with
    // ID_CONFIRM or ID_BACK.
    choices.reset(new cTextMenu(nullptr, 0, 0.076f, 0.202f));
    choices->AddItem("Confirm Transaction", this, ID_CONFIRM);
    choices->AddItem("Back", this, ID_BACK);
    AddChild(choices);
    AddChild(amount);

    // The limits are set once, here. Example: a cargo of 12 and a free space of 7.9 give an amount
    // from -12 to 7.
    amount->minimum = SellLimit(Cargo(commodity));
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    amount->maximum = BuyLimit(starbase && starbase->dockedShip ? starbase->dockedShip->GetFreeSpace() : 0.0f);
}

cCommoditySelectMenu::~cCommoditySelectMenu()
{
    // The child list holds the same two shared pointers, so it is emptied before the members are
    // reset.
    children.clear();
    choices.reset();
    amount.reset();
}

int cCommoditySelectMenu::SellLimit(DWORD cargo)
{
    // A cargo of 40 gives -40. A cargo of 3000000000 does not fit an int, so it gives -INT_MAX,
    // which keeps the negated value representable.
    return cargo > DWORD(INT_MAX) ? -INT_MAX : -int(cargo);
}

int cCommoditySelectMenu::BuyLimit(float freeSpace)
{
    // Comparisons with NaN are false, so NaN, negative space and anything under one unit all give
    // 0; for example, 0.6 gives 0.
    if (!(freeSpace >= 1.0f))   // also NaN
        return 0;
    // Converting a float of 2^31 or more to int is undefined, so those values clamp first.
    // Otherwise the value truncates, so 7.9 gives 7.
    if (freeSpace >= float(INT_MAX))
        return INT_MAX;
    return int(freeSpace);
}

// Points into the star base's commodities map, so it is looked up afresh on each Update and
// Execute rather than kept.
const sCommodityItem* cCommoditySelectMenu::Record(DWORD id)
{
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    if (!starbase || !starbase->data)
        return nullptr;
    auto found = starbase->data->commodities.find(id);
    return found == starbase->data->commodities.end() ? nullptr : &found->second;
}

// Gives 0 without a ship or when the ship carries none of it, which makes the lower limit 0, so
// nothing can be sold.
DWORD cCommoditySelectMenu::Cargo(DWORD id)
{
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    if (!starbase || !starbase->dockedShip)
        return 0;
    auto found = starbase->dockedShip->cargo_.find(id);
    return found == starbase->dockedShip->cargo_.end() ? 0 : found->second;
}

bool cCommoditySelectMenu::OnKey(DWORD action, DWORD state)
{
    // Keys reach only the two entries, and the entries' answer is dropped.
    choices->OnKey(action, state);
    return false;
}

void cCommoditySelectMenu::Render()
{
    texts->Render();
}

void cCommoditySelectMenu::Update(float /*dt*/)
{
    if (!dirty)
        return;
    const sCommodityItem* record = Record(commodity);
    // The record is gone, so control returns to the parent and nothing is drawn. dirty stays set,
    // so a later Update tries again.
    if (!record) {
        if (parent)
            parent->Execute(0);
        return;
    }
    const int n = amount->value;
    const double c = double(Cargo(commodity));
    // Counts go through FormatCount, so that u32 values of 2^31 or more print unsigned. The value
    // on ship uses the star base's buying price.
    const std::string lines[7] = {
        FormatCount("Amount on Ship: %i", Cargo(commodity)),
        Format("Value on Ship: %.2f", c * record->buyingPrice),
        Format("Mass on Ship: %.2f", c * record->massPerUnit),
        FormatCount("Amount on StarBase: %i", record->baseAmount),
        Format("Buying Price: %.2f", double(record->buyingPrice)),
        Format("Selling Price: %.2f", double(record->sellingPrice)),
        Format("Mass Per Unit: %.2f", double(record->massPerUnit)),
    };
    // The lines are 0.022 apart from 0.312, so the last of the seven sits at 0.444.
    for (DWORD i = 0; i < 7; ++i)
        texts->SetText(i, 0.076f, 0.312f + 0.022f * float(i), 0.5f, lines[i], 0xFFFFFFFF);
    std::string trade[3];
    // Buying uses the star base's selling price, and selling uses its buying price. Example: n =
    // -5 with a buying price of 2.5 gives Value To Sell 12.50.
    const double units = std::fabs(double(n));
    if (n > 0) {
        trade[0] = Format("Amount to Buy: %i", n);
        trade[1] = Format("Price To Buy: %.2f", units * record->sellingPrice);
        trade[2] = Format("Mass To Buy: %.2f", units * record->massPerUnit);
    } else if (n < 0) {
        trade[0] = Format("Amount to Sell: %.0f", units);
        trade[1] = Format("Value To Sell: %.2f", units * record->buyingPrice);
        trade[2] = Format("Mass To Sell: %.2f", units * record->massPerUnit);
    }
    for (DWORD i = 0; i < 3; ++i) {
        // An amount of 0 erases elements 7 to 9, so the lines of an earlier nonzero amount do not
        // linger.
        if (n == 0)
            texts->EraseElement(7 + i);
        else
            texts->SetText(7 + i, 0.076f, 0.312f + 0.022f * float(7 + i), 0.5f, trade[i], 0xFFFFFFFF);
    }
    dirty = 0;
}

void cCommoditySelectMenu::Execute(DWORD id)
{
    // The record is checked before every id, including ID_AMOUNT.
    const sCommodityItem* record = Record(commodity);
    if (!record) {
        // The star base no longer trades it: nothing to show or send.
        if (parent)
            parent->Execute(0);
        return;
    }
    switch (id) {
    case ID_CONFIRM: {
        NETWORK::cPacket packet;
        // The sheet waits for verification only when both building and sending succeed. The parent
        // gets Execute(0) either way.
        if (cTradeRequest::Commodity(record->id, amount->value, packet) && cTradeRequest::Send(packet))
            cTradeRequest::WaitForVerification();
        if (parent)
            parent->Execute(0);
        break;
    }
    case ID_BACK:
        if (parent)
            parent->Execute(0);
        break;
    case ID_AMOUNT:
        dirty = 1;
        break;
    default:
        break;
    }
}

} // namespace USERINTERFACE
