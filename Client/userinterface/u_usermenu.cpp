/*
 * Builds the star base screen for the player's docked ships. It swaps between a main text menu and
 * the ship viewer as its single child page. When created, it sends the docked-ship list request
 * and waits for the download. The first Update writes the ship count into a static text, which
 * Render draws only on the main page. Key presses and transaction results are passed on to the
 * current page.
 */
#include "Client/userinterface/u_usermenu.h"

#include <cstdio>
#include "Client/graphics/g_textobject.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_traderequest.h"
#include "Client/userinterface/u_usershipmenu.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

cUserMenu::cUserMenu(cBaseAction* p)
    : cGuiElement(p, 0, MATH::cVector2(0.0f, 0.0f), MATH::cVector2(1.0f, 0.75f)),
      counted(0),
      state(STATE_MAIN)
{
    // The main page is built before the request, so a page exists as soon as the wait returns.
    AddReference();
    ShowMainPage();
    NETWORK::cPacket request;
    cTradeRequest::ShipList(cTradeRequest::kListDockedShips, request);
    if (cTradeRequest::Send(request))
        cTradeRequest::WaitForDownload();
    text.reset(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC));
}

cUserMenu::~cUserMenu()
{
    // Children are dropped before the page pointers, so the shared pointers here are the last ones
    // released.
    children.clear();
    page.reset();
    closed_.reset();
}

void cUserMenu::ReplacePage(const boost::shared_ptr<cGuiElement>& next)
{
    // The outgoing page is kept alive in closed_. ReplacePage can run from inside that page's own
    // key handling: the viewer's Back calls Execute here. The page is freed at the next OnKey or
    // Update.
    closed_ = page;
    children.clear();
    page = next;
    AddChild(page);
}

void cUserMenu::ShowMainPage()
{
    state = STATE_MAIN;
    boost::shared_ptr<cTextMenu> menu(new cTextMenu(nullptr, 0, 0.076f, 0.108f));
    menu->AddItem("View Ships Docked with current station", this, 0);
    // "Back" calls the parent's action and not this menu's, so Execute here only receives id 0
    // from the first item.
    menu->AddItem("Back", parent, 0);
    ReplacePage(menu);
}

void cUserMenu::OpenShipPage()
{
    state = STATE_VIEWER;
    ReplacePage(boost::shared_ptr<cGuiElement>(new cUserShipMenu(this)));
}

bool cUserMenu::OnKey(DWORD action, DWORD st)
{
    closed_.reset();
    if (!page)
        return true;
    return page->OnKey(action, st);
}

void cUserMenu::Render()
{
    if (state == STATE_MAIN)
        text->Render();
}

void cUserMenu::Update(float /*dt*/)
{
    closed_.reset();
    // The count is written once, on the first Update after construction. Later changes to the list
    // are not shown.
    if (counted)
        return;
    char line[32];
    // The 32-byte buffer fits "Ships: " plus any int.
    std::snprintf(line, sizeof line, "Ships: %i", int(cTradeRequest::DockedShipCount()));
    text->SetText(0, 0.076f, 0.3f, 0.5f, line, 0xFFFFFFFF);
    counted = 1;
}

void cUserMenu::OnTransactionResult(int code)
{
    if (page)
        page->OnTransactionResult(code);
}

void cUserMenu::Execute(DWORD id)
{
    if (state == STATE_MAIN) {
        // Only id 0 opens the viewer from the main page. In the viewer, any id returns to the main
        // page.
        if (id == 0)
            OpenShipPage();
        return;
    }
    ShowMainPage();
}

} // namespace USERINTERFACE
