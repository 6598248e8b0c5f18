#include "Client/userinterface/u_numberselectmenu.h"

#include <algorithm>
#include <cstdlib>
#include "Client/graphics/g_textobject.h"
#include "Client/userinterface/u_baseaction.h"

namespace USERINTERFACE {

namespace {

const float kCell = cNumberSelectElement::kSize;
// The columns a click is looked up in start 0.004 right of the cells:
// the rightmost at 0.02 x cells - 0.016.
const float kColumnOffset = 0.016f;

} // namespace

cNumberSelectMenu::cNumberSelectMenu(cBaseAction* p, float x, float y, DWORD digits, DWORD i)
    : cGuiElement(p, i, MATH::cVector2(x, y), MATH::cVector2(x + kCell * float(digits), y + 0.062f)),
      value(0),
      maximum(999),
      minimum(-999),
      dirty(1),
      text(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC))
{
    for (DWORD d = 0; d < digits; ++d)
        cells.push_back(new cNumberSelectElement(x + kCell * float(d), y));
}

cNumberSelectMenu::~cNumberSelectMenu()
{
    for (cNumberSelectElement* cell : cells)
        delete cell;
}

bool cNumberSelectMenu::OnKey(DWORD, DWORD)
{
    return false;
}

void cNumberSelectMenu::BuildDigits()
{
    DWORD colour = value > 0 ? 0xFF00FF00 : value < 0 ? 0xFFFF0000 : 0xFFFFFFFF;
    int v = value;
    float x = topLeft.x - 0.015f + kCell * float(cells.size());
    for (DWORD i = 0; i < cells.size(); ++i) {
        text->SetText(i, x, topLeft.y + kCell, 0.5f, std::to_string(std::abs(v % 10)), colour);
        v /= 10;
        x -= kCell;
    }
}

void cNumberSelectMenu::Update(float)
{
    if (!dirty)
        return;
    BuildDigits();
    dirty = 0;
}

void cNumberSelectMenu::Render()
{
    for (cNumberSelectElement* cell : cells)
        cell->Render();
    text->Render();
}

bool cNumberSelectMenu::OnMouseDown(BYTE, MATH::cVector2 position)
{
    float px = position.x - topLeft.x;
    float py = position.y - topLeft.y;
    // Wide enough for the widest step a 32-bit value takes; the value is
    // summed in 64 bits so that a step never wraps before the clamp.
    long long step = 1;
    long long v = value;
    for (DWORD k = 0; k < cells.size(); ++k) {
        float left = kCell * float(cells.size()) - kColumnOffset - kCell * float(k);
        if (px >= left && px < left + kCell) {
            if (py > 0.0f && py < kCell)
                v += step;
            else if (py > cNumberSelectElement::kDownArrowTop && py < cNumberSelectElement::kDownArrowTop + kCell)
                v -= step;
            break;
        }
        if (step < 1000000000000LL)
            step *= 10;
    }
    // Limits set the wrong way round keep the value at the minimum.
    v = std::max<long long>(std::min<long long>(v, maximum), minimum);
    value = int(v);
    dirty = 1;
    if (parent)
        parent->Execute(id);
    return true;
}

} // namespace USERINTERFACE
