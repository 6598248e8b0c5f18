#pragma once
// The thruster list: the star base's thruster offers (buying), or the one
// engine the ship has (viewing).
#include "Client/userinterface/u_buysellmenu.h"

namespace OBJECTS { class cConverterSystemDescription; }

namespace USERINTERFACE {

class cTableMenuItem;

class cThrusterSubMenu : public cBuySellMenu
{
public:
    cThrusterSubMenu(cBaseAction* parent, BYTE sellMode, DWORD category);
    ~cThrusterSubMenu() override;

    cBuySellFinalMenu* CreateFinalMenu(DWORD rowId) override;
    void FillTable() override;

    static cTableMenuItem Entry(const OBJECTS::cConverterSystemDescription& description);
    // 1 when the ship's engine is this (type, catalogue index), else 0.
    static int Owned(DWORD type, DWORD index);
};

} // namespace USERINTERFACE
