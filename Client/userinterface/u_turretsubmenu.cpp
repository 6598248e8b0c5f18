/*
 * Builds the turret table of the star base's trade screen. When buying (sell mode 0), the rows are
 * the station's turret offers. When selling, the rows are the docked ship's turrets that match the
 * category: first those mounted on hardpoints, then the loose ones. FillTable rebuilds the rows
 * from scratch each time it runs. Entry formats one description into a row. CreateFinalMenu hands
 * the chosen row id to the turret sheet as its index.
 */
#include "Client/userinterface/u_turretsubmenu.h"

#include <string>
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_turretdescription.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_tablemenuitem.h"
#include "Client/userinterface/u_traderequest.h"
#include "Client/userinterface/u_turretfinalmenu.h"

namespace USERINTERFACE {

namespace {

// Multiplying a radian span by this gives degrees: a span of pi/2 prints as 90.
const double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

} // namespace

cTurretSubMenu::cTurretSubMenu(cBaseAction* p, BYTE mode, DWORD cat) : cBuySellMenu(p, mode, cat)
{
    // There are eight widths, one for each of the eight headers below, in the same order.
    for (float width : {0.225f, 0.081f, 0.081f, 0.081f, 0.081f, 0.118f, 0.081f, 0.081f})
        table->columnWidths.push_back(width);
    table->linesPerEntry = 1;
    table->AddHeader({"name", "Y Rot", "X Rot", "Size", "Mass", "Weap Size", "cost", "armor"});
}

cTurretSubMenu::~cTurretSubMenu()
{
}

cTableMenuItem cTurretSubMenu::Entry(const OBJECTS::cTurretDescription& d, DWORD id)
{
    // The row id is what CreateFinalMenu later receives. It is the description's catalogue index
    // when buying and the turret instance id when selling.
    cTableMenuItem line;
    line.id = id;
    // Each rotation cell is the span max minus min, converted to degrees. A turret turning from
    // -0.5 to 0.5 radians shows about 57.
    line.cells = {d.name_,
                  Cell("%7.0f", (double(d.maxangles_.x) - d.minangles_.x) * kDegreesPerRadian),
                  Cell("%7.0f", (double(d.maxangles_.y) - d.minangles_.y) * kDegreesPerRadian),
                  Cell("%7.1f", d.size_),
                  Cell("%7.1f", d.mass_),
                  Cell("%7.1f", d.weaponsize_),
                  Cell("%7.0f", d.cost_),
                  Cell("%7.0f", d.armor_)};
    return line;
}

void cTurretSubMenu::FillTable()
{
    // Rows are cleared first, so a refill never duplicates entries. When there is no star base or
    // no catalogue, the table is left empty.
    table->ClearRows();
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    OBJECTS::cObjectList* catalogue = Catalogue();
    if (starbase && catalogue) {
        // Only category 0 lists anything when buying. Any other category gives an empty table.
        if (sellMode == 0) {
            // Turrets have one type: the offers of type 0 are the only ones.
            if (category == 0)
                for (const auto& offer : starbase->turretOffers[0])
                    if (const auto* d = catalogue->GetTurretDescription(offer.second.type_, offer.second.index_))
                        table->AddRow(Entry(*d, d->index_));
        } else if (OBJECTS::cDockedShip* ship = starbase->dockedShip) {
            // Hardpoints without a turret are skipped. Turrets whose description is missing from
            // the catalogue are skipped too.
            for (const auto& point : ship->hardpoints_) {
                const OBJECTS::cTurretMiniInst* turret = point.turret_;
                if (turret && turret->type_ == category)
                    if (const auto* d = catalogue->GetTurretDescription(turret->type_, turret->index_))
                        table->AddRow(Entry(*d, turret->id_));
            }
            for (const auto& turret : ship->turrets_)
                if (turret.type_ == category)
                    if (const auto* d = catalogue->GetTurretDescription(turret.type_, turret.index_))
                        table->AddRow(Entry(*d, turret.id_));
        }
    }
    // The table is marked filled, and its grid is marked unbuilt, even when no rows were added.
    filled = 1;
    table->gridBuilt = 0;
}

cBuySellFinalMenu* cTurretSubMenu::CreateFinalMenu(DWORD rowId)
{
    // The category is passed as the type and the row id as the index, matching the ids that
    // FillTable gave each row.
    return cTurretFinalMenu::Make(this, sellMode, cTradeRequest::CODE_TURRET, category, rowId);
}

} // namespace USERINTERFACE
