/*
 * Implements the common item sheet: a text menu of entries, text lines stacked below them, an
 * optional quantity selector and the confirm path. Subclasses add the entries and lines in their
 * constructors. Keys go to the entry menu, whose entries call Execute on this sheet. Confirm
 * builds one transaction packet from the request code, mode, type, index and quantity and sends
 * it, and Execute then asks the list to close the sheet.
 */
#include "Client/userinterface/u_buysellfinalmenu.h"

#include <cstdio>
#include "Client/graphics/g_textobject.h"
#include "Client/objects/o_convertersystemdescription.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_log.h"
#include "Client/userinterface/u_numberselectmenu.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_traderequest.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

cBuySellFinalMenu::cBuySellFinalMenu(cBaseAction* p, BYTE mode, BYTE code, DWORD t, DWORD i)
    : cGuiElement(p, 0, MATH::cVector2(0.0f, 0.0f), MATH::cVector2(1.0f, 0.75f)),
      text(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC)),
      request(code),
      sellMode(mode),
      type(t),
      index(i)
{
    // The entry menu has no action of its own; subclasses name this sheet as each entry's action.
    menu.reset(new cTextMenu(nullptr, 0, 0.076f, 0.108f));
    AddChild(menu);
    // The entries name this sheet as their action; this reference keeps
    // the last of them from deleting it.
    AddReference();
}

cBuySellFinalMenu::~cBuySellFinalMenu()
{
    // The entries let go of this sheet while it is being destroyed.
    children.clear();
    menu.reset();
}

void cBuySellFinalMenu::AddLine(const std::string& line)
{
    DWORD n = text->GetElementCount();
    // Line n sits 0.022 per line below the menu origin, offset by four lines; the first line (n =
    // 0) lands at y + 0.108 + 0.088.
    text->SetText(n, topLeft.x + 0.076f, topLeft.y + 0.108f + 0.022f * float(n + 4), 0.5f, line, 0xFFFFFFFF);
}

void cBuySellFinalMenu::AddLine(const char* format, double value)
{
    char line[96];
    // snprintf truncates anything beyond 95 characters instead of overrunning the buffer.
    std::snprintf(line, sizeof line, format, value);
    AddLine(std::string(line));
}

void cBuySellFinalMenu::AddConverterLines(const OBJECTS::cConverterSystemDescription& d)
{
    AddLine("Name:      " + d.name_);
    AddLine("Input:     %0.0f", d.input_);
    // Efficiency is shown as a percentage and output as input times efficiency; for example, input
    // 200 at 0.75 shows 75 and 150.
    AddLine("Efficency: %0.0f", double(d.efficiency_) * 100.0);
    AddLine("Output:    %0.0f", double(d.input_) * d.efficiency_);
    AddLine("Mass:    %0.1f", d.mass_);
    AddLine("Size:      %0.1f", d.size_);
    AddLine("Price:     %0.0f", d.cost_);
    AddLine("Armor:     %0.0f", d.armor_);
}

OBJECTS::cObjectList* cBuySellFinalMenu::Catalogue()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    return res ? res->objectlist_.get() : nullptr;
}

OBJECTS::cDockedShip* cBuySellFinalMenu::DockedShip()
{
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    return starbase ? starbase->dockedShip : nullptr;
}

bool cBuySellFinalMenu::OnKey(DWORD action, DWORD state)
{
    return menu->OnKey(action, state);
}

void cBuySellFinalMenu::Render()
{
    text->Render();
    if (quantity)
        quantity->Render();
}

void cBuySellFinalMenu::Update(float /*dt*/)
{
}

void cBuySellFinalMenu::OnTransactionResult(int /*code*/)
{
}

void cBuySellFinalMenu::Confirm()
{
    // Sheets without a selector trade one unit.
    int count = quantity ? quantity->value : 1;
    NETWORK::cPacket packet;
    // A refused request is only logged; Execute still closes the sheet afterwards.
    if (!cTradeRequest::Transaction(request, sellMode, type, index, count, packet)) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Trade request refused: quantity " + std::to_string(count), 0);
        return;
    }
    // Wait for the answer only when there is a request to wait for.
    if (cTradeRequest::Send(packet))
        cTradeRequest::WaitForVerification();
}

void cBuySellFinalMenu::Execute(DWORD id)
{
    if (id == kConfirmId)
        Confirm();
    else if (id != kBackId)
        return;
    // The list releases this sheet inside the call: nothing after it.
    if (parent)
        parent->Execute(0);
}

} // namespace USERINTERFACE
