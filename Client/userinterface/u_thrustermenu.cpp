/*
 * Drives the thrusters screen as a small state machine over one visible page. The main page
 * chooses between buying and viewing, the category page chooses a category, and a cThrusterSubMenu
 * lists the thrusters. Each page's entries call back into Execute, which reads state to decide the
 * next page. ShowPage swaps pages and parks the old one in closed_ until the next OnKey or Update.
 */
#include "Client/userinterface/u_thrustermenu.h"

#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_thrustersubmenu.h"

namespace USERINTERFACE {

cThrusterMenu::cThrusterMenu(cBaseAction* p)
    : cGuiElement(p, 0, MATH::cVector2(0.0f, 0.0f), MATH::cVector2(1.0f, 0.75f)),
      buying(1),
      state(STATE_MAIN)
{
    // Entries built with this as their action each take and release a reference; this extra one
    // keeps the screen alive when a page's entries are deleted.
    AddReference();
    ShowMainPage();
}

cThrusterMenu::~cThrusterMenu()
{
    children.clear();
    page.reset();
    closed_.reset();
}

void cThrusterMenu::ShowPage(signed char next, const boost::shared_ptr<cGuiElement>& element)
{
    state = next;
    if (page)
        RemoveChild(page);
    // The old page may be the one whose entry is running Execute right now, so it is released only
    // later.
    closed_ = page;
    page = element;
    AddChild(page);
}

void cThrusterMenu::ShowMainPage()
{
    boost::shared_ptr<cTextMenu> menu(new cTextMenu(nullptr, 0, 0.076f, 0.108f));
    menu->AddItem("Buy Thruster", this, 0);
    menu->AddItem("View Thruster", this, 1);
    // Back goes to the parent with id 0, not through Execute.
    menu->AddItem("Back", parent, 0);
    ShowPage(STATE_MAIN, menu);
}

void cThrusterMenu::ShowCategories()
{
    boost::shared_ptr<cTextMenu> menu(new cTextMenu(nullptr, 0, 0.076f, 0.108f));
    menu->AddItem("Conventional Thrusters", this, 0);
    menu->AddItem("Back", this, kBackId);
    ShowPage(STATE_CATEGORIES, menu);
}

bool cThrusterMenu::OnKey(DWORD action, DWORD st)
{
    closed_.reset();
    return page ? page->OnKey(action, st) : true;
}

void cThrusterMenu::Render()
{
}

void cThrusterMenu::Update(float /*dt*/)
{
    closed_.reset();
}

void cThrusterMenu::OnTransactionResult(int code)
{
    if (page)
        page->OnTransactionResult(code);
}

void cThrusterMenu::Execute(DWORD id)
{
    switch (state) {
    case STATE_MAIN:
        // Only the buy (0) and view (1) entries act here.
        if (id > 1)
            break;
        buying = id == 0 ? 1 : 0;
        ShowCategories();
        break;
    case STATE_CATEGORIES:
        if (id == kBackId)
            ShowMainPage();
        else
            ShowPage(buying ? STATE_BUYING : STATE_VIEWING,
                     boost::shared_ptr<cGuiElement>(new cThrusterSubMenu(this, buying ? 0 : 1, id)));
        break;
    case STATE_BUYING:
    case STATE_VIEWING:
        // Any call from the sub-menu returns to the category page.
        ShowCategories();
        break;
    default:
        break;
    }
}

} // namespace USERINTERFACE
