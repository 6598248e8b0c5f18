#pragma once
// The converter list of the systems screen: the star base's converter
// offers of one type, or the ship's installed converters of that type.
#include "Client/userinterface/u_buysellmenu.h"

namespace OBJECTS { class cConverterSystemDescription; }

namespace USERINTERFACE {

class cTableMenuItem;

class cSystemSubMenu : public cBuySellMenu
{
public:
    cSystemSubMenu(cBaseAction* parent, BYTE sellMode, DWORD category);
    ~cSystemSubMenu() override;

    cBuySellFinalMenu* CreateFinalMenu(DWORD rowId) override;
    void FillTable() override;

    // One table line; its id is the catalogue index.
    static cTableMenuItem Entry(const OBJECTS::cConverterSystemDescription& description);
};

} // namespace USERINTERFACE
