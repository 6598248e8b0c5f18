#pragma once
// The turret list: the star base's turret offers, or the ship's mounted and
// then loose turrets.
#include "Client/userinterface/u_buysellmenu.h"

namespace OBJECTS { class cTurretDescription; }

namespace USERINTERFACE {

class cTableMenuItem;

class cTurretSubMenu : public cBuySellMenu
{
public:
    cTurretSubMenu(cBaseAction* parent, BYTE sellMode, DWORD category);
    ~cTurretSubMenu() override;

    cBuySellFinalMenu* CreateFinalMenu(DWORD rowId) override;
    void FillTable() override;

    static cTableMenuItem Entry(const OBJECTS::cTurretDescription& description, DWORD id);
};

} // namespace USERINTERFACE
