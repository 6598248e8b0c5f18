/*
 * A star-base trade screen that runs as a small state machine: state names the page shown, page
 * holds it as the only child, and buying records whether the player chose a buy or a sell entry.
 * Menu items call back into Execute with their id, which moves from the main list to a category
 * list and on to a weapon, turret or ammo list, and back again. ShowPage swaps pages but keeps the
 * replaced page alive in closed_ until the next OnKey or Update, because a swap usually starts
 * inside that page's own handler.
 */
#include "Client/userinterface/u_weaponmenu.h"

#include "Client/userinterface/u_ammosubmenu.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_traderequest.h"
#include "Client/userinterface/u_turretmountmenu.h"
#include "Client/userinterface/u_turretsubmenu.h"
#include "Client/userinterface/u_weaponsubmenu.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

cWeaponMenu::cWeaponMenu(cBaseAction* p)
    : cGuiElement(p, 0, MATH::cVector2(0.0f, 0.0f), MATH::cVector2(1.0f, 0.75f)),
      buying(1),
      state(STATE_MAIN)
{
    AddReference();
    ShowMainPage();
}

cWeaponMenu::~cWeaponMenu()
{
    children.clear();
    page.reset();
    closed_.reset();
}

void cWeaponMenu::ShowPage(signed char next, const boost::shared_ptr<cGuiElement>& element)
{
    state = next;
    closed_ = page;
    page.reset();
    children.clear();
    page = element;
    AddChild(page);
}

void cWeaponMenu::ShowMainPage()
{
    boost::shared_ptr<cTextMenu> menu(new cTextMenu(nullptr, 0, 0.076f, 0.108f));
    // Each main item's id is the state it leads to, and Execute reads it back; Back goes to the
    // parent action with id 0.
    menu->AddItem("Buy Weapon", this, STATE_WEAPONS_BUYING);
    menu->AddItem("Sell Weapon", this, STATE_WEAPONS_SELLING);
    menu->AddItem("Buy Turret", this, STATE_TURRETS_BUYING);
    menu->AddItem("Sell Turret", this, STATE_TURRETS_SELLING);
    menu->AddItem("Mount Turret and Weapon", this, STATE_MOUNT);
    menu->AddItem("Buy Ammo", this, STATE_AMMO_BUYING);
    menu->AddItem("Sell Ammo", this, STATE_AMMO_SELLING);
    menu->AddItem("Back", parent, 0);
    ShowPage(STATE_MAIN, menu);
}

void cWeaponMenu::ShowCategories(signed char next)
{
    boost::shared_ptr<cTextMenu> menu(new cTextMenu(nullptr, 0, 0.076f, 0.108f));
    switch (next) {
    case STATE_WEAPON_CATEGORIES:
        // Item ids here are the category numbers that OpenList passes on, e.g. Missiles is
        // category 1.
        menu->AddItem("Plasma Cannons", this, 0);
        menu->AddItem("Missiles", this, 1);
        break;
    case STATE_TURRET_CATEGORIES:
        menu->AddItem("Standard Turret", this, 0);
        break;
    // Every shown caller reaches this branch with STATE_AMMO_CATEGORIES.
    default:
        menu->AddItem("Missile Ammo", this, 0);
        break;
    }
    menu->AddItem("Back", this, kBackId);
    ShowPage(next, menu);
}

void cWeaponMenu::OpenList(DWORD id)
{
    // mode is the sub-menu's sell mode: 0 to buy, 1 to sell.
    const BYTE mode = buying ? 0 : 1;
    switch (state) {
    case STATE_WEAPON_CATEGORIES:
        ShowPage(buying ? STATE_WEAPONS_BUYING : STATE_WEAPONS_SELLING,
                 boost::shared_ptr<cGuiElement>(new cWeaponSubMenu(this, mode, id)));
        break;
    case STATE_TURRET_CATEGORIES: {
        NETWORK::cPacket request;
        // If no request can be built, the category page stays; a failed send still opens the list,
        // only without waiting.
        if (!cTradeRequest::TankOffers(id, request))
            return;
        if (cTradeRequest::Send(request))
            cTradeRequest::WaitForDownload();
        ShowPage(buying ? STATE_TURRETS_BUYING : STATE_TURRETS_SELLING,
                 boost::shared_ptr<cGuiElement>(new cTurretSubMenu(this, mode, id)));
        break;
    }
    case STATE_AMMO_CATEGORIES:
        ShowPage(buying ? STATE_AMMO_BUYING : STATE_AMMO_SELLING,
                 boost::shared_ptr<cGuiElement>(new cAmmoSubMenu(this, mode, id)));
        break;
    default:
        break;
    }
}

void cWeaponMenu::OpenMountScreen()
{
    ShowPage(STATE_MOUNT, boost::shared_ptr<cGuiElement>(new cTurretMountMenu(this)));
}

bool cWeaponMenu::OnKey(DWORD action, DWORD st)
{
    closed_.reset();
    // With no page, true is returned without passing the key on.
    return page ? page->OnKey(action, st) : true;
}

void cWeaponMenu::Render()
{
}

void cWeaponMenu::Update(float /*dt*/)
{
    // Frees the page kept after the last swap, now that its handler has returned.
    closed_.reset();
}

void cWeaponMenu::OnTransactionResult(int code)
{
    if (page)
        page->OnTransactionResult(code);
}

void cWeaponMenu::Execute(DWORD id)
{
    switch (state) {
    case STATE_MAIN:
        switch (id) {
        case STATE_WEAPONS_BUYING:
        case STATE_WEAPONS_SELLING:
            // Example: Sell Weapon sends id 3, so buying becomes 0, and a later Plasma Cannons
            // pick opens cWeaponSubMenu in mode 1 for category 0.
            buying = id == STATE_WEAPONS_BUYING ? 1 : 0;
            ShowCategories(STATE_WEAPON_CATEGORIES);
            break;
        case STATE_TURRETS_BUYING:
        case STATE_TURRETS_SELLING:
            buying = id == STATE_TURRETS_BUYING ? 1 : 0;
            ShowCategories(STATE_TURRET_CATEGORIES);
            break;
        case STATE_MOUNT:
            OpenMountScreen();
            break;
        case STATE_AMMO_BUYING:
        case STATE_AMMO_SELLING:
            buying = id == STATE_AMMO_BUYING ? 1 : 0;
            ShowCategories(STATE_AMMO_CATEGORIES);
            break;
        default:
            break;
        }
        break;
    case STATE_WEAPON_CATEGORIES:
    case STATE_TURRET_CATEGORIES:
    case STATE_AMMO_CATEGORIES:
        // 255 lies outside the category numbers, so Back cannot be taken for a category.
        if (id == kBackId)
            ShowMainPage();
        else
            OpenList(id);
        break;
    // In a list page, any id leads back to that kind's category page, and the buy or sell choice
    // is kept.
    case STATE_WEAPONS_BUYING:
    case STATE_WEAPONS_SELLING:
        ShowCategories(STATE_WEAPON_CATEGORIES);
        break;
    case STATE_TURRETS_BUYING:
    case STATE_TURRETS_SELLING:
        ShowCategories(STATE_TURRET_CATEGORIES);
        break;
    case STATE_MOUNT:
        ShowMainPage();
        break;
    case STATE_AMMO_BUYING:
    case STATE_AMMO_SELLING:
        ShowCategories(STATE_AMMO_CATEGORIES);
        break;
    default:
        break;
    }
}

} // namespace USERINTERFACE
