#pragma once
// The screen of the docked state. It owns the star base's market data, the
// offers, the player's money and the docked ship (filled by the star-base
// processor), shows the star base's main menu, opens one trading screen at
// a time in its place, and draws the status line. While it waits for the
// server (downloading or verifying set) it shows a message, drops every key
// and ignores every Execute; the GUI manager then draws, updates and clicks
// nothing.
//
// Trading screens are made with the interface as their parent action, read
// and write the public members directly, set `downloading` before asking
// the star base for information and `verifying` before sending a
// transaction, and go back to the main menu with Execute(0). A screen that
// does so is released inside that call and must touch nothing of itself
// afterwards.
#include <list>
#include <map>
#include <boost/scoped_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include "Client/objects/o_ammominidesc.h"
#include "Client/objects/o_convertersystemminidesc.h"
#include "Client/objects/o_shipdescription.h"
#include "Client/objects/o_tanksystemminidesc.h"
#include "Client/objects/o_turretminidesc.h"
#include "Client/objects/o_weaponminiinst.h"
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_guielement.h"
#include "Client/userinterface/u_keybindable.h"
#include "Client/userinterface/u_usershipdiscription.h"

namespace GRAPHICS { class cTextObject; }
namespace OBJECTS { class cDockedShip; }

namespace USERINTERFACE {

class cStarBaseData;
class cStarBaseUser;

class cStarBaseInterface : public PROCESSING::cRenderProcess,
                           public PROCESSING::cMathProcess,
                           public cKeyBindable,
                           public cBaseAction
{
public:
    // openMenuId of the main menu and the trading screens (the ids of the
    // main menu's entries).
    enum : BYTE {
        MENU_MAIN = 0,
        MENU_COMMODITIES = 1,
        MENU_FUEL = 2,
        MENU_SYSTEMS = 3,
        MENU_WEAPONS = 4,
        MENU_THRUSTERS = 5,
        MENU_SHIP = 6,
        MENU_USER = 7,
    };
    static constexpr unsigned kEnergyKinds = 5;
    static constexpr unsigned kWeaponTypes = 2;
    // The key bindings of the menus: DirectInput key -> key action.
    static constexpr BYTE kKeyReturn = 28;
    static constexpr BYTE kKeyDown = 208;
    static constexpr BYTE kKeyUp = 200;
    static constexpr BYTE kKeyLeft = 203;
    static constexpr BYTE kKeyRight = 205;

    cStarBaseInterface();
    ~cStarBaseInterface() override;
    cStarBaseInterface(const cStarBaseInterface&) = delete;
    cStarBaseInterface& operator=(const cStarBaseInterface&) = delete;

    void Render() override;
    void Execute(DWORD id) override;
    void Update(float dt) override;
    bool OnKey(DWORD action, DWORD state) override;
    // The server's answer to a transaction: ends the verifying wait and
    // hands the code to the open menu.
    void OnTransactionResult(int code);

    bool Waiting() const { return downloading || verifying; }
    // The status line as Update writes it.
    std::string StatusLine() const;

    boost::scoped_ptr<GRAPHICS::cTextObject> statusText;
    boost::scoped_ptr<GRAPHICS::cTextObject> messageText;
    BYTE downloading;
    BYTE verifying;
    // Offers by equipment type, each keyed by catalogue index (hulls by
    // ship type).
    std::map<DWORD, OBJECTS::cConverterSystemMiniDesc> converterOffers[kEnergyKinds];
    std::map<DWORD, OBJECTS::cTankSystemMiniDesc> tankOffers[kEnergyKinds];
    std::map<DWORD, OBJECTS::cShipDescription> hullOffers;
    std::map<DWORD, OBJECTS::cTurretMiniDesc> turretOffers[1];
    std::map<DWORD, OBJECTS::cWeaponMiniInst> weaponOffers[kWeaponTypes];
    std::map<DWORD, OBJECTS::cConverterSystemMiniDesc> thrusterOffers[1];
    std::map<DWORD, OBJECTS::cAmmoMiniDesc> ammoOffers[1];
    std::list<cUserShipDiscription> dockedShips;
    cGuiElement::ptr openMenu;
    cStarBaseData* data;               // owned
    OBJECTS::cDockedShip* dockedShip;  // owned
    cStarBaseUser* user;               // owned
    BYTE openMenuId;

private:
    void BuildMainMenu();
    void FillOffers();
    void ShowMenu(const cGuiElement::ptr& menu);
    void HideMenu(const cGuiElement::ptr& menu);
};

// The trading screen for a main-menu id (1 to 7), made with `parent` as its
// parent action; null for other ids.
cGuiElement::ptr MakeTradingScreen(DWORD id, cBaseAction* parent);
// Rebuilds the commodity screen's table at once after its prices changed;
// `screen` is the open menu while the commodity screen is open.
void RefreshCommodityScreen(cGuiElement* screen);

} // namespace USERINTERFACE
