/*
 * Runs a four-page flow over the docked ship: hard points, an unmount confirmation, turrets, then
 * weapons. Each Show function replaces the widgets through NewPage, fills the table from the ship
 * and the catalogue, and sets state. Execute reads state to decide what a notification means, and
 * keeps the chosen hard point and turret for the final mount request. Requests go out through
 * cTradeRequest. A verified answer clears built, and the next Update rebuilds the current table
 * page from the ship as it is then.
 */
#include "Client/userinterface/u_turretmountmenu.h"

#include <cstdio>
#include <string>
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_turretdescription.h"
#include "Client/objects/o_weapondescription.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_menukeys.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_tablemenuitem.h"
#include "Client/userinterface/u_textmenu.h"
#include "Client/userinterface/u_traderequest.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

namespace {

const double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

std::string Cell(const char* format, double value)
{
    char text[64];
    // Output longer than 63 characters is cut off.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

OBJECTS::cObjectList* Catalogue()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    return res ? res->objectlist_.get() : nullptr;
}

OBJECTS::cDockedShip* Ship()
{
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    // Null when not docked; the table pages then show only their headers and Back.
    return starbase ? starbase->dockedShip : nullptr;
}

} // namespace

cTurretMountMenu::cTurretMountMenu(cBaseAction* p)
    : cGuiElement(p, 0, MATH::cVector2(0.0f, 0.0f), MATH::cVector2(1.0f, 0.75f)),
      state(STATE_HARDPOINTS),
      hardPointId(0),
      turretId(0),
      built(0)
{
    AddReference();
    ShowHardPoints();
}

cTurretMountMenu::~cTurretMountMenu()
{
    children.clear();
    table.reset();
    menu.reset();
    oldTable_.reset();
    oldMenu_.reset();
}

void cTurretMountMenu::NewPage(bool withTable, DWORD menuId)
{
    // Only the latest replaced pair is kept, so this assignment releases the pair before it.
    oldTable_ = table;
    oldMenu_ = menu;
    table.reset();
    menu.reset();
    children.clear();
    if (withTable) {
        table.reset(new cTableMenu(this, ID_TABLE, 12, 0.076f, 0.108f));
        AddChild(table);
    }
    // The confirmation page passes id 0, which equals ID_TABLE. Its notifications look like the
    // table's, and Execute's confirmation case returns before the focus handling.
    menu.reset(new cTextMenu(this, menuId, 0.076f, 0.108f));
    AddChild(menu);
}

void cTurretMountMenu::ShowHardPoints()
{
    NewPage(true, ID_MENU);
    menu->highlight = 0;
    menu->AddItem("Back", this, ID_BACK);
    for (float width : {0.081f, 0.106f, 0.225f, 0.225f})
        table->columnWidths.push_back(width);
    table->AddHeader({"HP", "Max Size", "Turret Name", "Weapon Name"});
    OBJECTS::cObjectList* catalogue = Catalogue();
    if (OBJECTS::cDockedShip* ship = Ship()) {
        for (const auto& point : ship->hardpoints_) {
            // N/A remains when the point has no turret, the turret has no weapon, or the catalogue
            // has no entry.
            std::string turretName = "N/A", weaponName = "N/A";
            if (const OBJECTS::cTurretMiniInst* turret = point.turret_) {
                const auto* t = catalogue ? catalogue->GetTurretDescription(turret->type_, turret->index_) : nullptr;
                if (t)
                    turretName = t->name_;
                if (const OBJECTS::cWeaponMiniInst* weapon = turret->weapon_) {
                    const auto* w = catalogue ? catalogue->GetWeaponDescription(weapon->type_, weapon->index_) : nullptr;
                    if (w)
                        weaponName = w->name_;
                }
            }
            char id[16];
            std::snprintf(id, sizeof id, "%i", int(point.id_));
            cTableMenuItem line;
            line.id = point.id_;
            // Max Size is the fixed text 10 for every hard point. The row id is the hard point id
            // that Selected later returns.
            line.cells = {id, "10", turretName, weaponName};
            table->AddRow(line);
        }
    }
    table->gridBuilt = 0;
    state = STATE_HARDPOINTS;
    built = 1;
}

void cTurretMountMenu::ShowConfirmation()
{
    NewPage(false, 0);
    menu->AddItem("Unmount Turret and mount new turret", this, ID_UNMOUNT_AND_MOUNT);
    menu->AddItem("Unmount Turret and return to last menu", this, ID_UNMOUNT_AND_RETURN);
    menu->AddItem("Cancel", this, ID_BACK);
    // This page has no table and leaves built as it was, so OnKey goes to the menu and Update
    // never rebuilds this page.
    state = STATE_CONFIRM;
}

void cTurretMountMenu::ShowTurrets()
{
    NewPage(true, ID_MENU);
    menu->highlight = 0;
    menu->AddItem("Back", this, ID_BACK);
    for (float width : {0.225f, 0.106f, 0.106f, 0.106f, 0.106f, 0.106f})
        table->columnWidths.push_back(width);
    table->AddHeader({"Turret Name", "Y Rot", "X Rot", "Size", "Weap Size", "armor"});
    OBJECTS::cObjectList* catalogue = Catalogue();
    OBJECTS::cDockedShip* ship = Ship();
    if (ship && catalogue) {
        for (const auto& turret : ship->turrets_) {
            const auto* d = catalogue->GetTurretDescription(turret.type_, turret.index_);
            // Turrets without a catalogue entry get no row, so there can be fewer rows than the
            // ship has turrets.
            if (!d)
                continue;   // nothing to show for it
            cTableMenuItem line;
            line.id = turret.id_;
            // Y Rot comes before X Rot here, the reverse of the turret sheet; each is the angle
            // range in degrees.
            line.cells = {d->name_,
                          Cell("%7.0f", (double(d->maxangles_.y) - d->minangles_.y) * kDegreesPerRadian),
                          Cell("%7.0f", (double(d->maxangles_.x) - d->minangles_.x) * kDegreesPerRadian),
                          Cell("%7.0f", d->size_),
                          Cell("%7.0f", d->weaponsize_),
                          Cell("%7.0f", d->armor_)};
            table->AddRow(line);
        }
    }
    table->gridBuilt = 0;
    state = STATE_TURRETS;
    built = 1;
}

void cTurretMountMenu::ShowWeapons()
{
    NewPage(true, ID_MENU);
    menu->highlight = 0;
    menu->AddItem("Back", this, ID_BACK);
    for (float width : {0.225f, 0.106f, 0.106f, 0.106f, 0.106f, 0.106f})
        table->columnWidths.push_back(width);
    // Each weapon fills two rows under two header rows. Both rows carry the weapon id, so either
    // line yields the same weapon.
    table->linesPerEntry = 2;
    table->AddHeader({"name", "ammotype", "mass", "size", "cost", "armor"});
    table->AddHeader({"", "damage", "speed", "range", "firerate", "powerper"});
    OBJECTS::cObjectList* catalogue = Catalogue();
    OBJECTS::cDockedShip* ship = Ship();
    if (ship && catalogue) {
        for (const auto& weapon : ship->weapons_) {
            const auto* d = catalogue->GetWeaponDescription(weapon.type_, weapon.index_);
            if (!d)
                continue;
            char ammo[32];
            std::snprintf(ammo, sizeof ammo, "%7i", int(d->ammotype_));
            cTableMenuItem first;
            first.id = weapon.id_;
            first.cells = {d->name_, ammo, Cell("%7.1f", d->mass_), Cell("%7.1f", d->size_), Cell("%7.0f", d->cost_),
                           Cell("%7.0f", d->armor_)};
            cTableMenuItem second;
            second.id = weapon.id_;
            // Speed is shown times 10000, and range is speed times lifetime. Example: speed 0.05
            // and lifetime 200 show 500 and 10.
            second.cells = {"", Cell("%7.0f", d->damage_), Cell("%7.0f", double(d->speed_) * 10000.0),
                            Cell("%7.0f", double(d->speed_) * d->lifetime_), Cell("%7.0f", d->firerate_),
                            Cell("%7.0f", d->powerpershot_)};
            table->AddRow(first);
            table->AddRow(second);
        }
    }
    table->gridBuilt = 0;
    state = STATE_WEAPONS;
    built = 1;
}

bool cTurretMountMenu::Selected(DWORD& id) const
{
    if (!table)
        return false;
    // Example: on the weapon page, cursor 1 and firstLine 0 give row 2, which is the second
    // weapon's first line. On an empty table, row 0 is already past the end, so Enter there does
    // nothing.
    size_t line = size_t(table->cursor) * table->linesPerEntry + table->firstLine;
    if (line >= table->rows.size())
        return false;
    id = table->GetSelectedId();
    return true;
}

void cTurretMountMenu::Send(bool mount, DWORD weaponId)
{
    NETWORK::cPacket packet;
    if (mount)
        cTradeRequest::Mount(hardPointId, turretId, weaponId, packet);
    else
        cTradeRequest::Unmount(hardPointId, packet);
    // The screen waits for the server only once the packet was queued; a failed send leaves input
    // free with nothing in flight.
    if (cTradeRequest::Send(packet))
        cTradeRequest::WaitForVerification();
}

bool cTurretMountMenu::OnKey(DWORD action, DWORD st)
{
    oldTable_.reset();
    oldMenu_.reset();
    // The confirmation page has no table, so its keys always reach the menu; elsewhere, the table
    // takes keys while it has focus.
    if (state != STATE_CONFIRM && table && table->hasFocus)
        table->OnKey(action, st);
    else if (menu)
        menu->OnKey(action, st);
    return false;
}

void cTurretMountMenu::Render()
{
}

void cTurretMountMenu::Update(float dt)
{
    oldTable_.reset();
    oldMenu_.reset();
    if (!built) {
        // A cleared built rebuilds the current table page from the ship. The confirmation page has
        // no rebuild, and built stays 0 until another page is shown.
        if (state == STATE_HARDPOINTS)
            ShowHardPoints();
        else if (state == STATE_TURRETS)
            ShowTurrets();
        else if (state == STATE_WEAPONS)
            ShowWeapons();
    }
    if (table)
        table->Update(dt);
}

void cTurretMountMenu::OnTransactionResult(int code)
{
    // Any code other than RESULT_DONE counts as failure, and only success rebuilds the page.
    if (code == cTradeRequest::RESULT_DONE) {
        cTradeRequest::Report("Transaction Verifyed");
        built = 0;
    } else {
        cTradeRequest::Report("Transaction Failed");
    }
}

void cTurretMountMenu::Execute(DWORD id)
{
    DWORD chosen = 0;
    switch (state) {
    case STATE_HARDPOINTS:
        if (id == ID_TABLE) {
            if (!Selected(chosen))
                return;
            OBJECTS::cDockedShip* ship = Ship();
            OBJECTS::cHardPointMiniInst* point = ship ? ship->FindHardPoint(chosen) : nullptr;
            if (!point) {
                // Gone since the table was made: show the hard points as
                // they are now.
                ShowHardPoints();
                return;
            }
            hardPointId = chosen;
            turretId = 0;
            // A hard point that already carries a turret must lose it first, through the
            // confirmation page.
            if (point->turret_)
                ShowConfirmation();
            else
                ShowTurrets();
            return;
        }
        if (id == ID_BACK) {
            // The weapon menu shows its main page and releases this screen.
            if (parent)
                parent->Execute(0);
            return;
        }
        break;
    case STATE_CONFIRM:
        if (id == ID_UNMOUNT_AND_MOUNT || id == ID_UNMOUNT_AND_RETURN) {
            // Either choice sends the unmount for hardPointId at once. The next page is shown
            // without waiting for the answer, and a verified answer later rebuilds it.
            Send(false, 0);
            if (id == ID_UNMOUNT_AND_MOUNT)
                ShowTurrets();
            else
                ShowHardPoints();
        } else if (id == ID_BACK) {
            ShowHardPoints();
        }
        return;   // the confirmation's own notifications are not for us
    case STATE_TURRETS:
        if (id == ID_TABLE) {
            if (Selected(chosen)) {
                turretId = chosen;
                ShowWeapons();
            }
            return;
        }
        if (id == ID_BACK) {
            ShowHardPoints();
            return;
        }
        break;
    case STATE_WEAPONS:
        if (id == ID_TABLE) {
            if (Selected(chosen)) {
                // The mount request carries the hard point and turret chosen on the earlier pages,
                // plus this weapon id.
                Send(true, chosen);
                ShowHardPoints();
            }
            return;
        }
        if (id == ID_BACK) {
            ShowTurrets();
            return;
        }
        break;
    default:
        return;
    }

    // Focus between the table and the menu on the three table pages.
    switch (id) {
    // When the table is left at either end, the keys go to the menu.
    case ID_TABLE + MENUNOTIFY_LEAVEDOWN:
    case ID_TABLE + MENUNOTIFY_LEAVEUP:
        menu->highlight = 1;
        table->hasFocus = 0;
        break;
    case ID_TABLE + MENUNOTIFY_CLICKED:
        menu->highlight = 0;
        break;
    // When the menu is left downward or upward, the keys go back to the table, entering from the
    // matching side.
    case ID_MENU + MENUNOTIFY_LEAVEDOWN:
    case ID_MENU + MENUNOTIFY_LEAVEUP:
        menu->highlight = 0;
        if (id == ID_MENU + MENUNOTIFY_LEAVEDOWN)
            table->EnterFromAbove();
        else
            table->EnterFromBelow();
        break;
    // A click on the menu takes both focus and the cursor bar off the table.
    case ID_MENU + MENUNOTIFY_CLICKED:
        table->hasFocus = 0;
        table->showBar = 0;
        break;
    default:
        break;
    }
}

} // namespace USERINTERFACE
