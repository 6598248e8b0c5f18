#pragma once
// The tank list of the systems screen: the star base's tank offers of one
// energy kind, or the ship's installed tanks of that kind.
#include "Client/userinterface/u_buysellmenu.h"

namespace OBJECTS { class cTankSystemDescription; }

namespace USERINTERFACE {

class cTableMenuItem;

class cTankSubMenu : public cBuySellMenu
{
public:
    cTankSubMenu(cBaseAction* parent, BYTE sellMode, DWORD category);
    ~cTankSubMenu() override;

    cBuySellFinalMenu* CreateFinalMenu(DWORD rowId) override;
    void FillTable() override;

    // One table line; its id is the catalogue index.
    static cTableMenuItem Entry(const OBJECTS::cTankSystemDescription& description);
};

} // namespace USERINTERFACE
