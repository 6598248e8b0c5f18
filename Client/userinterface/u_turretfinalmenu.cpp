#include "Client/userinterface/u_turretfinalmenu.h"

#include <cstdio>
#include <string>
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_turretdescription.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_traderequest.h"

namespace USERINTERFACE {

namespace {

const double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

std::string Line(const char* format, double value)
{
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

const OBJECTS::cTurretDescription* cTurretFinalMenu::Find(BYTE sellMode, DWORD type, DWORD index)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    OBJECTS::cObjectList* catalogue = res ? res->objectlist_.get() : nullptr;
    if (!catalogue)
        return nullptr;
    if (sellMode == 0)
        return catalogue->GetTurretDescription(type, index);
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    if (!starbase || !starbase->dockedShip)
        return nullptr;
    const OBJECTS::cTurretMiniInst* turret = starbase->dockedShip->FindTurret(type, index);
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
    const OBJECTS::cTurretDescription* d = Find(mode, t, i);
    if (!d)
        return;
    AddLine("Name:        " + d->name_);
    AddLine(Line("X Rot:       %7.0f", (double(d->maxangles_.x) - d->minangles_.x) * kDegreesPerRadian));
    AddLine(Line("Y Rot:       %7.0f", (double(d->maxangles_.y) - d->minangles_.y) * kDegreesPerRadian));
    AddLine(Line("Size:        %7.1f", d->size_));
    AddLine(Line("Mass:        %7.1f", d->mass_));
    AddLine(Line("Weapon Size: %7.1f", d->weaponsize_));
    AddLine(Line("Cost:        %7.0f", d->cost_));
    AddLine(Line("Armor:       %7.0f", d->armor_));
}

cTurretFinalMenu::~cTurretFinalMenu()
{
}

} // namespace USERINTERFACE
