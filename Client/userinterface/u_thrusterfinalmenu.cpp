/*
 * Builds the sheet for one thruster. Find picks the description, Make refuses a sheet that Find
 * cannot resolve, and the constructor lists the converter properties and how many of them the ship
 * owns.
 */
#include "Client/userinterface/u_thrusterfinalmenu.h"

#include <string>
#include "Client/objects/o_convertersystemdescription.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_thrustersubmenu.h"

namespace USERINTERFACE {

const OBJECTS::cConverterSystemDescription* cThrusterFinalMenu::Find(BYTE sellMode, DWORD type, DWORD index)
{
    OBJECTS::cObjectList* catalogue = Catalogue();
    if (!catalogue)
        return nullptr;
    if (sellMode == 0)
        return catalogue->GetThrusterDescription(type, index);
    OBJECTS::cDockedShip* ship = DockedShip();
    if (!ship)
        return nullptr;
    return catalogue->GetThrusterDescription(ship->enginetype_, ship->engineindex_);
}

cThrusterFinalMenu* cThrusterFinalMenu::Make(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type,
                                             DWORD index)
{
    if (!Find(sellMode, type, index))
        return nullptr;
    return new cThrusterFinalMenu(parent, sellMode, request, type, index);
}

cThrusterFinalMenu::cThrusterFinalMenu(cBaseAction* p, BYTE mode, BYTE code, DWORD t, DWORD i)
    : cBuySellFinalMenu(p, mode, code, t, i)
{
    // Viewing gets no confirm entry, only Back.
    if (mode == 0)
        menu->AddItem("Buy System", this, kConfirmId);
    menu->AddItem("Back", this, kBackId);
    const OBJECTS::cConverterSystemDescription* d = Find(mode, t, i);
    if (!d)
        return;
    AddConverterLines(*d);
    // Viewing shows the ship's own engine, so it is owned exactly once. Buying asks Owned, which
    // gives 1 only when (t, i) is the installed engine.
    AddLine("Owned:     " + std::to_string(mode == 0 ? cThrusterSubMenu::Owned(t, i) : 1));
}

cThrusterFinalMenu::~cThrusterFinalMenu()
{
}

} // namespace USERINTERFACE
