#pragma once
// Owns the top-level GUI elements, draws and updates their trees once per
// frame (render and math process, priority 12 in every state) and routes the
// pointer's mouse events to the element under the point.
//
// Walks are safe against handlers that change the tree: each level walks a
// copy of its list, an entry removed meanwhile is not visited any more,
// one added meanwhile is first visited by the next walk, and every element
// is kept alive while it is being called.
#include <functional>
#include <list>
#include <vector>
#include <boost/shared_ptr.hpp>
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"
#include "Client/userinterface/u_guielement.h"
#include "Shared/math/m_vector2.h"
#include "platform/win32/w32_types.h"

namespace USERINTERFACE {

class cGuiManager : public PROCESSING::cRenderProcess, public PROCESSING::cMathProcess
{
public:
    typedef cGuiElement::ptr ptr;

    // Scheduler priority, as render and as math process.
    static const DWORD kPriority = 12;

    // Mouse event codes: tens pick the button (0 left, 1 right, 2 middle),
    // units the event. The middle button has no double click.
    enum : BYTE {
        MOUSE_DOWN = 0,
        MOUSE_DRAG = 1,
        MOUSE_UP = 2,
        MOUSE_DOUBLECLICK = 3,
        MOUSE_RIGHT = 10,
        MOUSE_MIDDLE = 20,
        MOUSE_WHEEL = 30,
    };

    cGuiManager();
    ~cGuiManager() override;
    cGuiManager(const cGuiManager&) = delete;
    cGuiManager& operator=(const cGuiManager&) = delete;

    void AddElement(const ptr& element) { elements.push_back(element); }
    // Removes the first entry holding this very object; false when none does.
    bool RemoveElement(const ptr& element);
    // Every top-level element loses the manager's reference (state change).
    void Clear();

    void Render() override;
    void Update(float dt) override;
    // (x, y) selects the element: the cursor, or for drags and releases the
    // point where the button went down. (x2, y2): the cursor for drags and
    // releases, the wheel counts in x2 for the wheel. True when some element
    // took the event; unknown codes are taken by nobody.
    bool OnMouseEvent(BYTE code, float x, float y, float x2, float y2);

    // While the star-base interface waits for the server (downloading its
    // information or verifying a transaction) the elements are neither drawn
    // nor updated nor clicked.
    bool Waiting() const;
    // How the manager asks the star-base interface whether it waits; only
    // consulted while docked. The default asks the current docked state.
    std::function<bool()> starbasewaiting_;

    std::list<ptr> elements;

private:
    void RenderList(const std::list<ptr>& list);
    void UpdateList(const std::list<ptr>& list, float dt);
    bool HitTest(const std::list<ptr>& list, BYTE code, MATH::cVector2 point, MATH::cVector2 second);
    static bool Deliver(cGuiElement& element, BYTE code, MATH::cVector2 point, MATH::cVector2 second);
};

} // namespace USERINTERFACE
