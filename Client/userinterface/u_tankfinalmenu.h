#pragma once
// The sheet of one energy tank: its properties and "Buy Tank" or
// "Sell Tank".
#include "Client/userinterface/u_buysellfinalmenu.h"

namespace OBJECTS { class cTankSystemDescription; }

namespace USERINTERFACE {

class cTankFinalMenu : public cBuySellFinalMenu
{
public:
    cTankFinalMenu(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index);
    ~cTankFinalMenu() override;

    // As cSystemFinalMenu::Find, for tanks.
    static const OBJECTS::cTankSystemDescription* Find(BYTE sellMode, DWORD type, DWORD index);
    static cTankFinalMenu* Make(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index);
};

} // namespace USERINTERFACE
