#pragma once
// A signed whole number shown as a row of digit cells, each with an arrow
// above (+ its power of ten) and below (- its power of ten). Owners read
// `value` and may set `minimum` / `maximum`; the value is clamped only by a
// click. Every click notifies the parent with id + 0.
#include <vector>
#include <boost/scoped_ptr.hpp>
#include "Client/userinterface/u_guielement.h"
#include "Client/userinterface/u_numberselectelement.h"

namespace GRAPHICS { class cTextObject; }

namespace USERINTERFACE {

class cNumberSelectMenu : public cGuiElement
{
public:
    cNumberSelectMenu(cBaseAction* parent, float x, float y, DWORD digits, DWORD id);
    ~cNumberSelectMenu() override;

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    bool OnMouseDown(BYTE button, MATH::cVector2 position) override;

    int value;
    int maximum;
    int minimum;
    BYTE dirty;
    std::vector<cNumberSelectElement*> cells;   // left to right; owned
    boost::scoped_ptr<GRAPHICS::cTextObject> text;

private:
    void BuildDigits();
};

} // namespace USERINTERFACE
