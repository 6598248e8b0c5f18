#include "Client/userinterface/u_thrusterfinalmenu.h"

#include <cstdio>
#include <string>
#include "Client/objects/o_convertersystemdescription.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_thrustersubmenu.h"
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

const OBJECTS::cConverterSystemDescription* cThrusterFinalMenu::Find(BYTE sellMode, DWORD type, DWORD index)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    OBJECTS::cObjectList* catalogue = res ? res->objectlist_.get() : nullptr;
    if (!catalogue)
        return nullptr;
    if (sellMode == 0)
        return catalogue->GetThrusterDescription(type, index);
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    if (!starbase || !starbase->dockedShip)
        return nullptr;
    return catalogue->GetThrusterDescription(starbase->dockedShip->enginetype_, starbase->dockedShip->engineindex_);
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
    if (mode == 0)
        menu->AddItem("Buy System", this, kConfirmId);
    menu->AddItem("Back", this, kBackId);
    const OBJECTS::cConverterSystemDescription* d = Find(mode, t, i);
    if (!d)
        return;
    AddLine("Name:      " + d->name_);
    AddLine(Line("Input:     %0.0f", d->input_));
    AddLine(Line("Efficency: %0.0f", double(d->efficiency_) * 100.0));
    AddLine(Line("Output:    %0.0f", double(d->input_) * d->efficiency_));
    AddLine(Line("Mass:    %0.1f", d->mass_));
    AddLine(Line("Size:      %0.1f", d->size_));
    AddLine(Line("Price:     %0.0f", d->cost_));
    AddLine(Line("Armor:     %0.0f", d->armor_));
    char text[32];
    std::snprintf(text, sizeof text, "Owned:     %i", mode == 0 ? cThrusterSubMenu::Owned(t, i) : 1);
    AddLine(text);
}

cThrusterFinalMenu::~cThrusterFinalMenu()
{
}

} // namespace USERINTERFACE
