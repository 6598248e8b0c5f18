/*
 * Defines the base element's defaults: OnKey and every mouse handler return true, so an element
 * that overrides nothing absorbs each event routed to it, and OnTransactionResult ignores results.
 * RemoveChild and Contains back the tree edits and hit tests that the GUI manager performs.
 */
#include "Client/userinterface/u_guielement.h"

#include <algorithm>

namespace USERINTERFACE {

// Both inactive and hidden start at 0, so a new element is updated, drawn and hit-tested until a
// caller sets them.
cGuiElement::cGuiElement(cBaseAction* parent_, DWORD id_, MATH::cVector2 topLeft_, MATH::cVector2 bottomRight_)
    : topLeft(topLeft_), bottomRight(bottomRight_), parent(parent_), id(id_), inactive(0), hidden(0)
{
}

cGuiElement::~cGuiElement()
{
}

bool cGuiElement::OnKey(DWORD /*action*/, DWORD /*state*/)
{
    return true;
}

bool cGuiElement::OnMouseDown(BYTE /*button*/, MATH::cVector2 /*position*/)
{
    return true;
}

bool cGuiElement::OnMouseDrag(BYTE /*button*/, MATH::cVector2 /*pressed*/, MATH::cVector2 /*current*/)
{
    return true;
}

bool cGuiElement::OnMouseUp(BYTE /*button*/, MATH::cVector2 /*pressed*/, MATH::cVector2 /*released*/)
{
    return true;
}

bool cGuiElement::OnMouseDoubleClick(BYTE /*button*/, MATH::cVector2 /*position*/)
{
    return true;
}

bool cGuiElement::OnMouseWheel(MATH::cVector2 /*position*/, float /*delta*/)
{
    return true;
}

void cGuiElement::OnTransactionResult(int /*result*/)
{
}

bool cGuiElement::RemoveChild(const ptr& child)
{
    if (!child)
        return false;
    auto it = std::find_if(children.begin(), children.end(),
                           [&](const ptr& entry) { return entry.get() == child.get(); });
    if (it == children.end())
        return false;
    children.erase(it);
    return true;
}

bool cGuiElement::Contains(float x, float y) const
{
    // All four edges are inclusive. An element built with the same point twice therefore contains
    // just that one point until it is resized.
    return topLeft.x <= x && x <= bottomRight.x && topLeft.y <= y && y <= bottomRight.y;
}

} // namespace USERINTERFACE
