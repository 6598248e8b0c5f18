/*
 * Fills a buy/sell table of energy converters of one kind. Buy mode lists the star base's
 * converter offers for the category; sell mode lists the docked ship's installed converters of
 * that kind. Each row comes from ConverterEntry, together with the number of matching units the
 * ship owns. Choosing a row asks cSystemFinalMenu::Make for its sheet.
 */
#include "Client/userinterface/u_systemsubmenu.h"

#include <string>
#include "Client/objects/o_convertersystemdescription.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_systemfinalmenu.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_tablemenuitem.h"
#include "Client/userinterface/u_traderequest.h"

namespace USERINTERFACE {

cSystemSubMenu::cSystemSubMenu(cBaseAction* p, BYTE mode, DWORD cat) : cBuySellMenu(p, mode, cat)
{
    // There are nine widths for the nine header cells. Cells past the last width are not shown, so
    // the two lists must agree.
    for (float width : {0.225f, 0.081f, 0.062f, 0.081f, 0.081f, 0.081f, 0.081f, 0.081f, 0.062f})
        table->columnWidths.push_back(width);
    table->AddHeader({"name", "input", "effic", "output", "mass", "size", "cost", "armor", "owned"});
}

cSystemSubMenu::~cSystemSubMenu()
{
}

cTableMenuItem cSystemSubMenu::Entry(const OBJECTS::cConverterSystemDescription& d)
{
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    // With no star base or no docked ship, the owned column shows 0.
    int owned = starbase && starbase->dockedShip
                    ? starbase->dockedShip->CountConverterSystems(static_cast<signed char>(d.type_), d.index_)
                    : 0;
    return ConverterEntry(d, owned);
}

void cSystemSubMenu::FillTable()
{
    table->ClearRows();
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    OBJECTS::cObjectList* catalogue = Catalogue();
    // A piece the catalogue does not know has nothing to show: no line.
    if (starbase && catalogue && category < cStarBaseInterface::kEnergyKinds) {
        // In buy mode, rows keep the id Entry gives them.
        if (sellMode == 0) {
            for (const auto& offer : starbase->converterOffers[category])
                if (const auto* d = catalogue->GetConverterDescription(
                        static_cast<signed char>(offer.second.type_), offer.second.index_))
                    table->AddRow(Entry(*d));
        } else if (starbase->dockedShip) {
            for (const auto& unit : starbase->dockedShip->converters_) {
                // Only units whose kind matches the category are listed; both sides are compared
                // as signed char.
                if (static_cast<signed char>(unit.type_) != static_cast<signed char>(category))
                    continue;
                if (const auto* d = catalogue->GetConverterDescription(static_cast<signed char>(unit.type_), unit.index_)) {
                    cTableMenuItem line = Entry(*d);
                    // Sell rows carry the unit's instance id instead, the index
                    // cSystemFinalMenu::Find expects when selling.
                    line.id = unit.id_;
                    table->AddRow(line);
                }
            }
        }
    }
    filled = 1;
    // The row count may have changed, so the next Update rebuilds the grid.
    table->gridBuilt = 0;
}

cBuySellFinalMenu* cSystemSubMenu::CreateFinalMenu(DWORD rowId)
{
    // category becomes the sheet's type and the row id its index; Make returns null when no
    // description is found.
    return cSystemFinalMenu::Make(this, sellMode, cTradeRequest::CODE_CONVERTER, category, rowId);
}

} // namespace USERINTERFACE
