// The trading screens the star-base interface opens from its main menu.
#include "Client/userinterface/u_commoditymenu.h"
#include "Client/userinterface/u_fuelmenu.h"
#include "Client/userinterface/u_shipmenu.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_systemmenu.h"
#include "Client/userinterface/u_thrustermenu.h"
#include "Client/userinterface/u_usermenu.h"
#include "Client/userinterface/u_weaponmenu.h"

namespace USERINTERFACE {

// Turns a main-menu id into a newly allocated trading screen, and lets the star-base interface
// refresh the commodity screen's table without knowing the screen's type. Each screen is made with
// `parent` as its parent action. Ids outside 1 to 7, MENU_MAIN among them, give an empty pointer.
cGuiElement::ptr MakeTradingScreen(DWORD id, cBaseAction* parent)
{
    switch (id) {
    case cStarBaseInterface::MENU_COMMODITIES:
        return cGuiElement::ptr(new cCommodityMenu(parent));
    case cStarBaseInterface::MENU_FUEL:
        return cGuiElement::ptr(new cFuelMenu(parent));
    case cStarBaseInterface::MENU_SYSTEMS:
        return cGuiElement::ptr(new cSystemMenu(parent));
    case cStarBaseInterface::MENU_WEAPONS:
        return cGuiElement::ptr(new cWeaponMenu(parent));
    case cStarBaseInterface::MENU_THRUSTERS:
        return cGuiElement::ptr(new cThrusterMenu(parent));
    case cStarBaseInterface::MENU_SHIP:
        return cGuiElement::ptr(new cShipMenu(parent));
    case cStarBaseInterface::MENU_USER:
        return cGuiElement::ptr(new cUserMenu(parent));
    default:
        // No screen belongs to this id, so the caller gets an empty pointer.
        return cGuiElement::ptr();
    }
}

void RefreshCommodityScreen(cGuiElement* screen)
{
    // The type is checked at run time, so a screen of another kind, or a null one, is left as it
    // is.
    if (cCommodityMenu* commodities = dynamic_cast<cCommodityMenu*>(screen))
        commodities->RefreshTable();
}

} // namespace USERINTERFACE
