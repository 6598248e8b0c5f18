#pragma once
// The sheet of one weapon: its properties and "Buy Weapon" or "Sell Weapon".
#include "Client/userinterface/u_buysellfinalmenu.h"

namespace OBJECTS { class cWeaponDescription; }

namespace USERINTERFACE {

class cWeaponFinalMenu : public cBuySellFinalMenu
{
public:
    cWeaponFinalMenu(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index);
    ~cWeaponFinalMenu() override;

    // Buying: the catalogue's (type, index); selling: the description of
    // the ship's weapon with instance id index, loose or mounted. Null when
    // there is none.
    static const OBJECTS::cWeaponDescription* Find(BYTE sellMode, DWORD type, DWORD index);
    static cWeaponFinalMenu* Make(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index);
};

} // namespace USERINTERFACE
