/*
 * Describes one turret for a buy or sell sheet. Find resolves the catalogue entry, either straight
 * from the catalogue or through the docked ship's turret. Make builds the sheet only when that
 * lookup succeeds.
 */
#include "Client/userinterface/u_turretfinalmenu.h"

#include <string>
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_turretdescription.h"
#include "Client/userinterface/u_textmenu.h"

namespace USERINTERFACE {

namespace {

const double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

} // namespace

const OBJECTS::cTurretDescription* cTurretFinalMenu::Find(BYTE sellMode, DWORD type, DWORD index)
{
    OBJECTS::cObjectList* catalogue = Catalogue();
    if (!catalogue)
        return nullptr;
    if (sellMode == 0)
        return catalogue->GetTurretDescription(type, index);
    OBJECTS::cDockedShip* ship = DockedShip();
    if (!ship)
        return nullptr;
    // Selling goes through the ship's own turret, whose type and index then pick the catalogue
    // entry; with no ship or no such turret, the result is null.
    const OBJECTS::cTurretMiniInst* turret = ship->FindTurret(type, index);
    return turret ? catalogue->GetTurretDescription(turret->type_, turret->index_) : nullptr;
}

cTurretFinalMenu* cTurretFinalMenu::Make(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index)
{
    if (!Find(sellMode, type, index))
        return nullptr;
    return new cTurretFinalMenu(parent, sellMode, request, type, index);
}

cTurretFinalMenu::cTurretFinalMenu(cBaseAction* p, BYTE mode, BYTE code, DWORD t, DWORD i)
    : cBuySellFinalMenu(p, mode, code, t, i)
{
    menu->AddItem(mode == 0 ? "Buy Turret" : "Sell Turret", this, kConfirmId);
    menu->AddItem("Back", this, kBackId);
    // The turret is looked up again because a sheet built without Make may name no turret; such a
    // sheet keeps only its two items.
    const OBJECTS::cTurretDescription* d = Find(mode, t, i);
    if (!d)
        return;
    AddLine("Name:        " + d->name_);
    // The rotation range is shown in degrees, from the radian limits: -0.7854 to 0.7854 shows 90.
    AddLine("X Rot:       %7.0f", (double(d->maxangles_.x) - d->minangles_.x) * kDegreesPerRadian);
    AddLine("Y Rot:       %7.0f", (double(d->maxangles_.y) - d->minangles_.y) * kDegreesPerRadian);
    AddLine("Size:        %7.1f", d->size_);
    AddLine("Mass:        %7.1f", d->mass_);
    AddLine("Weapon Size: %7.1f", d->weaponsize_);
    AddLine("Cost:        %7.0f", d->cost_);
    AddLine("Armor:       %7.0f", d->armor_);
}

cTurretFinalMenu::~cTurretFinalMenu()
{
}

} // namespace USERINTERFACE
