/*
 * Builds the sheet for one weapon, for buying or selling. Find resolves the weapon description
 * from the catalogue, or through the docked ship's weapon, and Make refuses to build a sheet when
 * Find gives nothing. The constructor adds the confirm and back items, then one line per property
 * of the description.
 */
#include "Client/userinterface/u_weaponfinalmenu.h"

#include <string>
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_weapondescription.h"
#include "Client/userinterface/u_textmenu.h"

namespace USERINTERFACE {

const OBJECTS::cWeaponDescription* cWeaponFinalMenu::Find(BYTE sellMode, DWORD type, DWORD index)
{
    OBJECTS::cObjectList* catalogue = Catalogue();
    if (!catalogue)
        return nullptr;
    // When buying, type and index are the catalogue's own keys.
    if (sellMode == 0)
        return catalogue->GetWeaponDescription(type, index);
    OBJECTS::cDockedShip* ship = DockedShip();
    if (!ship)
        return nullptr;
    // When selling, the ship's weapon is looked up first, and its own type and index give the
    // description.
    const OBJECTS::cWeaponMiniInst* weapon = ship->FindWeapon(type, index);
    return weapon ? catalogue->GetWeaponDescription(weapon->type_, weapon->index_) : nullptr;
}

cWeaponFinalMenu* cWeaponFinalMenu::Make(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index)
{
    // Returning null lets callers skip opening a sheet for a weapon that no longer resolves.
    if (!Find(sellMode, type, index))
        return nullptr;
    return new cWeaponFinalMenu(parent, sellMode, request, type, index);
}

cWeaponFinalMenu::cWeaponFinalMenu(cBaseAction* p, BYTE mode, BYTE code, DWORD t, DWORD i)
    : cBuySellFinalMenu(p, mode, code, t, i)
{
    menu->AddItem(mode == 0 ? "Buy Weapon" : "Sell Weapon", this, kConfirmId);
    menu->AddItem("Back", this, kBackId);
    const OBJECTS::cWeaponDescription* d = Find(mode, t, i);
    // The description is found again here. If it has vanished, the sheet keeps only its two items.
    if (!d)
        return;
    AddLine("Name:      " + d->name_);
    AddLine("Ammo Type: " + std::to_string(int(d->ammotype_)));
    AddLine("Mass:      %0.0f", d->mass_);
    AddLine("Size:      %0.0f", d->size_);
    AddLine("Length:    %0.1f", d->length_);
    AddLine("Cost:      %0.1f", d->cost_);
    AddLine("Armor:     %0.0f", d->armor_);
    AddLine("Damage:    %0.0f", d->damage_);
    AddLine("Speed:     %0.0f", d->speed_);
    // The range is derived from speed × lifetime: speed 200 over 3 s gives 600.
    AddLine("Range:     %0.0f", double(d->speed_) * d->lifetime_);
    AddLine("Fire Rate: %0.0f", d->firerate_);
    AddLine("Power Per: %0.0f", d->powerpershot_);
}

cWeaponFinalMenu::~cWeaponFinalMenu()
{
}

} // namespace USERINTERFACE
