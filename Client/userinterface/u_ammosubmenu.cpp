/*
 * Lists ammunition for the buy or sell page. The list's Update calls FillTable while filled is 0.
 * When buying, it shows the star base's ammoOffers[0] for category 0 only, each with how many the
 * docked ship carries; when selling, it shows the ship's entries of the chosen type. Entry turns a
 * description into one row whose id is the catalogue index, and CreateFinalMenu passes that id on
 * to the sheet.
 */
#include "Client/userinterface/u_ammosubmenu.h"

#include <string>
#include "Client/objects/o_ammodescription.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/userinterface/u_ammofinalmenu.h"
#include "Client/userinterface/u_countformat.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_tablemenuitem.h"
#include "Client/userinterface/u_traderequest.h"

namespace USERINTERFACE {

cAmmoSubMenu::cAmmoSubMenu(cBaseAction* p, BYTE mode, DWORD cat) : cBuySellMenu(p, mode, cat)
{
    // Eight widths, one for each header cell below and each cell that Entry produces.
    for (float width : {0.225f, 0.075f, 0.075f, 0.087f, 0.081f, 0.106f, 0.075f, 0.118f})
        table->columnWidths.push_back(width);
    table->linesPerEntry = 1;
    table->AddHeader({"Name", "Size", "Mass", "Damage", "Speed", "Lifetime", "Cost", "Ammo Count"});
}

cAmmoSubMenu::~cAmmoSubMenu()
{
}

cTableMenuItem cAmmoSubMenu::Entry(const OBJECTS::cAmmoDescription& d, const std::string& count)
{
    cTableMenuItem line;
    line.id = d.index_;
    line.cells = {d.name_,
                  Cell("%6.2f", d.size_),
                  Cell("%6.2f", d.mass_),
                  Cell("%7.0f", d.damage_),
                  Cell("%7.0f", d.speed_),
                  Cell("%9.0f", d.lifetime_),
                  Cell("%6.0f", d.cost_),
                  count};
    return line;
}

void cAmmoSubMenu::FillTable()
{
    table->ClearRows();
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    OBJECTS::cObjectList* catalogue = Catalogue();
    if (starbase && catalogue) {
        OBJECTS::cDockedShip* ship = starbase->dockedShip;
        if (sellMode == 0) {
            if (category == 0)
                for (const auto& offer : starbase->ammoOffers[0]) {
                    const auto* d = catalogue->GetAmmoDescription(offer.second.type_, offer.second.index_);
                    // Offers the catalogue cannot describe are skipped rather than shown blank.
                    if (!d)
                        continue;
                    const OBJECTS::cAmmoMiniInst* held = ship ? ship->FindAmmo(d->type_, d->index_) : nullptr;
                    table->AddRow(Entry(*d, held ? FormatCount("%10i", held->count_) : "         0"));
                }
        } else if (ship) {
            for (const auto& held : ship->ammo_)
                if (held.type_ == category)
                    if (const auto* d = catalogue->GetAmmoDescription(held.type_, held.index_))
                        table->AddRow(Entry(*d, FormatCount("%7i", held.count_)));
        }
    }
    // Set even with no star base or catalogue, which leaves an empty table until filled is cleared
    // again.
    filled = 1;
    table->gridBuilt = 0;
}

cBuySellFinalMenu* cAmmoSubMenu::CreateFinalMenu(DWORD rowId)
{
    // Passes the category as the item type and the row id as the index; a null result leaves the
    // list as it is.
    return cAmmoFinalMenu::Make(this, sellMode, cTradeRequest::CODE_AMMO, category, rowId);
}

} // namespace USERINTERFACE
