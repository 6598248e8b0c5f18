/*
 * Builds the sheet for one energy tank, for buying or for selling. Find resolves the chosen entry
 * to a catalogue description: when buying it reads the catalogue directly, and when selling it
 * goes through the docked ship's installed unit. Make refuses to create a sheet that Find cannot
 * resolve, and the constructor fills the lines from the same lookup.
 */
#include "Client/userinterface/u_tankfinalmenu.h"

#include <string>
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_tanksystemdescription.h"
#include "Client/userinterface/u_textmenu.h"

namespace USERINTERFACE {

const OBJECTS::cTankSystemDescription* cTankFinalMenu::Find(BYTE sellMode, DWORD type, DWORD index)
{
    OBJECTS::cObjectList* catalogue = Catalogue();
    if (!catalogue)
        return nullptr;
    // Only the low byte of type is used as the tank kind.
    const signed char kind = static_cast<signed char>(type & 0xFF);
    if (sellMode == 0)
        return catalogue->GetTankDescription(kind, index);
    // When selling, (kind, index) names one installed unit. For sheets opened from cTankSubMenu,
    // index is the unit id that its sell rows carry, and the unit's own kind and index then pick
    // the catalogue entry.
    OBJECTS::cDockedShip* ship = DockedShip();
    if (!ship)
        return nullptr;
    const OBJECTS::cTankSystem* unit = ship->FindTankSystem(kind, index);
    return unit ? catalogue->GetTankDescription(static_cast<signed char>(unit->kind_), unit->index_) : nullptr;
}

cTankFinalMenu* cTankFinalMenu::Make(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index)
{
    if (!Find(sellMode, type, index))
        return nullptr;
    return new cTankFinalMenu(parent, sellMode, request, type, index);
}

cTankFinalMenu::cTankFinalMenu(cBaseAction* p, BYTE mode, BYTE code, DWORD t, DWORD i)
    : cBuySellFinalMenu(p, mode, code, t, i)
{
    // Both entries act on this sheet, which tells them apart by kConfirmId and kBackId.
    menu->AddItem(mode == 0 ? "Buy Tank" : "Sell Tank", this, kConfirmId);
    menu->AddItem("Back", this, kBackId);
    const OBJECTS::cTankSystemDescription* d = Find(mode, t, i);
    if (!d)
        return;
    OBJECTS::cDockedShip* ship = DockedShip();
    // Counts the installed tanks with the same type and catalogue index; this is 0 when no ship is
    // docked.
    int owned = ship ? ship->CountTankSystems(static_cast<signed char>(d->type_), d->index_) : 0;
    AddLine("Name:      " + d->name_);
    AddLine("Storage:   %0.0f", d->storage_);
    AddLine("Mass:    %0.1f", d->mass_);
    AddLine("Loaded:    %0.1f", d->FullMass());
    AddLine("Size:      %0.1f", d->size_);
    AddLine("Cost:      %0.0f", d->cost_);
    AddLine("Armor:     %0.0f", d->armor_);
    AddLine("Owned:     " + std::to_string(owned));
}

cTankFinalMenu::~cTankFinalMenu()
{
}

} // namespace USERINTERFACE
