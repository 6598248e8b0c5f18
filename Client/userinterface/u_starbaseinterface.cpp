/*
 * Runs the docked screen. One menu is open at a time, either the main text menu or a screen from
 * MakeTradingScreen, and it stays registered with the GUI manager while open. Menu entries call
 * back into Execute, which swaps between the two. While Waiting() is true, keys and choices are
 * dropped. The constructor binds five keys to this object and creates the market data, the user
 * and the docked ship, which feed the status line. Render shows a waiting message in place of that
 * line.
 */
#include "Client/userinterface/u_starbaseinterface.h"

#include <cstdio>
#include "Client/graphics/g_textobject.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_actionsendpacket.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Client/userinterface/u_menukeys.h"
#include "Client/userinterface/u_starbasedata.h"
#include "Client/userinterface/u_starbaseuser.h"
#include "Client/userinterface/u_textmenu.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

namespace {

// Element indices within messageText. Both messages share one position, and Render draws at most
// one of them.
const DWORD kVerifyingText = 0;
const DWORD kDownloadingText = 1;
const float kMainMenuX = 0.076f;
const float kMainMenuY = 0.108f;

struct sMainEntry
{
    const char* text;
    DWORD id;
};

const sMainEntry kMainEntries[] = {
    {"Buy/Sell Commoditys", cStarBaseInterface::MENU_COMMODITIES},
    {"Buy/Sell Fuel", cStarBaseInterface::MENU_FUEL},
    {"Buy/Sell Systems", cStarBaseInterface::MENU_SYSTEMS},
    {"Buy/Sell Weapons", cStarBaseInterface::MENU_WEAPONS},
    {"Buy/Sell Thrusters", cStarBaseInterface::MENU_THRUSTERS},
    {"Buy/Sell Ship", cStarBaseInterface::MENU_SHIP},
    {"User Information", cStarBaseInterface::MENU_USER},
};

} // namespace

cStarBaseInterface::cStarBaseInterface()
    : statusText(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::DYNAMIC)),
      messageText(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC)),
      downloading(0),
      verifying(0),
      data(nullptr),
      dockedShip(nullptr),
      user(nullptr),
      openMenuId(MENU_MAIN)
{
    messageText->SetText(kVerifyingText, 0.5f, 0.5f, 0.5f, "Verifying Transaction", 0xFFFFFFFF);
    messageText->SetText(kDownloadingText, 0.5f, 0.5f, 0.5f, "Downloading Information...", 0xFFFFFFFF);

    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->keycontrol_) {
        // Each key's action is its index here: Return 0, Down 1, Up 2, Left 3, Right 4.
        const BYTE keys[] = {kKeyReturn, kKeyDown, kKeyUp, kKeyLeft, kKeyRight};
        for (DWORD action = 0; action < 5; ++action)
            res->keycontrol_->Bind(sKeyBinding(this, keys[action], action));
    }
    // The menu entries that name the interface count their references on
    // it; this one keeps their releases from ever deleting it.
    AddReference();
    BuildMainMenu();
    data = new cStarBaseData();
    user = new cStarBaseUser();
    dockedShip = new OBJECTS::cDockedShip();
    // Returns with no offers when there is no object list.
    FillOffers();
}

cStarBaseInterface::~cStarBaseInterface()
{
    // HideMenu checks for null itself.
    HideMenu(openMenu);
    delete user;
    delete data;
    delete dockedShip;
    user = nullptr;
    data = nullptr;
    dockedShip = nullptr;
    // The menu's entries let go of their references on this object here;
    // the count never reaches 0 because of the constructor's own.
    openMenu.reset();
    // Nothing may reach a key owner that is gone.
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->keycontrol_) {
        // Only bindings this object still owns are cleared. A key another owner has taken since
        // keeps its binding.
        for (BYTE key : {kKeyReturn, kKeyDown, kKeyUp, kKeyLeft, kKeyRight})
            if (res->keycontrol_->Binding(key).owner == this)
                res->keycontrol_->Bind(sKeyBinding(nullptr, key, 0));
    }
}

void cStarBaseInterface::FillOffers()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    OBJECTS::cObjectList* catalogue = res ? res->objectlist_.get() : nullptr;
    if (!catalogue)
        return;
    for (DWORD t = 0; t < kWeaponTypes; ++t) {
        for (DWORD i = 0; i < catalogue->GetWeaponCount(t); ++i) {
            OBJECTS::cWeaponMiniInst offer;
            offer.type_ = t;
            offer.index_ = i;
            offer.flag_ = 0;
            weaponOffers[t][i] = offer;
        }
    }
    // Turrets, thrusters and ammo are read from catalogue group 0 only.
    for (DWORD i = 0; i < catalogue->GetTurretCount(0); ++i)
        turretOffers[0][i] = OBJECTS::cTurretMiniDesc(0, i);
    for (DWORD i = 0; i < catalogue->GetThrusterCount(0); ++i)
        thrusterOffers[0][i] = OBJECTS::cConverterSystemMiniDesc(0, i);
    for (DWORD i = 0; i < catalogue->GetAmmoCount(0); ++i)
        ammoOffers[0][i] = OBJECTS::cAmmoMiniDesc(0, i);
}

void cStarBaseInterface::ShowMenu(const cGuiElement::ptr& menu)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (menu && res && res->guimanager_)
        res->guimanager_->AddElement(menu);
}

void cStarBaseInterface::HideMenu(const cGuiElement::ptr& menu)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (menu && res && res->guimanager_)
        res->guimanager_->RemoveElement(menu);
}

void cStarBaseInterface::BuildMainMenu()
{
    openMenuId = MENU_MAIN;
    boost::shared_ptr<cTextMenu> menu(new cTextMenu(nullptr, 0, kMainMenuX, kMainMenuY));
    openMenu = menu;
    // Launch request: type 4, sub-type 0, u32 0.
    NETWORK::cPacket launch(4);
    launch.AppendByte(0);
    launch.AppendInt(0);
    cActionSendPacket* send = new cActionSendPacket(launch);
    for (const sMainEntry& entry : kMainEntries)
        menu->AddItem(entry.text, this, entry.id);
    // The entry's reference is the only one: the action goes with the menu.
    menu->AddItem("Launch Ship", send, 0);
    ShowMenu(openMenu);
}

void cStarBaseInterface::Execute(DWORD id)
{
    if (Waiting())
        return;
    // The caller may be the open menu itself: keep it alive until this
    // call is over, whatever replaces it.
    cGuiElement::ptr previous = openMenu;
    if (openMenuId == MENU_MAIN) {
        // On the main menu, only ids from MENU_COMMODITIES to MENU_USER open a screen. The launch
        // entry goes to its send action, not here.
        if (id < MENU_COMMODITIES || id > MENU_USER)
            return;
        cGuiElement::ptr screen = MakeTradingScreen(id, this);
        // A screen this client cannot make leaves the main menu in place.
        if (!screen)
            return;
        HideMenu(previous);
        openMenuId = BYTE(id);
        openMenu = screen;
        ShowMenu(openMenu);
    } else {
        // From a screen only MENU_MAIN returns to the main menu. Any other id leaves the screen
        // open.
        if (id != MENU_MAIN)
            return;
        HideMenu(previous);
        BuildMainMenu();
    }
}

std::string cStarBaseInterface::StatusLine() const
{
    // With no docked ship, all three figures show as 0.
    float freeSpace = dockedShip ? dockedShip->GetFreeSpace() : 0.0f;
    float totalSpace = dockedShip ? dockedShip->totalspace_ : 0.0f;
    float mass = dockedShip ? dockedShip->shipmass_ : 0.0f;
    char line[512];
    // %0.0f rounds the cash to a whole number: 1234.6 shows as 1235.
    std::snprintf(line, sizeof line, "Cash: %0.0f  Ship Space (Free/Total): %0.2f/%0.2f  Ship Mass: %0.2f",
                  double(user ? user->money : 0.0f), double(freeSpace), double(totalSpace), double(mass));
    return line;
}

void cStarBaseInterface::Update(float)
{
    // The line is rebuilt every frame from current values into slot 0 of the dynamic text object,
    // so no dirty flag is kept.
    statusText->SetText(0, 0.27f, 0.69f, 0.5f, StatusLine(), 0xFFFFFFFF);
}

void cStarBaseInterface::Render()
{
    MATH::cVector3 none(0.0f, 0.0f, 0.0f);
    // Verifying wins over downloading. The status line appears only when neither is set.
    if (verifying)
        messageText->RenderElement(kVerifyingText, none);
    else if (downloading)
        messageText->RenderElement(kDownloadingText, none);
    else
        statusText->Render();
}

bool cStarBaseInterface::OnKey(DWORD action, DWORD state)
{
    // While waiting, or with no menu, keys count as handled and go nowhere.
    if (Waiting() || !openMenu)
        return true;
    // The menu may close itself from this key.
    cGuiElement::ptr menu = openMenu;
    return menu->OnKey(action, state);
}

void cStarBaseInterface::OnTransactionResult(int code)
{
    // Only the verifying flag is cleared by a result, and that happens before the open menu hears
    // of it.
    verifying = 0;
    cGuiElement::ptr menu = openMenu;
    if (menu)
        menu->OnTransactionResult(code);
}

} // namespace USERINTERFACE
