/*
 * Draws six bars with labels and percentages in a column. The rows below ENERGY_KINDS take the
 * user ship's level and capacity of each energy kind; row 5 takes the hull. Every frame, Update
 * passes each row's values to SetRow. SetRow turns them into a fraction, resizes that row's quad,
 * colours it from red to green and writes the number. Render draws the bars, then the labels, then
 * the numbers.
 */
#include "Client/userinterface/Gauges/ug_powergauge.h"

#include <algorithm>
#include <cmath>

#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_textobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/userinterface/u_guimanager.h"

namespace USERINTERFACE {
namespace GAUGES {

namespace {

// Text element of each row's label; 3 is not used.
const DWORD kLabelElement[cPowerGauge::kRows] = {0, 1, 2, 4, 5, 6};
const char* const kLabelText[cPowerGauge::kRows] = {"Fuel", "Plasma", "Thrust", "Weapon", "Shield", "Hull"};

} // namespace

cPowerGauge::cPowerGauge()
    : cGuiElement(nullptr, 0, MATH::cVector2(kX1, kY1), MATH::cVector2(0.25f, 0.75f)),
      labels_(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC)),
      values_(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::DYNAMIC))
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->vertexbuffers_)
        bars_ = res->vertexbuffers_->AddObject(true, GRAPHICS::VERTEX_D, 6 * kRows);
    for (DWORD r = 0; r < kRows; ++r) {
        // Each bar starts as a zero-size black quad, so nothing shows until Update sets it.
        if (bars_)
            bars_->SetColoredQuad(6 * r, kX1, kY1, kX1, kY1, 0xFF000000, 0.4f);
        labels_->SetText(kLabelElement[r], kX1 + 0.031f, kY1 + kRowStep * float(r), 0.1f, kLabelText[r], 0xFFFFFFFF);
    }
    if (res && res->guimanager_)
        res->guimanager_->AddElement(ptr(this));
}

cPowerGauge::~cPowerGauge()
{
    // Both text objects are created in the constructor and deleted here.
    delete values_;
    delete labels_;
}

float cPowerGauge::Fraction(float level, float capacity)
{
    // A zero capacity reads as empty instead of dividing by zero; 50 of 200 gives 0.25.
    return capacity == 0.0f ? 0.0f : level / capacity;
}

DWORD cPowerGauge::BarColour(float f)
{
    // NaN (a broken value from the server) counts as empty.
    f = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
    // Full gives red 0 and green 150, empty gives red 255 and green 0, and half gives red 127 and
    // green 75.
    const DWORD green = DWORD(f * 150.0f) & 0xFF;
    const DWORD red = DWORD((1.0f - f) * 255.0f) & 0xFF;
    return 0xFF000000 | (red << 16) | (green << 8);
}

void cPowerGauge::SetRow(DWORD row, float level, float capacity)
{
    // Rows past 5 are ignored.
    if (row >= kRows)
        return;
    const float f = Fraction(level, capacity);
    const float y = kY1 + kRowStep * float(row);
    // The width follows f unclamped: an overfull store shows a longer bar.
    // A width that is no number at all draws nothing.
    const float width = std::isfinite(f) ? f * kBarWidth : 0.0f;
    if (bars_)
        bars_->SetColoredQuad(6 * row, kX1 + kBarLeft, y, kX1 + kBarLeft + width, y + kBarHeight, BarColour(f), 0.4f);
    // The number shows the unclamped percentage, so a fraction of 0.25 shows 25.
    values_->SetNumber(row, kX1 + kValueX, y, 0.1f, f * 100.0f, 4, false);
}

void cPowerGauge::Update(float /*dt*/)
{
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    const OBJECTS::cUserShip* ship = space ? space->usership_.get() : nullptr;
    // Outside space, or without a ship, the rows keep their last values.
    if (!ship)
        return;
    for (DWORD kind = 0; kind < OBJECTS::cUserShip::ENERGY_KINDS; ++kind)
        SetRow(kind, ship->levels_[kind], ship->capacities_[kind]);
    // The hull always takes the last row.
    SetRow(5, ship->hull_, ship->hullmax_);
}

void cPowerGauge::Render()
{
    if (bars_)
        bars_->Render(nullptr);
    labels_->Render();
    values_->Render();
}

} // namespace GAUGES
} // namespace USERINTERFACE
