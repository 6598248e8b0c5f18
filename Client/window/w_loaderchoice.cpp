/*
 * A drop-down that opens its list when Enter is pressed while it has focus.
 */
#include "Client/window/w_loaderchoice.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>

namespace WINDOW {

cLoaderChoice::cLoaderChoice(int x, int y, int w, int h, const char* label)
    : Fl_Choice(x, y, w, h, label)
{
}

int cLoaderChoice::handle(int event)
{
    const bool enter = Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter;
    if (event != FL_KEYBOARD || !enter || Fl::focus() != this)
        return Fl_Choice::handle(event);
    // Enter is taken even with no items, so it never goes on to other widgets.
    if (!menu() || !menu()->text)
        return 1;
    const Fl_Menu_Item* item = menu()->pulldown(x(), y(), w(), h(), mvalue(), this);
    if (item)
        picked(item);
    return 1;
}

} // namespace WINDOW
