#include "Client/userinterface/u_tankfinalmenu.h"

#include <cstdio>
#include <string>
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_tanksystemdescription.h"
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

const OBJECTS::cTankSystemDescription* cTankFinalMenu::Find(BYTE sellMode, DWORD type, DWORD index)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    OBJECTS::cObjectList* catalogue = res ? res->objectlist_.get() : nullptr;
    if (!catalogue)
        return nullptr;
    const signed char kind = static_cast<signed char>(type & 0xFF);
    if (sellMode == 0)
        return catalogue->GetTankDescription(kind, index);
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    if (!starbase || !starbase->dockedShip)
        return nullptr;
    const OBJECTS::cTankSystem* unit = starbase->dockedShip->FindTankSystem(kind, index);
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
    menu->AddItem(mode == 0 ? "Buy Tank" : "Sell Tank", this, kConfirmId);
    menu->AddItem("Back", this, kBackId);
    const OBJECTS::cTankSystemDescription* d = Find(mode, t, i);
    if (!d)
        return;
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    int owned = starbase && starbase->dockedShip
                    ? starbase->dockedShip->CountTankSystems(static_cast<signed char>(d->type_), d->index_)
                    : 0;
    AddLine("Name:      " + d->name_);
    AddLine(Line("Storage:   %0.0f", d->storage_));
    AddLine(Line("Mass:    %0.1f", d->mass_));
    AddLine(Line("Loaded:    %0.1f", d->FullMass()));
    AddLine(Line("Size:      %0.1f", d->size_));
    AddLine(Line("Cost:      %0.0f", d->cost_));
    AddLine(Line("Armor:     %0.0f", d->armor_));
    char text[32];
    std::snprintf(text, sizeof text, "Owned:     %i", owned);
    AddLine(text);
}

cTankFinalMenu::~cTankFinalMenu()
{
}

} // namespace USERINTERFACE
