/*
 * Builds the sheet for one energy converter. The converter is looked up either in the catalogue or
 * among the docked ship's units, and the sheet carries a confirm item and a Back item. Make runs
 * Find first, so a sheet is only created when a description exists. The constructor runs Find
 * again, then adds the converter's property lines and how many of it the ship carries.
 */
#include "Client/userinterface/u_systemfinalmenu.h"

#include <string>
#include "Client/objects/o_convertersystemdescription.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/userinterface/u_textmenu.h"

namespace USERINTERFACE {

const OBJECTS::cConverterSystemDescription* cSystemFinalMenu::Find(BYTE sellMode, DWORD type, DWORD index)
{
    OBJECTS::cObjectList* catalogue = Catalogue();
    if (!catalogue)
        return nullptr;
    // Only the low byte of type is used as the converter kind; e.g. type 0x102 looks up kind 2.
    const signed char kind = static_cast<signed char>(type & 0xFF);
    if (sellMode == 0)
        return catalogue->GetConverterDescription(kind, index);
    OBJECTS::cDockedShip* ship = DockedShip();
    if (!ship)
        return nullptr;
    // When selling, index names a unit on the ship, and that unit's own index_ picks the catalogue
    // description.
    const OBJECTS::cConverterSystem* unit = ship->FindConverterSystem(kind, index);
    return unit ? catalogue->GetConverterDescription(kind, unit->index_) : nullptr;
}

cSystemFinalMenu* cSystemFinalMenu::Make(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index)
{
    if (!Find(sellMode, type, index))
        return nullptr;
    return new cSystemFinalMenu(parent, sellMode, request, type, index);
}

cSystemFinalMenu::cSystemFinalMenu(cBaseAction* p, BYTE mode, BYTE code, DWORD t, DWORD i)
    : cBuySellFinalMenu(p, mode, code, t, i)
{
    // Both items are added before the lookup, so a sheet whose description has gone since Make
    // still offers them.
    menu->AddItem(mode == 0 ? "Buy System" : "Sell System", this, kConfirmId);
    menu->AddItem("Back", this, kBackId);
    const OBJECTS::cConverterSystemDescription* d = Find(mode, t, i);
    if (!d)
        return;
    OBJECTS::cDockedShip* ship = DockedShip();
    // Counts the ship's units with the description's type and index; with no docked ship the count
    // is 0.
    int owned = ship ? ship->CountConverterSystems(static_cast<signed char>(d->type_), d->index_) : 0;
    AddConverterLines(*d);
    AddLine("Owned:     " + std::to_string(owned));
}

cSystemFinalMenu::~cSystemFinalMenu()
{
}

} // namespace USERINTERFACE
