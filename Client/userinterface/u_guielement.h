#pragma once
// Every gauge, menu and widget: a rectangle in overlay units (x 0..1 left to
// right, y 0..0.75 top to bottom), a tree of children it shares, the action
// it reports to, and the handlers the GUI manager calls. The mouse handlers
// answer whether they took the event; the defaults take it, so an element
// that overrides nothing absorbs every event that hits it.
#include <list>
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_keybindable.h"
#include "Shared/math/m_vector2.h"
#include "platform/win32/w32_types.h"

namespace USERINTERFACE {

class cBaseAction;

class cGuiElement : public cKeyBindable
{
public:
    typedef boost::shared_ptr<cGuiElement> ptr;

    // Menus that size themselves later pass the same point twice.
    cGuiElement(cBaseAction* parent, DWORD id, MATH::cVector2 topLeft, MATH::cVector2 bottomRight);
    cGuiElement(const cGuiElement&) = delete;
    cGuiElement& operator=(const cGuiElement&) = delete;

    bool OnKey(DWORD action, DWORD state) override;
    // Releases the child list; children live on only where somebody else
    // holds them.
    virtual ~cGuiElement();
    virtual void Render() = 0;
    virtual void Update(float dt) = 0;
    // Buttons are the mouse's 0 left, 1 right, 2 middle.
    virtual bool OnMouseDown(BYTE button, MATH::cVector2 position);
    virtual bool OnMouseDrag(BYTE button, MATH::cVector2 pressed, MATH::cVector2 current);
    virtual bool OnMouseUp(BYTE button, MATH::cVector2 pressed, MATH::cVector2 released);
    virtual bool OnMouseDoubleClick(BYTE button, MATH::cVector2 position);
    // delta: the frame's wheel counts.
    virtual bool OnMouseWheel(MATH::cVector2 position, float delta);
    virtual void OnTransactionResult(int result);

    void AddChild(const ptr& child) { children.push_back(child); }
    // Removes the first entry holding this very object; false when none does.
    bool RemoveChild(const ptr& child);
    // Edges included.
    bool Contains(float x, float y) const;

    MATH::cVector2 topLeft;
    MATH::cVector2 bottomRight;
    cBaseAction* parent;           // not owned, not counted, may be null
    std::list<ptr> children;       // in the order they were added
    DWORD id;                      // what the element passes to parent->Execute
    BYTE inactive;                 // 1: this subtree is not updated
    BYTE hidden;                   // 1: this subtree is neither drawn nor hit
};

} // namespace USERINTERFACE
