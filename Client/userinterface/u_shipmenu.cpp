/*
 * Swaps between two pages: a main text menu and the hull browser. The current page is held in
 * `page` and is the only child. Execute serves both pages: on the main page only ID_BUY acts, and
 * from the browser any id returns to the main page. Keys go to the current page.
 */
#include "Client/userinterface/u_shipmenu.h"

#include "Client/userinterface/u_shipbuymenu.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_traderequest.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

cShipMenu::cShipMenu(cBaseAction* p)
    : cGuiElement(p, 0, MATH::cVector2(0.0f, 0.0f), MATH::cVector2(1.0f, 0.75f)),
      state(STATE_MAIN)
{
    AddReference();
    ShowMainPage();
}

cShipMenu::~cShipMenu()
{
    children.clear();
    page.reset();
    closed_.reset();
}

void cShipMenu::ReplacePage(const boost::shared_ptr<cGuiElement>& next)
{
    // The outgoing page moves to closed_ before the child list is cleared, so the reference
    // dropped here is not its last.
    closed_ = page;
    children.clear();
    page = next;
    AddChild(page);
}

void cShipMenu::ShowMainPage()
{
    state = STATE_MAIN;
    boost::shared_ptr<cTextMenu> menu(new cTextMenu(nullptr, 0, 0.076f, 0.108f));
    menu->AddItem("Buy Ship", this, ID_BUY);
    menu->AddItem("Sell Ship", this, ID_SELL);
    // Back goes to the parent's action with id 0, not to this object.
    menu->AddItem("Back", parent, 0);
    ReplacePage(menu);
}

void cShipMenu::OpenBuyPage()
{
    state = STATE_BROWSER;
    NETWORK::cPacket request;
    cTradeRequest::ShipList(cTradeRequest::kListHulls, request);
    bool sent = cTradeRequest::Send(request);
    // The browser opens whether or not the request went out; only the wait depends on it.
    ReplacePage(boost::shared_ptr<cGuiElement>(new cShipBuyMenu(this)));
    if (sent)
        cTradeRequest::WaitForDownload();
}

bool cShipMenu::OnKey(DWORD action, DWORD st)
{
    closed_.reset();
    if (!page)
        return true;
    return page->OnKey(action, st);
}

void cShipMenu::Render()
{
}

void cShipMenu::Update(float /*dt*/)
{
    closed_.reset();
}

void cShipMenu::OnTransactionResult(int code)
{
    if (page)
        page->OnTransactionResult(code);
    cTradeRequest::Report(cTradeRequest::ShortResultLine(code));
}

void cShipMenu::Execute(DWORD id)
{
    if (state == STATE_MAIN) {
        if (id == ID_BUY)
            OpenBuyPage();
        return;
    }
    ShowMainPage();
}

} // namespace USERINTERFACE
