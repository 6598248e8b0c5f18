#pragma once
// The ammunition list: the star base's ammunition offers with the count the
// ship carries, or the ship's ammunition entries with their counts.
#include "Client/userinterface/u_buysellmenu.h"

namespace OBJECTS { class cAmmoDescription; }

namespace USERINTERFACE {

class cTableMenuItem;

class cAmmoSubMenu : public cBuySellMenu
{
public:
    cAmmoSubMenu(cBaseAction* parent, BYTE sellMode, DWORD category);
    ~cAmmoSubMenu() override;

    cBuySellFinalMenu* CreateFinalMenu(DWORD rowId) override;
    void FillTable() override;

    // The seven description cells and the given count cell; the id is the
    // catalogue index.
    static cTableMenuItem Entry(const OBJECTS::cAmmoDescription& description, const std::string& count);
};

} // namespace USERINTERFACE
