#pragma once
// Six bars with percentages, bottom left of the screen in space: the user
// ship's fuel, plasma, thrust, weapon and shield stores and its hull.
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_guielement.h"
#include "platform/win32/w32_types.h"

namespace GRAPHICS {
class cStandardVBObject;
class cTextObject;
}

namespace USERINTERFACE {
namespace GAUGES {

class cPowerGauge : public cGuiElement
{
public:
    static const DWORD kRows = 6;
    static constexpr float kX1 = 0.15f;
    static constexpr float kY1 = 0.6f;
    static constexpr float kRowStep = 0.0225f;
    static constexpr float kBarLeft = 0.025f;
    static constexpr float kBarWidth = 0.125f;
    static constexpr float kBarHeight = 0.02125f;
    static constexpr float kValueX = 0.1f;

    // Registers itself with the GUI manager, which owns it.
    cPowerGauge();
    ~cPowerGauge() override;
    cPowerGauge(const cPowerGauge&) = delete;
    cPowerGauge& operator=(const cPowerGauge&) = delete;

    void Render() override;
    // Reads the user ship of the current space state.
    void Update(float dt) override;

    // One row's bar and value from its store: f = level / capacity, 0 when
    // there is no capacity.
    void SetRow(DWORD row, float level, float capacity);
    static float Fraction(float level, float capacity);
    // Green 150 when full to red 255 when empty; f is clamped to [0, 1]
    // first.
    static DWORD BarColour(float f);

    const boost::shared_ptr<GRAPHICS::cStandardVBObject>& Bars() const { return bars_; }
    const GRAPHICS::cTextObject* Labels() const { return labels_; }
    const GRAPHICS::cTextObject* Values() const { return values_; }

private:
    boost::shared_ptr<GRAPHICS::cStandardVBObject> bars_;
    GRAPHICS::cTextObject* labels_;
    GRAPHICS::cTextObject* values_;
};

} // namespace GAUGES
} // namespace USERINTERFACE
