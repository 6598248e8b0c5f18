/*
 * Runs the list page of the equipment screens. Update fills the table once through the subclass's
 * FillTable. filled is cleared again only after a completed transaction, so the list is rebuilt
 * with the new counts. Keys go to the open sheet, otherwise to the focused table, otherwise to
 * Back. The table and Back report through Execute with their id plus a notification code, which
 * moves the focus, opens or closes the sheet, or hands control back to the parent. The children
 * list switches between the sheet alone and the table plus Back.
 */
#include "Client/userinterface/u_buysellmenu.h"

#include <cstdio>
#include "Client/objects/o_convertersystemdescription.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_buttonmenu.h"
#include "Client/userinterface/u_buysellfinalmenu.h"
#include "Client/userinterface/u_menukeys.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_tablemenuitem.h"
#include "Client/userinterface/u_traderequest.h"

namespace USERINTERFACE {

cBuySellMenu::cBuySellMenu(cBaseAction* p, BYTE mode, DWORD cat)
    : cGuiElement(p, 0, MATH::cVector2(0.0f, 0.0f), MATH::cVector2(1.0f, 0.75f)),
      sellMode(mode),
      category(cat),
      filled(0)
{
    table.reset(new cTableMenu(this, kTableId, kCapacity, 0.076f, 0.108f));
    AddChild(table);
    backButton.reset(new cButtonMenu("Back", this, kBackId, 0.3f, 0.483f));
    AddChild(backButton);
}

cBuySellMenu::~cBuySellMenu()
{
}

std::string cBuySellMenu::Cell(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string cBuySellMenu::Count(int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%5i", value);
    return text;
}

cTableMenuItem cBuySellMenu::ConverterEntry(const OBJECTS::cConverterSystemDescription& d, int owned)
{
    cTableMenuItem line;
    line.id = d.index_;
    line.cells = {d.name_,
                  Cell("%7.0f", d.input_),
                  Cell("%5.0f", double(d.efficiency_) * 100.0),
                  Cell("%7.0f", double(d.input_) * d.efficiency_),
                  Cell("%7.1f", d.mass_),
                  Cell("%7.1f", d.size_),
                  Cell("%7.0f", d.cost_),
                  Cell("%7.0f", d.armor_),
                  Count(owned)};
    return line;
}

OBJECTS::cObjectList* cBuySellMenu::Catalogue()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    return res ? res->objectlist_.get() : nullptr;
}

bool cBuySellMenu::OnKey(DWORD action, DWORD state)
{
    // A sheet closed on an earlier call is no longer on the call stack, so it can be released now.
    closed_.reset();
    // Left and Right are answered false without reaching any child.
    if (action == MENUKEY_LEFT || action == MENUKEY_RIGHT)
        return false;
    if (sheet)
        return sheet->OnKey(action, state);
    if (table->hasFocus)
        return table->OnKey(action, state);
    return backButton->OnKey(action, state);
}

void cBuySellMenu::Render()
{
}

void cBuySellMenu::Update(float /*dt*/)
{
    closed_.reset();
    if (filled)
        return;
    FillTable();
    // Forces the grid to be rebuilt for the new rows, whatever FillTable did.
    table->gridBuilt = 0;
    filled = 1;
    KeepCursorOnRows();
    // With no rows the focus goes to Back, and Back's own Down or Up then cannot hand it to the
    // table.
    if (table->IsEmpty()) {
        table->hasFocus = 0;
        table->showBar = 0;
        backButton->highlight = 1;
    }
}

void cBuySellMenu::KeepCursorOnRows()
{
    size_t line = size_t(table->cursor) * table->linesPerEntry + table->firstLine;
    if (line >= table->rows.size())
        table->ResetScroll();
}

void cBuySellMenu::OnTransactionResult(int code)
{
    cTradeRequest::Report(cTradeRequest::ResultLine(code));
    // Only a completed transaction triggers a refill; other results are only reported.
    if (code == cTradeRequest::RESULT_DONE)
        filled = 0;
}

void cBuySellMenu::OpenSheet()
{
    // Only an entry that is really under the cursor opens a sheet; the
    // table answers 0 for a line past its rows, and 0 is a catalogue index.
    size_t line = size_t(table->cursor) * table->linesPerEntry + table->firstLine;
    if (table->IsEmpty() || line >= table->rows.size())
        return;
    cBuySellFinalMenu* made = CreateFinalMenu(table->GetSelectedId());
    if (!made)
        return;
    closed_.reset();
    sheet.reset(made);
    // The sheet replaces the table and Back as the only child.
    children.clear();
    AddChild(sheet);
}

void cBuySellMenu::CloseSheet()
{
    // closed_ keeps the sheet alive because CloseSheet runs inside the sheet's own Execute.
    closed_ = sheet;
    sheet.reset();
    children.clear();
    AddChild(table);
    AddChild(backButton);
}

void cBuySellMenu::Execute(DWORD id)
{
    switch (id) {
    case kTableId + MENUNOTIFY_ACTIVATE:
        if (sheet)
            CloseSheet();
        else
            OpenSheet();
        break;
    case kTableId + MENUNOTIFY_LEAVEDOWN:
    case kTableId + MENUNOTIFY_LEAVEUP:
        table->hasFocus = 0;
        table->showBar = 0;
        backButton->highlight = 1;
        break;
    case kTableId + MENUNOTIFY_CLICKED:
        backButton->highlight = 0;
        break;
    case kBackId + MENUNOTIFY_ACTIVATE:
        // The category menu replaces its page: this list is released inside
        // the call and touches nothing of itself afterwards.
        if (parent)
            parent->Execute(0);
        break;
    case kBackId + MENUNOTIFY_LEAVEDOWN:
    case kBackId + MENUNOTIFY_LEAVEUP:
        // An empty table cannot take the focus, so it stays on Back.
        if (table->IsEmpty())
            break;
        table->hasFocus = 1;
        table->showBar = 1;
        backButton->highlight = 0;
        if (id == kBackId + MENUNOTIFY_LEAVEDOWN)
            table->EnterFromAbove();
        else
            table->EnterFromBelow();
        break;
    case kBackId + MENUNOTIFY_CLICKED:
        table->hasFocus = 0;
        table->showBar = 0;
        break;
    default:
        break;
    }
}

} // namespace USERINTERFACE
