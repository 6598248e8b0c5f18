/*
 * Lists energy tanks of one energy kind (category) in a table. When buying, it shows the star
 * base's tank offers for that kind; when selling, it shows the docked ship's installed tanks of
 * that kind. Entry turns a catalogue description into one row, FillTable rebuilds all rows from
 * the current star-base state, and CreateFinalMenu opens the sheet for the chosen row.
 */
#include "Client/userinterface/u_tanksubmenu.h"

#include <string>
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_tanksystemdescription.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_tablemenuitem.h"
#include "Client/userinterface/u_tankfinalmenu.h"
#include "Client/userinterface/u_traderequest.h"

namespace USERINTERFACE {

cTankSubMenu::cTankSubMenu(cBaseAction* p, BYTE mode, DWORD cat) : cBuySellMenu(p, mode, cat)
{
    // Eight widths for the eight header cells and the eight cells Entry fills, 0.779 wide in
    // total.
    for (float width : {0.225f, 0.081f, 0.081f, 0.081f, 0.081f, 0.081f, 0.081f, 0.068f})
        table->columnWidths.push_back(width);
    table->AddHeader({"name", "stored", "mass", "loaded", "size", "cost", "armor", "owned"});
}

cTankSubMenu::~cTankSubMenu()
{
}

cTableMenuItem cTankSubMenu::Entry(const OBJECTS::cTankSystemDescription& d)
{
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    int owned = starbase && starbase->dockedShip
                    ? starbase->dockedShip->CountTankSystems(static_cast<signed char>(d.type_), d.index_)
                    : 0;
    cTableMenuItem line;
    // Buying rows keep this catalogue index; FillTable overwrites it for selling rows.
    line.id = d.index_;
    line.cells = {d.name_,
                  Cell("%7.0f", d.storage_),
                  Cell("%7.1f", d.mass_),
                  Cell("%7.1f", d.FullMass()),
                  Cell("%7.1f", d.size_),
                  Cell("%7.0f", d.cost_),
                  Cell("%7.0f", d.armor_),
                  Count(owned)};
    return line;
}

void cTankSubMenu::FillTable()
{
    table->ClearRows();
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    OBJECTS::cObjectList* catalogue = Catalogue();
    // category indexes tankOffers, so a kind at or past kEnergyKinds lists nothing.
    if (starbase && catalogue && category < cStarBaseInterface::kEnergyKinds) {
        if (sellMode == 0) {
            for (const auto& offer : starbase->tankOffers[category])
                if (const auto* d = catalogue->GetTankDescription(static_cast<signed char>(offer.second.type_),
                                                                  offer.second.index_))
                    table->AddRow(Entry(*d));
        } else if (starbase->dockedShip) {
            for (const auto& unit : starbase->dockedShip->tanks_) {
                // Kinds are compared as signed char, the same cast used for the catalogue lookups.
                if (static_cast<signed char>(unit.kind_) != static_cast<signed char>(category))
                    continue;
                if (const auto* d = catalogue->GetTankDescription(static_cast<signed char>(unit.kind_), unit.index_)) {
                    cTableMenuItem line = Entry(*d);
                    // The unit's id replaces the catalogue index so that the sheet can find this
                    // installed unit and not just its model.
                    line.id = unit.id_;
                    table->AddRow(line);
                }
            }
        }
    }
    // This is set even when nothing could be listed, so an empty table also counts as filled.
    // Clearing gridBuilt makes the table rebuild its grid for the new rows.
    filled = 1;
    table->gridBuilt = 0;
}

cBuySellFinalMenu* cTankSubMenu::CreateFinalMenu(DWORD rowId)
{
    // category becomes the type and the row id becomes the index; Make returns null when Find
    // cannot resolve them.
    return cTankFinalMenu::Make(this, sellMode, cTradeRequest::CODE_TANK, category, rowId);
}

} // namespace USERINTERFACE
