#include "Client/userinterface/u_weaponfinalmenu.h"

#include <cstdio>
#include <string>
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_weapondescription.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_traderequest.h"

namespace USERINTERFACE {

namespace {

std::string Line(const char* format, double value)
{
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

const OBJECTS::cWeaponDescription* cWeaponFinalMenu::Find(BYTE sellMode, DWORD type, DWORD index)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    OBJECTS::cObjectList* catalogue = res ? res->objectlist_.get() : nullptr;
    if (!catalogue)
        return nullptr;
    if (sellMode == 0)
        return catalogue->GetWeaponDescription(type, index);
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    if (!starbase || !starbase->dockedShip)
        return nullptr;
    const OBJECTS::cWeaponMiniInst* weapon = starbase->dockedShip->FindWeapon(type, index);
    return weapon ? catalogue->GetWeaponDescription(weapon->type_, weapon->index_) : nullptr;
}

cWeaponFinalMenu* cWeaponFinalMenu::Make(cBaseAction* parent, BYTE sellMode, BYTE request, DWORD type, DWORD index)
{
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
    if (!d)
        return;
    char ammo[48];
    std::snprintf(ammo, sizeof ammo, "Ammo Type: %i", int(d->ammotype_));
    AddLine("Name:      " + d->name_);
    AddLine(ammo);
    AddLine(Line("Mass:      %0.0f", d->mass_));
    AddLine(Line("Size:      %0.0f", d->size_));
    AddLine(Line("Length:    %0.1f", d->length_));
    AddLine(Line("Cost:      %0.1f", d->cost_));
    AddLine(Line("Armor:     %0.0f", d->armor_));
    AddLine(Line("Damage:    %0.0f", d->damage_));
    AddLine(Line("Speed:     %0.0f", d->speed_));
    AddLine(Line("Range:     %0.0f", double(d->speed_) * d->lifetime_));
    AddLine(Line("Fire Rate: %0.0f", d->firerate_));
    AddLine(Line("Power Per: %0.0f", d->powerpershot_));
}

cWeaponFinalMenu::~cWeaponFinalMenu()
{
}

} // namespace USERINTERFACE
