#pragma once
// The sheet of one energy converter: its properties and "Buy System" or
// "Sell System".
#include "Client/userinterface/u_buysellfinalmenu.h"

namespace OBJECTS { class cConverterSystemDescription; }

namespace USERINTERFACE {

class cSystemFinalMenu : public cBuySellFinalMenu
{
public:
    cSystemFinalMenu(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index);
    ~cSystemFinalMenu() override;

    // The description the sheet shows: the catalogue's for (type, index)
    // when buying, that of the ship's unit with instance id index when
    // selling. Null when there is none (the unit was sold meanwhile, or the
    // catalogue has no such index).
    static const OBJECTS::cConverterSystemDescription* Find(BYTE sellMode, DWORD type, DWORD index);
    // A sheet only for an item that has a description; null otherwise.
    static cSystemFinalMenu* Make(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index);
};

} // namespace USERINTERFACE
