/*
 * Runs the star base's commodity page: a category tree, a table with two lines per commodity in
 * the selected branch, a Back button, and a sheet opened over them. A focus state decides which
 * child gets the keys. Every child notification comes back through Execute, which first applies
 * click focus changes in FocusChanges and then acts on the current focus. RefreshTable rebuilds
 * the table whenever filled is 0, which tree keys and tree clicks bring about. Opening the sheet
 * makes it the only child, and closing it restores the table, tree and Back.
 */
#include "Client/userinterface/u_commoditymenu.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_buttonmenu.h"
#include "Client/userinterface/u_commodityitem.h"
#include "Client/userinterface/u_commodityselectmenu.h"
#include "Client/userinterface/u_countformat.h"
#include "Client/userinterface/u_starbasedata.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_traderequest.h"
#include "Client/userinterface/u_treebranch.h"
#include "Client/userinterface/u_treemenu.h"

namespace USERINTERFACE {

namespace {

// The commodity ids attached to each tree branch; RefreshTable shows a base record only when its
// id is in the current branch's list.
const DWORD kChemicals[] = {15, 16, 19, 20, 33};
const DWORD kGases[] = {1, 2, 8, 9, 10, 17, 18, 35, 36, 54};
const DWORD kRawMaterials[] = {3, 4, 5, 11, 14, 25, 37, 38, 39, 41, 44, 45, 46, 49, 51, 52, 53, 55, 56, 72, 75,
                               76, 80, 81, 83, 6, 34, 57, 58, 59, 60, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71};
const DWORD kRawMetals[] = {12, 13, 21, 22, 23, 24, 26, 27, 28, 29, 30, 31, 32, 40, 42, 47, 48, 50, 73, 74,
                            77, 78, 79, 82};

// The array size is taken from the type, so each branch gets exactly the elements of its array.
template <size_t N>
void Attach(cTreeBranch* branch, const DWORD (&ids)[N])
{
    branch->items.assign(ids, ids + N);
}

std::string Cell(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Falls back to the text Unknown when there is no resource or object list.
std::string CommodityName(DWORD id)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->objectlist_)
        return res->objectlist_->GetCommodityName(id);
    return "Unknown";
}

} // namespace

cCommodityMenu::cCommodityMenu(cBaseAction* p)
    : cGuiElement(p, 0, MATH::cVector2(0.0f, 0.0f), MATH::cVector2(1.0f, 0.75f)),
      focus(FOCUS_TREE),
      filled(0)
{
    tree.reset(new cTreeMenu(this, ID_TREE, 0.1f, 0.102f));
    BuildTree();
    tree->SelectFirst();

    table.reset(new cTableMenu(this, ID_TABLE, 16, 0.076f, 0.225f));
    table->hasFocus = 0;
    table->showBar = 0;
    for (float width : {0.225f, 0.106f, 0.106f, 0.106f, 0.106f, 0.106f})
        table->columnWidths.push_back(width);
    table->linesPerEntry = 2;
    table->AddHeader({"name", "UOS", "UOB", "MP", "PB", "PS"});
    table->AddHeader({"", "VUS", "SOB", "MOS", "UAPB", "UAPS"});

    back.reset(new cButtonMenu("Back", this, ID_BACK, 0.076f, 0.627f));
    AddChild(back);
    AddChild(table);
    AddChild(tree);
}

cCommodityMenu::~cCommodityMenu()
{
    children.clear();
    sheet.reset();
    closed_.reset();
}

void cCommodityMenu::BuildTree()
{
    cTreeBranch* root = tree->root;
    Attach(new cTreeBranch("Chemicals", root), kChemicals);
    Attach(new cTreeBranch("Gases", root), kGases);
    Attach(new cTreeBranch("Raw Meterials", root), kRawMaterials);
    // Metals gets no list of its own; only its Raw Metals child carries ids.
    cTreeBranch* metals = new cTreeBranch("Metals", root);
    Attach(new cTreeBranch("Raw Metals", metals), kRawMetals);
}

void cCommodityMenu::RefreshTable()
{
    // Rows and scroll are cleared first, so a missing branch, star base or price data leaves an
    // empty table.
    table->gridBuilt = 0;
    table->ResetScroll();
    table->ClearRows();
    cTreeBranch* branch = tree->GetCurrentBranch();
    cStarBaseInterface* starbase = cTradeRequest::StarBase();
    if (!branch || !starbase || !starbase->data)
        return;
    // Without a docked ship, every carried amount is shown as 0.
    const std::map<DWORD, DWORD>* cargo = starbase->dockedShip ? &starbase->dockedShip->cargo_ : nullptr;
    // Each base record is checked against every id in the branch. A record that matches none is
    // skipped, and each match adds a pair of rows that share the record's id.
    for (const auto& entry : starbase->data->commodities) {
        const sCommodityItem& record = entry.second;
        for (DWORD id : branch->items) {
            if (record.id != id)
                continue;
            // A default iterator is made when there is no cargo map; carried guards every use of
            // it.
            auto held = cargo ? cargo->find(id) : std::map<DWORD, DWORD>::const_iterator();
            const bool carried = cargo && held != cargo->end();
            const double amount = carried ? double(held->second) : 0.0;
            cTableMenuItem first;
            first.id = record.id;
            first.cells = {CommodityName(record.id),
                           carried ? FormatCount("%9i", held->second) : "        0",
                           FormatCount("%9i", record.uobValue),
                           Cell("%9.2f", double(record.massPerUnit)),
                           Cell("%9.2f", double(record.buyingPrice)),
                           Cell("%9.2f", double(record.sellingPrice))};
            cTableMenuItem second;
            second.id = record.id;
            // The second row gives the value and mass of the carried amount; for example, 5 units
            // at buying price 10 and mass 4 show 50.00 and 20.00.
            second.cells = {"",
                            carried ? Cell("%9.2f", amount * record.buyingPrice) : "        0",
                            FormatCount("%9i", record.baseAmount),
                            carried ? Cell("%9.2f", amount * record.massPerUnit) : "     0",
                            Cell("%9.2f", double(record.uapbValue)),
                            Cell("%9.2f", double(record.uapsValue))};
            table->AddRow(first);
            table->AddRow(second);
        }
    }
}

bool cCommodityMenu::OnKey(DWORD action, DWORD state)
{
    closed_.reset();
    switch (focus) {
    case FOCUS_TREE:
        // Any key while the tree has focus may move the selection, so the table is marked for
        // rebuilding.
        filled = 0;
        table->ResetScroll();
        return tree->OnKey(action, state);
    case FOCUS_BACK_FROM_TREE:
    case FOCUS_BACK_FROM_TABLE:
        return back->OnKey(action, state);
    case FOCUS_TABLE:
        return table->OnKey(action, state);
    default:
        // With the sheet in focus, keys go to it; if there is no sheet, the answer is true.
        return sheet ? sheet->OnKey(action, state) : true;
    }
}

void cCommodityMenu::Render()
{
    if (focus < FOCUS_SHEET && !filled) {
        RefreshTable();
        filled = 1;
    }
}

void cCommodityMenu::Update(float /*dt*/)
{
    closed_.reset();
    if (focus < FOCUS_SHEET && !filled) {
        RefreshTable();
        filled = 1;
    }
}

void cCommodityMenu::OnTransactionResult(int code)
{
    cTradeRequest::Report(cTradeRequest::ResultLine(code));
}

void cCommodityMenu::OpenSheet()
{
    // Only an entry that is really under the cursor: the table answers 0
    // for a line past its rows.
    size_t line = size_t(table->cursor) * table->linesPerEntry + table->firstLine;
    if (line >= table->rows.size())
        return;
    sheet.reset(new cCommoditySelectMenu(this, table->GetSelectedId()));
    focus = FOCUS_SHEET;
    children.clear();
    AddChild(sheet);
}

void cCommodityMenu::CloseSheet()
{
    focus = FOCUS_TABLE;
    // Kept until the next key or frame, because CloseSheet runs from the sheet's own call into
    // Execute.
    closed_ = sheet;
    sheet.reset();
    children.clear();
    AddChild(table);
    AddChild(tree);
    AddChild(back);
}

void cCommodityMenu::FocusChanges(DWORD id)
{
    // Code 3 is a click: clicking an element moves the focus to it before Execute acts on the id.
    switch (id) {
    case ID_TREE + 3:
        table->hasFocus = 0;
        table->showBar = 0;
        focus = FOCUS_TREE;
        filled = 0;
        back->highlight = 0;
        break;
    case ID_TABLE + 3:
        table->hasFocus = 1;
        focus = FOCUS_TABLE;
        back->highlight = 0;
        break;
    case ID_BACK + 3:
        // A click on Back records where the focus came from, so its Down or Up returns there.
        if (focus == FOCUS_TREE) {
            tree->ClearSelection();
            focus = FOCUS_BACK_FROM_TREE;
        } else if (focus == FOCUS_TABLE) {
            table->hasFocus = 0;
            table->showBar = 0;
            focus = FOCUS_BACK_FROM_TABLE;
        }
        break;
    default:
        break;
    }
}

void cCommodityMenu::Execute(DWORD id)
{
    // Any notification while the sheet is open closes it.
    if (focus == FOCUS_SHEET) {
        CloseSheet();
        return;
    }
    FocusChanges(id);
    switch (focus) {
    case FOCUS_TREE:
        // Enter on a branch moves into the table only when the table has rows.
        if (id == ID_TREE && !table->IsEmpty()) {
            focus = FOCUS_TABLE;
            table->hasFocus = 1;
            table->showBar = 1;
        } else if (id == ID_TREE + 1 || id == ID_TREE + 2) {
            focus = FOCUS_BACK_FROM_TREE;
            back->highlight = 1;
        }
        break;
    case FOCUS_BACK_FROM_TREE:
        // Enter on Back reached from the tree leaves the page; reached from the table, it only
        // returns to the tree.
        if (id == ID_BACK) {
            // The star-base interface closes this menu inside the call.
            if (parent)
                parent->Execute(0);
        } else if (id == ID_BACK + 1 || id == ID_BACK + 2) {
            focus = FOCUS_TREE;
            back->highlight = 0;
            // Down from Back moves the tree one branch on, and Up moves it one branch back.
            if (id == ID_BACK + 1)
                tree->SelectNext();
            else
                tree->SelectPrevious();
        }
        break;
    case FOCUS_TABLE:
        if (id == ID_TABLE) {
            OpenSheet();
        } else if (id == ID_TABLE + 1 || id == ID_TABLE + 2) {
            table->hasFocus = 0;
            table->showBar = 0;
            focus = FOCUS_BACK_FROM_TABLE;
            back->highlight = 1;
        }
        break;
    case FOCUS_BACK_FROM_TABLE:
        if (id == ID_BACK) {
            table->hasFocus = 0;
            table->showBar = 0;
            focus = FOCUS_TREE;
            back->highlight = 0;
        } else if (id == ID_BACK + 1 || id == ID_BACK + 2) {
            // Into the table even when a refresh emptied it: Enter there
            // does nothing, and Down or Up comes back here.
            if (id == ID_BACK + 1)
                table->EnterFromAbove();
            else
                table->EnterFromBelow();
            focus = FOCUS_TABLE;
            back->highlight = 0;
        }
        break;
    default:
        break;
    }
}

} // namespace USERINTERFACE
