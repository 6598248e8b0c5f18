#pragma once
// The sheet of one turret: its properties and "Buy Turret" or "Sell Turret".
#include "Client/userinterface/u_buysellfinalmenu.h"

namespace OBJECTS { class cTurretDescription; }

namespace USERINTERFACE {

class cTurretFinalMenu : public cBuySellFinalMenu
{
public:
    cTurretFinalMenu(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index);
    ~cTurretFinalMenu() override;

    // As cWeaponFinalMenu::Find, for turrets.
    static const OBJECTS::cTurretDescription* Find(BYTE sellMode, DWORD type, DWORD index);
    static cTurretFinalMenu* Make(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index);
};

} // namespace USERINTERFACE
