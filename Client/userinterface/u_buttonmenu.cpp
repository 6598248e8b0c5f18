/*
 * Draws one labelled button and turns keys and left clicks into notifications to its parent, each
 * the button's id plus a code. Render recolours the text from highlight on every frame. A click
 * sets highlight, and a double click sends both the click and an activation.
 */
#include "Client/userinterface/u_buttonmenu.h"

#include "Client/graphics/g_textobject.h"
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_menukeys.h"

namespace USERINTERFACE {

cButtonMenu::cButtonMenu(const std::string& t, cBaseAction* p, DWORD i, float x, float y)
    : cGuiElement(p, i, MATH::cVector2(x, y), MATH::cVector2(x + kWidth, y + kHeight)),
      text(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC)),
      label(t),
      highlight(0)
{
    text->SetText(0, x, y, 0.5f, label, kMenuTextFocused);
}

cButtonMenu::~cButtonMenu()
{
}

// Every button belongs to a screen; one made without is inert rather than
// a crash.
void cButtonMenu::Notify(DWORD code)
{
    if (parent)
        parent->Execute(id + code);
}

bool cButtonMenu::OnKey(DWORD action, DWORD state)
{
    // Only presses of actions up to MENUKEY_UP are handled; anything else is answered true without
    // a notification.
    if (state != MENUKEY_PRESSED || action > MENUKEY_UP)
        return true;
    // May close the screen that owns this button: nothing after it.
    Notify(action == MENUKEY_ENTER ? MENUNOTIFY_ACTIVATE
                                   : action == MENUKEY_DOWN ? MENUNOTIFY_LEAVEDOWN : MENUNOTIFY_LEAVEUP);
    return false;
}

void cButtonMenu::Render()
{
    text->SetColor(0, highlight ? kMenuTextFocused : kMenuTextNormal);
    text->Render();
}

void cButtonMenu::Update(float)
{
}

bool cButtonMenu::OnMouseDown(BYTE button, MATH::cVector2 position)
{
    if (button != 0)
        return true;
    // Only the vertical position is tested: any point between the top and kHeight below it counts,
    // whatever its x.
    float d = position.y - topLeft.y;
    if (d > 0.0f && d < kHeight) {
        highlight = 1;
        Notify(MENUNOTIFY_CLICKED);
    }
    return true;
}

bool cButtonMenu::OnMouseDoubleClick(BYTE button, MATH::cVector2 position)
{
    OnMouseDown(button, position);
    if (button == 0)
        Notify(MENUNOTIFY_ACTIVATE);
    return true;
}

} // namespace USERINTERFACE
