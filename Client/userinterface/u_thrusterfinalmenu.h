#pragma once
// The sheet of one thruster: its properties and "Buy System" when buying;
// only "Back" when viewing the installed engine, so viewing sends nothing.
#include "Client/userinterface/u_buysellfinalmenu.h"

namespace OBJECTS { class cConverterSystemDescription; }

namespace USERINTERFACE {

class cThrusterFinalMenu : public cBuySellFinalMenu
{
public:
    cThrusterFinalMenu(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index);
    ~cThrusterFinalMenu() override;

    // Buying: the catalogue's (type, index); viewing: the ship's engine
    // whatever entry was chosen. Null when the catalogue has none.
    static const OBJECTS::cConverterSystemDescription* Find(BYTE sellMode, DWORD type, DWORD index);
    static cThrusterFinalMenu* Make(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index);
};

} // namespace USERINTERFACE
