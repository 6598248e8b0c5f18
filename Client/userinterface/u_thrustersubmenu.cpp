/*
 * Lists thrusters in a table: when buying, the star base's thruster offers; when viewing, only the
 * docked ship's engine. Owned tells whether a given (type, index) is that engine. Entry builds a
 * row from a description with that count, FillTable rebuilds the rows, and CreateFinalMenu opens
 * the sheet for a row.
 */
#include "Client/userinterface/u_thrustersubmenu.h"

#include <string>
#include "Client/objects/o_convertersystemdescription.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_tablemenuitem.h"
#include "Client/userinterface/u_thrusterfinalmenu.h"
#include "Client/userinterface/u_traderequest.h"

namespace USERINTERFACE {

cThrusterSubMenu::cThrusterSubMenu(cBaseAction* p, BYTE mode, DWORD cat) : cBuySellMenu(p, mode, cat)
{
    // Nine widths for the nine headers, 0.841 wide in total.
    for (float width : {0.225f, 0.081f, 0.062f, 0.081f, 0.081f, 0.081f, 0.081f, 0.081f, 0.068f})
        table->columnWidths.push_back(width);
    table->AddHeader({"name", "input", "effic", "thrust", "mass", "size", "cost", "armor", "owned"});
}

cThrusterSubMenu::~cThrusterSubMenu()
{
}

int cThrusterSubMenu::Owned(DWORD type, DWORD index)
{
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    if (!starbase || !starbase->dockedShip)
        return 0;
    // When no ship is docked, the ship counts as owning nothing.
    return starbase->dockedShip->enginetype_ == type && starbase->dockedShip->engineindex_ == index ? 1 : 0;
}

cTableMenuItem cThrusterSubMenu::Entry(const OBJECTS::cConverterSystemDescription& d)
{
    return ConverterEntry(d, Owned(d.type_, d.index_));
}

void cThrusterSubMenu::FillTable()
{
    table->ClearRows();
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    OBJECTS::cObjectList* catalogue = Catalogue();
    if (starbase && catalogue) {
        if (sellMode == 0) {
            // Buying always reads slot 0 of thrusterOffers, and offers without a catalogue
            // description are skipped.
            for (const auto& offer : starbase->thrusterOffers[0])
                if (const auto* d = catalogue->GetThrusterDescription(offer.second.type_, offer.second.index_))
                    table->AddRow(Entry(*d));
        } else if (starbase->dockedShip) {
            // An engine the catalogue does not know has nothing to show.
            if (const auto* d = catalogue->GetThrusterDescription(starbase->dockedShip->enginetype_,
                                                                  starbase->dockedShip->engineindex_))
                table->AddRow(Entry(*d));
        }
    }
    // As with tanks, filled is set even when nothing was listed, and clearing gridBuilt has the
    // table rebuild its grid.
    filled = 1;
    table->gridBuilt = 0;
}

cBuySellFinalMenu* cThrusterSubMenu::CreateFinalMenu(DWORD rowId)
{
    // In viewing mode, Find ignores category and rowId and uses the ship's engine.
    return cThrusterFinalMenu::Make(this, sellMode, cTradeRequest::CODE_THRUSTER, category, rowId);
}

} // namespace USERINTERFACE
