/*
 * Runs a list of text entries driven by keyboard and mouse. AddItem places each label in its own
 * slot of one text object and grows the hit area. OnKey and the mouse handlers move the selection
 * and run the selected entry's action. Render recolours the slots every frame from selected and
 * highlight.
 */
#include "Client/userinterface/u_textmenu.h"

#include "Client/graphics/g_textobject.h"
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_menukeys.h"

namespace USERINTERFACE {

cTextMenu::cTextMenu(cBaseAction* p, DWORD i, float x, float y)
    : cGuiElement(p, i, MATH::cVector2(x, y), MATH::cVector2(x, y)),
      text(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC)),
      selected(0),
      highlight(1)
{
    // The menu starts with zero height; each AddItem grows it by kRowHeight over a fixed kWidth.
    Resize();
}

cTextMenu::~cTextMenu()
{
    // Entries first: each lets go of its action, which may be the owner.
    for (sTextMenuItem* item : items)
        delete item;
    items.clear();
}

void cTextMenu::Resize()
{
    bottomRight.x = topLeft.x + kWidth;
    bottomRight.y = topLeft.y + kRowHeight * float(items.size());
}

void cTextMenu::AddItem(const std::string& label, cBaseAction* action, DWORD itemid)
{
    DWORD n = DWORD(items.size());
    // Text slot n is entry n, and entries are drawn kLineSpacing apart; for example, the third
    // entry (n = 2) sits 0.045 below the top. Render later replaces the colour given here.
    text->SetText(n, topLeft.x, topLeft.y + kLineSpacing * float(n), 0.1f, label, kMenuTextFocused);
    items.push_back(new sTextMenuItem(label, action, itemid));
    Resize();
}

void cTextMenu::ExecuteSelected()
{
    // This also covers an empty menu.
    if (selected >= items.size())
        return;
    sTextMenuItem* item = items[selected];
    if (item->action)
        item->action->Execute(item->id);
}

bool cTextMenu::OnKey(DWORD action, DWORD state)
{
    if (items.empty())
        return false;
    // Only presses of Enter, Down and Up reach the switch; any other action or state is ignored
    // and answered with true.
    if (action > MENUKEY_UP || state != MENUKEY_PRESSED)
        return true;
    DWORD last = DWORD(items.size()) - 1;
    switch (action) {
    case MENUKEY_ENTER:
        ExecuteSelected();
        break;
    case MENUKEY_DOWN:
        // With three entries, Down on entry 2 wraps to entry 0 and tells the parent that the focus
        // is leaving downward.
        if (selected >= last) {
            selected = 0;
            if (parent)
                parent->Execute(id + MENUNOTIFY_LEAVEDOWN);
        } else {
            ++selected;
        }
        break;
    case MENUKEY_UP:
        // selected > last covers a selection that lies past the list; Up then moves it to the last
        // entry and counts this as a wrap.
        if (selected == 0 || selected > last) {
            selected = last;
            if (parent)
                parent->Execute(id + MENUNOTIFY_LEAVEUP);
        } else {
            --selected;
        }
        break;
    }
    return false;
}

void cTextMenu::Render()
{
    for (DWORD i = 0; i < items.size(); ++i)
        text->SetColor(i, i == selected && highlight ? kMenuTextFocused : kMenuTextNormal);
    if (!items.empty())
        text->Render();
}

void cTextMenu::Update(float)
{
}

bool cTextMenu::OnMouseDown(BYTE button, MATH::cVector2 position)
{
    if (button != 0)
        return true;
    // Example: a click 0.03 below the top gives (0.03 + 0.004) / 0.022 ≈ 1.55, so it lands on row
    // 1.
    float row = (position.y - topLeft.y + 0.004f) * (1.0f / kRowHeight);
    // Truncated toward zero: a point up to one row above the menu still
    // counts as row 0.
    if (!(row > -1.0f) || !(row < float(items.size())))
        return false;
    selected = DWORD(int(row));
    highlight = 1;
    if (parent)
        parent->Execute(id + MENUNOTIFY_CLICKED);
    return true;
}

bool cTextMenu::OnMouseDoubleClick(BYTE button, MATH::cVector2 position)
{
    // OnMouseDown has already selected the row and notified the parent; the action runs only on a
    // hit with button 0.
    if (OnMouseDown(button, position) && button == 0)
        ExecuteSelected();
    return true;
}

} // namespace USERINTERFACE
