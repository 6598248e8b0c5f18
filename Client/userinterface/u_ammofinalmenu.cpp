/*
 * Builds the ammunition sheet. Make first checks through Find that the item exists, so the
 * constructor normally runs only for something it can describe. The constructor adds the confirm
 * and Back entries and a quantity selector that starts with value, minimum and maximum all 0. It
 * then raises the maximum to the free space when buying or to the carried count when selling, and
 * writes the property lines. When selling, Find goes through the ship's ammunition entry to reach
 * the catalogue description.
 */
#include "Client/userinterface/u_ammofinalmenu.h"

#include <climits>
#include <cmath>
#include <string>
#include "Client/objects/o_ammodescription.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/userinterface/u_countformat.h"
#include "Client/userinterface/u_numberselectmenu.h"
#include "Client/userinterface/u_textmenu.h"

namespace USERINTERFACE {

int cAmmoFinalMenu::UnitsThatFit(float freeSpace, float size)
{
    // The negated comparisons also reject NaN, since every comparison with NaN is false.
    if (!std::isfinite(size) || !(size > 0.0f) || !(freeSpace > 0.0f))
        return 0;
    // The division is done in double so that a huge ratio is clamped below instead of overflowing
    // int; for example, 10 free over size 3 gives 3.33, which is truncated to 3.
    const double units = double(freeSpace) / size;
    if (!(units >= 1.0))
        return 0;
    return units >= double(INT_MAX) ? INT_MAX : int(units);
}

const OBJECTS::cAmmoDescription* cAmmoFinalMenu::Find(BYTE sellMode, DWORD type, DWORD index)
{
    OBJECTS::cObjectList* catalogue = Catalogue();
    if (!catalogue)
        return nullptr;
    if (sellMode == 0)
        return catalogue->GetAmmoDescription(type, index);
    OBJECTS::cDockedShip* ship = DockedShip();
    const OBJECTS::cAmmoMiniInst* held = ship ? ship->FindAmmo(type, index) : nullptr;
    return held ? catalogue->GetAmmoDescription(held->type_, held->index_) : nullptr;
}

cAmmoFinalMenu* cAmmoFinalMenu::Make(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index)
{
    if (!Find(sellMode, type, index))
        return nullptr;
    return new cAmmoFinalMenu(parent, sellMode, request, type, index);
}

cAmmoFinalMenu::cAmmoFinalMenu(cBaseAction* p, BYTE mode, BYTE code, DWORD t, DWORD i)
    : cBuySellFinalMenu(p, mode, code, t, i)
{
    menu->AddItem(mode == 0 ? "Buy Ammo" : "Sell Ammo", this, kConfirmId);
    menu->AddItem("Back", this, kBackId);
    quantity.reset(new cNumberSelectMenu(this, 0.5f, 0.125f, 5, kQuantityId));
    AddChild(quantity);
    quantity->minimum = 0;
    quantity->maximum = 0;
    quantity->value = 0;

    // Looked up again because the constructor can be called without Make; with no description the
    // sheet keeps only its entries and an empty range.
    const OBJECTS::cAmmoDescription* d = Find(mode, t, i);
    if (!d)
        return;
    OBJECTS::cDockedShip* ship = DockedShip();
    if (mode == 0) {
        quantity->maximum = UnitsThatFit(ship ? ship->GetFreeSpace() : 0.0f, d->size_);
    } else if (const OBJECTS::cAmmoMiniInst* held = ship ? ship->FindAmmo(t, i) : nullptr) {
        // Counts beyond INT_MAX are clamped because the selector holds an int.
        quantity->maximum = held->count_ > DWORD(INT_MAX) ? INT_MAX : int(held->count_);
    }
    const OBJECTS::cAmmoMiniInst* carried = ship ? ship->FindAmmo(d->type_, d->index_) : nullptr;
    AddLine("Name:        " + d->name_);
    AddLine("Size:        %7.2f", d->size_);
    AddLine("Mass:        %7.2f", d->mass_);
    AddLine("Damage:      %7.2f", d->damage_);
    AddLine("Speed:       %7.2f", d->speed_);
    AddLine("Lifetime:    %7.2f", d->lifetime_);
    if (carried)
        AddLine(FormatCount("Ammo Count:  %7i", carried->count_));
    else
        AddLine("Ammo Count:        0");
    AddLine("Cost:        %7.0f", d->cost_);
}

cAmmoFinalMenu::~cAmmoFinalMenu()
{
}

} // namespace USERINTERFACE
