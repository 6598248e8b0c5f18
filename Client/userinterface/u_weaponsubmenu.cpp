/*
 * Lists the weapons of one category for the buy-sell screen, two table lines per weapon. FillTable
 * reads either the star base's offers or the docked ship's weapons, looks each up in the catalogue
 * and hands it to AddEntry; CreateFinalMenu later gets the id stored on whichever line was picked.
 */
#include "Client/userinterface/u_weaponsubmenu.h"

#include <cstdio>
#include <string>
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_weapondescription.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_tablemenuitem.h"
#include "Client/userinterface/u_traderequest.h"
#include "Client/userinterface/u_weaponfinalmenu.h"

namespace USERINTERFACE {

cWeaponSubMenu::cWeaponSubMenu(cBaseAction* p, BYTE mode, DWORD cat) : cBuySellMenu(p, mode, cat)
{
    // Six columns: the name column is 0.225 wide and the other five 0.106 each, 0.755 in all.
    for (float width : {0.225f, 0.106f, 0.106f, 0.106f, 0.106f, 0.106f})
        table->columnWidths.push_back(width);
    table->linesPerEntry = 2;
    table->AddHeader({"name", "ammotype", "mass", "size", "cost", "armor"});
    table->AddHeader({"", "damage", "speed", "range", "firerate", "powerper"});
}

cWeaponSubMenu::~cWeaponSubMenu()
{
}

void cWeaponSubMenu::AddEntry(const OBJECTS::cWeaponDescription& d, DWORD id)
{
    char ammo[32];
    // The ammo type is shown as a plain integer, right-aligned in nine characters.
    std::snprintf(ammo, sizeof ammo, "%9i", int(d.ammotype_));
    cTableMenuItem first;
    first.id = id;
    first.cells = {d.name_, ammo, Cell("%9.1f", d.mass_), Cell("%9.1f", d.size_), Cell("%9.0f", d.cost_),
                   Cell("%9.0f", d.armor_)};
    cTableMenuItem second;
    second.id = id;
    // Range is speed times lifetime, e.g. 200 and 3 give 600; the fire-rate column shows 10000
    // divided by firerate_, e.g. 500 gives 20.
    second.cells = {"", Cell("%9.0f", d.damage_), Cell("%9.0f", d.speed_), Cell("%9.0f", double(d.speed_) * d.lifetime_),
                    Cell("%9.0f", 10000.0 / d.firerate_), Cell("%9.0f", d.powerpershot_)};
    table->AddRow(first);
    table->AddRow(second);
}

void cWeaponSubMenu::FillTable()
{
    table->ClearRows();
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    OBJECTS::cObjectList* catalogue = Catalogue();
    // A missing star base or catalogue, or a category at or past kWeaponTypes, leaves the table
    // empty yet still marks it filled.
    if (starbase && catalogue && category < cStarBaseInterface::kWeaponTypes) {
        if (sellMode == 0) {
            // Buying: the row id is the description's index_, and offers with no catalogue entry
            // are skipped.
            for (const auto& offer : starbase->weaponOffers[category])
                if (const auto* d = catalogue->GetWeaponDescription(offer.second.type_, offer.second.index_))
                    AddEntry(*d, d->index_);
        } else if (OBJECTS::cDockedShip* ship = starbase->dockedShip) {
            // Selling: loose weapons come first, then those on hardpoint turrets, each with its
            // own instance id_.
            for (const auto& weapon : ship->weapons_)
                if (weapon.type_ == category)
                    if (const auto* d = catalogue->GetWeaponDescription(weapon.type_, weapon.index_))
                        AddEntry(*d, weapon.id_);
            for (const auto& point : ship->hardpoints_) {
                const OBJECTS::cWeaponMiniInst* weapon = point.turret_ ? point.turret_->weapon_ : nullptr;
                if (weapon && weapon->type_ == category)
                    if (const auto* d = catalogue->GetWeaponDescription(weapon->type_, weapon->index_))
                        AddEntry(*d, weapon->id_);
            }
        }
    }
    filled = 1;
    table->gridBuilt = 0;
}

cBuySellFinalMenu* cWeaponSubMenu::CreateFinalMenu(DWORD rowId)
{
    return cWeaponFinalMenu::Make(this, sellMode, cTradeRequest::CODE_WEAPON, category, rowId);
}

} // namespace USERINTERFACE
