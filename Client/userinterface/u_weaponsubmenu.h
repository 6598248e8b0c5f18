#pragma once
// The weapon list: the star base's weapon offers of one type (two lines per
// weapon), or the ship's loose and then mounted weapons of that type.
#include "Client/userinterface/u_buysellmenu.h"

namespace OBJECTS { class cWeaponDescription; }

namespace USERINTERFACE {

class cWeaponSubMenu : public cBuySellMenu
{
public:
    cWeaponSubMenu(cBaseAction* parent, BYTE sellMode, DWORD category);
    ~cWeaponSubMenu() override;

    cBuySellFinalMenu* CreateFinalMenu(DWORD rowId) override;
    void FillTable() override;

private:
    // The two lines of one weapon, both with this id.
    void AddEntry(const OBJECTS::cWeaponDescription& description, DWORD id);
};

} // namespace USERINTERFACE
