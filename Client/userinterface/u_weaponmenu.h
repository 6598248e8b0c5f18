#pragma once
// The weapons screen of the star base: buy and sell weapons, turrets and
// ammunition, and fit turrets and weapons to the hard points.
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_guielement.h"

namespace USERINTERFACE {

class cWeaponMenu : public cGuiElement, public cBaseAction
{
public:
    enum : signed char {
        STATE_MAIN = 0,
        STATE_WEAPON_CATEGORIES = 1,
        STATE_WEAPONS_BUYING = 2,
        STATE_WEAPONS_SELLING = 3,
        STATE_TURRET_CATEGORIES = 4,
        STATE_TURRETS_BUYING = 5,
        STATE_TURRETS_SELLING = 6,
        STATE_MOUNT = 7,
        STATE_AMMO_CATEGORIES = 8,
        STATE_AMMO_BUYING = 9,
        STATE_AMMO_SELLING = 10,
    };
    static const DWORD kBackId = 255;

    // parent: the star-base interface's action.
    explicit cWeaponMenu(cBaseAction* parent);
    ~cWeaponMenu() override;

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    void OnTransactionResult(int code) override;
    void Execute(DWORD id) override;

    boost::shared_ptr<cGuiElement> page;
    BYTE buying;
    signed char state;

private:
    void ShowPage(signed char next, const boost::shared_ptr<cGuiElement>& element);
    void ShowMainPage();
    void ShowCategories(signed char next);
    void OpenList(DWORD id);
    void OpenMountScreen();

    // The page that just closed itself is still on the call stack.
    boost::shared_ptr<cGuiElement> closed_;
};

} // namespace USERINTERFACE
