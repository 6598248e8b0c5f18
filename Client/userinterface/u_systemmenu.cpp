/*
 * Runs the systems screen as a small state machine. Each page is a menu or list whose items call
 * back into Execute, and Execute reads `state` to pick the next page. ShowPage swaps the single
 * child page and records the new state. Keys go to that page, and transaction results are passed
 * down to it.
 */
#include "Client/userinterface/u_systemmenu.h"

#include "Client/userinterface/u_systemsubmenu.h"
#include "Client/userinterface/u_tanksubmenu.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_traderequest.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

cSystemMenu::cSystemMenu(cBaseAction* p)
    : cGuiElement(p, 0, MATH::cVector2(0.0f, 0.0f), MATH::cVector2(1.0f, 0.75f)),
      buying(1),
      state(STATE_MAIN)
{
    AddReference();
    ShowMainPage();
}

cSystemMenu::~cSystemMenu()
{
    children.clear();
    page.reset();
    closed_.reset();
}

void cSystemMenu::ShowPage(signed char next, const boost::shared_ptr<cGuiElement>& element)
{
    state = next;
    if (page)
        RemoveChild(page);
    // The old page may be the one whose call led here and still be running; closed_ keeps it alive
    // until the next OnKey or Update drops it.
    closed_ = page;
    page = element;
    AddChild(page);
}

void cSystemMenu::ShowMainPage()
{
    // The first four items call back into this menu with ids 0 to 3. Back calls the parent with id
    // 0, which returns to the star base's main menu.
    boost::shared_ptr<cTextMenu> menu(new cTextMenu(nullptr, 0, 0.076f, 0.108f));
    menu->AddItem("Buy System", this, 0);
    menu->AddItem("Sell System", this, 1);
    menu->AddItem("Buy Tank", this, 2);
    menu->AddItem("Sell Tank", this, 3);
    menu->AddItem("Back", parent, 0);
    ShowPage(STATE_MAIN, menu);
}

void cSystemMenu::ShowConverterCategories()
{
    boost::shared_ptr<cTextMenu> menu(new cTextMenu(nullptr, 0, 0.076f, 0.108f));
    // Converter kinds are numbered from 1 here and tank kinds from 0; the id is passed on
    // unchanged as the offer type.
    menu->AddItem("Fuel/Plasma Converters", this, 1);
    menu->AddItem("Plasma/Thrust Converters", this, 2);
    menu->AddItem("Plasma/Weapon Converters", this, 3);
    menu->AddItem("Plasma/Shield Converters", this, 4);
    menu->AddItem("Back", this, kBackId);
    ShowPage(STATE_CONVERTER_CATEGORIES, menu);
}

void cSystemMenu::ShowTankCategories()
{
    boost::shared_ptr<cTextMenu> menu(new cTextMenu(nullptr, 0, 0.076f, 0.108f));
    menu->AddItem("Fuel Tanks", this, 0);
    menu->AddItem("Plasma Buffer", this, 1);
    menu->AddItem("Thrust Buffer", this, 2);
    menu->AddItem("Weapon Cell", this, 3);
    menu->AddItem("Shield Cell", this, 4);
    menu->AddItem("Back", this, kBackId);
    ShowPage(STATE_TANK_CATEGORIES, menu);
}

void cSystemMenu::OpenConverterList(DWORD type)
{
    NETWORK::cPacket request;
    // When no request can be built for the type, the category page stays up and state is
    // unchanged.
    if (!cTradeRequest::ConverterOffers(type, request))
        return;   // no such converter type: the categories stay
    // Waits for the offers only if the request went out; the list page is shown either way.
    if (cTradeRequest::Send(request))
        cTradeRequest::WaitForDownload();
    // The list gets sell mode 0 when buying and 1 when selling.
    ShowPage(buying ? STATE_CONVERTERS_BUYING : STATE_CONVERTERS_SELLING,
             boost::shared_ptr<cGuiElement>(new cSystemSubMenu(this, buying ? 0 : 1, type)));
}

void cSystemMenu::OpenTankList(DWORD kind)
{
    NETWORK::cPacket request;
    if (!cTradeRequest::TankOffers(kind, request))
        return;
    if (cTradeRequest::Send(request))
        cTradeRequest::WaitForDownload();
    ShowPage(STATE_TANKS, boost::shared_ptr<cGuiElement>(new cTankSubMenu(this, buying ? 0 : 1, kind)));
}

bool cSystemMenu::OnKey(DWORD action, DWORD st)
{
    // The previous page has returned by the time a new key arrives, so it can be released now.
    closed_.reset();
    return page ? page->OnKey(action, st) : true;
}

void cSystemMenu::Render()
{
}

void cSystemMenu::Update(float /*dt*/)
{
    // Same release point for a page that closed itself outside a key press.
    closed_.reset();
}

void cSystemMenu::OnTransactionResult(int code)
{
    if (page)
        page->OnTransactionResult(code);
}

void cSystemMenu::Execute(DWORD id)
{
    switch (state) {
    case STATE_MAIN:
        // Ids above 3 are ignored. E.g. id 2 sets buying and opens the tank categories, while id 1
        // clears buying and opens the converter categories.
        if (id > 3)
            break;
        buying = (id == 0 || id == 2) ? 1 : 0;
        if (id < 2)
            ShowConverterCategories();
        else
            ShowTankCategories();
        break;
    case STATE_CONVERTER_CATEGORIES:
        if (id == kBackId)
            ShowMainPage();
        else
            OpenConverterList(id);
        break;
    // Any call from a converter list returns to the converter categories.
    case STATE_CONVERTERS_BUYING:
    case STATE_CONVERTERS_SELLING:
        ShowConverterCategories();
        break;
    case STATE_TANK_CATEGORIES:
        if (id == kBackId)
            ShowMainPage();
        else
            OpenTankList(id);
        break;
    // Any call from a tank list returns to the tank categories.
    case STATE_TANKS:
        ShowTankCategories();
        break;
    default:
        break;
    }
}

} // namespace USERINTERFACE
