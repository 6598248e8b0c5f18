#pragma once
// The sheet of one kind of ammunition: its properties, a quantity selector
// (0 up to what fits when buying, up to what is carried when selling) and
// "Buy Ammo" or "Sell Ammo".
#include "Client/userinterface/u_buysellfinalmenu.h"

namespace OBJECTS { class cAmmoDescription; }

namespace USERINTERFACE {

class cAmmoFinalMenu : public cBuySellFinalMenu
{
public:
    static const DWORD kQuantityId = 10;

    cAmmoFinalMenu(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index);
    ~cAmmoFinalMenu() override;

    // Buying: the catalogue's (type, index); selling: the description of
    // the ship's entry of that (type, catalogue index). Null when there is
    // none.
    static const OBJECTS::cAmmoDescription* Find(BYTE sellMode, DWORD type, DWORD index);
    static cAmmoFinalMenu* Make(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index);

    // Whole units of a size that fit into the free space: 0 for no space, a
    // negative one, or a size that is no positive number.
    static int UnitsThatFit(float freeSpace, float size);
};

} // namespace USERINTERFACE
