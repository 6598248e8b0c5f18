/*
 * Keeps a level and a pending change and draws them as three quads over the element's rectangle: a
 * background, a green fill up to the level, and a blue span from level to level + change. Held
 * keys set a direction that Update adds into change each frame, and a click sets change directly.
 * Both mark the bars as stale, and Render rebuilds them before it draws.
 */
#include "Client/userinterface/u_scrollmenu.h"

#include <algorithm>
#include <cmath>
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/userinterface/u_menudraw.h"
#include "Client/userinterface/u_menukeys.h"

namespace USERINTERFACE {

namespace {

const DWORD kRed = 0xFFFF0000;

// Each bar starts as a red quad over the whole rectangle at depth z. BuildBars later resizes and
// recolours the fill and change bars, while the background keeps this one.
boost::shared_ptr<GRAPHICS::cStandardVBObject> Bar(MATH::cVector2 a, MATH::cVector2 b, float z)
{
    boost::shared_ptr<GRAPHICS::cStandardVBObject> bar = MakeMenuObject(false, GRAPHICS::VERTEX_D, 6);
    if (bar) {
        bar->alpha_ = 0;
        bar->SetColoredQuad(0, a.x, a.y, b.x, b.y, kRed, z);
    }
    return bar;
}

} // namespace

cScrollMenu::cScrollMenu(cBaseAction* p, DWORD i, MATH::cVector2 a, MATH::cVector2 b)
    : cGuiElement(p, i, a, b), direction(0), level(0.0f), change(0.0f), barsBuilt(0)
{
    fillBar = Bar(a, b, 0.4f);
    changeBar = Bar(a, b, 0.35f);
    background = Bar(a, b, 0.45f);
}

cScrollMenu::~cScrollMenu()
{
}

bool cScrollMenu::OnKey(DWORD action, DWORD state)
{
    // Down gives -1 and Up +1. A release stops movement only when it matches the held direction,
    // so pressing Up, then Down, then releasing Up keeps moving down.
    int wanted = action == MENUKEY_DOWN ? -1 : action == MENUKEY_UP ? 1 : 0;
    if (wanted == 0)
        return false;
    if (state == MENUKEY_PRESSED)
        direction = wanted;
    else if (state == MENUKEY_RELEASED && direction == wanted)
        direction = 0;
    return false;
}

void cScrollMenu::Update(float dt)
{
    if (direction != 0)
        barsBuilt = 0;
    // Example: with Up held and dt 0.1, change grows by 0.5 x 0.1 = 0.05.
    change += float(direction) * kSpeed * dt;
    // A level set outside 0..1 or a non-finite value from the owner would
    // otherwise stay out of range for good.
    if (!std::isfinite(level))
        level = 0.0f;
    if (!std::isfinite(change))
        change = 0.0f;
    // Example: level 0.8 and change 0.3 give change 0.2, so level + change ends at exactly 1.
    if (level + change > 1.0f)
        change = 1.0f - level;
    if (level + change < 0.0f)
        change = -level;
}

bool cScrollMenu::OnMouseDown(BYTE, MATH::cVector2 position)
{
    float h = topLeft.y - bottomRight.y;
    // The click's height becomes a fraction, 0 at bottomRight.y and 1 at topLeft.y, and change is
    // that fraction minus level. Example: level 0.25 and a click halfway give change 0.25. A bar
    // of zero height ignores the click.
    if (h != 0.0f)
        change = (position.y - bottomRight.y) / h - level;
    barsBuilt = 0;
    return true;
}

void cScrollMenu::BuildBars()
{
    float h = bottomRight.y - topLeft.y;
    float top = bottomRight.y - h * level;
    float end = top - h * change;
    if (fillBar)
        fillBar->SetColoredQuad(0, topLeft.x, top, bottomRight.x, bottomRight.y, 0xFF00FF00, 0.4f);
    if (changeBar)
        changeBar->SetColoredQuad(0, topLeft.x, std::min(top, end), bottomRight.x, std::max(top, end), 0xFF0000FF,
                                  0.35f);
    barsBuilt = 1;
}

void cScrollMenu::Render()
{
    if (!barsBuilt)
        BuildBars();
    DrawMenuObject(background.get(), true, 0, 2);
    DrawMenuObject(fillBar.get(), true, 0, 2);
    DrawMenuObject(changeBar.get(), true, 0, 2);
}

} // namespace USERINTERFACE
