/*
 * Drives the GUI element trees. Render and Update walk depth-first, each element before its
 * children. OnMouseEvent hit-tests each level from the last-added element backwards, offering the
 * event to children before their parent. Each level iterates a snapshot vector whose shared_ptrs
 * keep elements alive, and StillListed is rechecked before and after each call. Every walk is
 * skipped while Waiting reports that the docked star-base interface is downloading or verifying.
 */
#include "Client/userinterface/u_guimanager.h"

#include <algorithm>
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_statebase.h"
#include "Client/userinterface/u_starbaseinterface.h"

namespace USERINTERFACE {

namespace {

typedef cGuiManager::ptr ptr;

// The copy holds its own reference to each element. An element that a handler removes from the
// list stays alive until this level's walk ends.
std::vector<ptr> Snapshot(const std::list<ptr>& list)
{
    return std::vector<ptr>(list.begin(), list.end());
}

// A handler earlier in the walk may have taken the element out of its list.
bool StillListed(const std::list<ptr>& list, const cGuiElement* element)
{
    return std::any_of(list.begin(), list.end(), [&](const ptr& entry) { return entry.get() == element; });
}

// The star-base interface keeps the two waiting flags.
bool DockedStateWaits()
{
    // With no docked state, or no star-base interface in it, there is nothing to wait for.
    PROCESSING::cDockingState* docked = PROCESSING::DockedState();
    if (!docked || !docked->starbase_)
        return false;
    return docked->starbase_->downloading || docked->starbase_->verifying;
}

} // namespace

cGuiManager::cGuiManager() : starbasewaiting_(DockedStateWaits)
{
}

cGuiManager::~cGuiManager()
{
}

bool cGuiManager::RemoveElement(const ptr& element)
{
    if (!element)
        return false;
    auto it = std::find_if(elements.begin(), elements.end(),
                           [&](const ptr& entry) { return entry.get() == element.get(); });
    if (it == elements.end())
        return false;
    elements.erase(it);
    return true;
}

void cGuiManager::Clear()
{
    // Swapped out first: an element's destructor may reach back into the
    // manager, which must then already look empty.
    std::list<ptr> old;
    old.swap(elements);
}

bool cGuiManager::Waiting() const
{
    const PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || res->statekind_ != PROCESSING::cStateBase::KIND_DOCKED)
        return false;
    // An empty std::function counts as not waiting.
    return starbasewaiting_ && starbasewaiting_();
}

void cGuiManager::Render()
{
    RenderList(elements);
}

void cGuiManager::Update(float dt)
{
    UpdateList(elements, dt);
}

void cGuiManager::RenderList(const std::list<ptr>& list)
{
    // This is checked on entry to every level. Once waiting begins mid-walk, no further child list
    // is drawn, but the loop over the current level runs on.
    if (Waiting())
        return;
    for (const ptr& element : Snapshot(list)) {
        if (!element || !StillListed(list, element.get()) || element->hidden)
            continue;
        element->Render();
        if (!element->children.empty() && StillListed(list, element.get()))
            RenderList(element->children);
    }
}

void cGuiManager::UpdateList(const std::list<ptr>& list, float dt)
{
    if (Waiting())
        return;
    for (const ptr& element : Snapshot(list)) {
        if (!element || !StillListed(list, element.get()) || element->inactive)
            continue;
        element->Update(dt);
        if (!element->children.empty() && StillListed(list, element.get()))
            UpdateList(element->children, dt);
    }
}

bool cGuiManager::OnMouseEvent(BYTE code, float x, float y, float x2, float y2)
{
    if (Waiting())
        return false;
    return HitTest(elements, code, MATH::cVector2(x, y), MATH::cVector2(x2, y2));
}

bool cGuiManager::HitTest(const std::list<ptr>& list, BYTE code, MATH::cVector2 point, MATH::cVector2 second)
{
    if (Waiting())
        return false;
    const std::vector<ptr> snapshot = Snapshot(list);
    // The walk runs in reverse order, so the last element added is treated as on top and is
    // offered the event first.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const ptr& element = *it;
        if (!element || !StillListed(list, element.get()) || element->hidden)
            continue;
        if (!element->Contains(point.x, point.y))
            continue;
        // A hit element's children get the event first. When none takes it, the element itself
        // gets it, and if it declines, the walk goes on to the elements beneath.
        if (!element->children.empty() && HitTest(element->children, code, point, second))
            return true;
        // A child's handler may have taken its parent away.
        if (!StillListed(list, element.get()))
            continue;
        if (Deliver(*element, code, point, second))
            return true;
    }
    return false;
}

bool cGuiManager::Deliver(cGuiElement& element, BYTE code, MATH::cVector2 point, MATH::cVector2 second)
{
    // For the wheel, second.x carries the wheel counts; the mouse input passes them as x2.
    if (code == MOUSE_WHEEL)
        return element.OnMouseWheel(point, second.x);
    // Example: code 12 gives button 1 (right) and event 2, a release. Code 30 would be button 3
    // but is handled above. Codes 31 and up give button 3 or more and are refused.
    const BYTE button = code / 10;
    const BYTE event = code % 10;
    if (button > 2)
        return false;
    switch (event) {
    case MOUSE_DOWN:
        return element.OnMouseDown(button, point);
    case MOUSE_DRAG:
        return element.OnMouseDrag(button, point, second);
    case MOUSE_UP:
        return element.OnMouseUp(button, point, second);
    case MOUSE_DOUBLECLICK:
        if (button == 2)
            return false;
        return element.OnMouseDoubleClick(button, point);
    default:
        return false;
    }
}

} // namespace USERINTERFACE
