// The trading screens the star-base interface opens from its main menu.
// Each screen comes with its own file; an id whose screen this build does
// not have yet opens nothing and the main menu stays.
#include "Client/userinterface/u_starbaseinterface.h"

#if __has_include("Client/userinterface/u_commoditymenu.h")
#include "Client/userinterface/u_commoditymenu.h"
#define KESTRELON_HAS_COMMODITYMENU 1
#endif
#if __has_include("Client/userinterface/u_fuelmenu.h")
#include "Client/userinterface/u_fuelmenu.h"
#define KESTRELON_HAS_FUELMENU 1
#endif
#if __has_include("Client/userinterface/u_systemmenu.h")
#include "Client/userinterface/u_systemmenu.h"
#define KESTRELON_HAS_SYSTEMMENU 1
#endif
#if __has_include("Client/userinterface/u_weaponmenu.h")
#include "Client/userinterface/u_weaponmenu.h"
#define KESTRELON_HAS_WEAPONMENU 1
#endif
#if __has_include("Client/userinterface/u_thrustermenu.h")
#include "Client/userinterface/u_thrustermenu.h"
#define KESTRELON_HAS_THRUSTERMENU 1
#endif
#if __has_include("Client/userinterface/u_shipmenu.h")
#include "Client/userinterface/u_shipmenu.h"
#define KESTRELON_HAS_SHIPMENU 1
#endif
#if __has_include("Client/userinterface/u_usermenu.h")
#include "Client/userinterface/u_usermenu.h"
#define KESTRELON_HAS_USERMENU 1
#endif

namespace USERINTERFACE {

cGuiElement::ptr MakeTradingScreen(DWORD id, cBaseAction* parent)
{
    switch (id) {
#ifdef KESTRELON_HAS_COMMODITYMENU
    case cStarBaseInterface::MENU_COMMODITIES:
        return cGuiElement::ptr(new cCommodityMenu(parent));
#endif
#ifdef KESTRELON_HAS_FUELMENU
    case cStarBaseInterface::MENU_FUEL:
        return cGuiElement::ptr(new cFuelMenu(parent));
#endif
#ifdef KESTRELON_HAS_SYSTEMMENU
    case cStarBaseInterface::MENU_SYSTEMS:
        return cGuiElement::ptr(new cSystemMenu(parent));
#endif
#ifdef KESTRELON_HAS_WEAPONMENU
    case cStarBaseInterface::MENU_WEAPONS:
        return cGuiElement::ptr(new cWeaponMenu(parent));
#endif
#ifdef KESTRELON_HAS_THRUSTERMENU
    case cStarBaseInterface::MENU_THRUSTERS:
        return cGuiElement::ptr(new cThrusterMenu(parent));
#endif
#ifdef KESTRELON_HAS_SHIPMENU
    case cStarBaseInterface::MENU_SHIP:
        return cGuiElement::ptr(new cShipMenu(parent));
#endif
#ifdef KESTRELON_HAS_USERMENU
    case cStarBaseInterface::MENU_USER:
        return cGuiElement::ptr(new cUserMenu(parent));
#endif
    default:
        (void)parent;
        return cGuiElement::ptr();
    }
}

void RefreshCommodityScreen(cGuiElement* screen)
{
#ifdef KESTRELON_HAS_COMMODITYMENU
    if (cCommodityMenu* commodities = dynamic_cast<cCommodityMenu*>(screen))
        commodities->RefreshTable();
#else
    (void)screen;
#endif
}

} // namespace USERINTERFACE
