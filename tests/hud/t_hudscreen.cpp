// The HUD drawn on a real device (offscreen driver): the targeting marks
// land where the target is, and every gauge and navigation view draws
// without a failed call.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_planet.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Client/userinterface/Gauges/ug_planetdisplaygauge.h"
#include "Client/userinterface/Gauges/ug_stardisplaygauge.h"
#include "Client/userinterface/Gauges/ug_starnavgauge.h"
#include "Client/userinterface/Gauges/ug_starsystemdisplaygauge.h"
#include "Client/userinterface/Gauges/ug_targeting.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Client/userinterface/u_mousejoystickin.h"
#include "t_hudscreenapp.h"

namespace {

// The offscreen frame is 320 × 240 pixels; overlay units are scaled by the width on both axes, so
// the vertical centre at row 120 is 0.375.
const UINT W = 320;
const UINT H = 240;

// A planet that carries only a size, so the star system view can build planets without any more
// data.
class cStandIn : public OBJECTS::cPlanet
{
public:
    explicit cStandIn(float size) { size_ = size; }
};

struct HudScreenFixture : ::testing::Test, HUDTEST::cHudScreen
{
    HudScreenFixture()
        : HUDTEST::cHudScreen("hud",
                              {"txt0.png", "txt0font.fnt", "hud1.png", "hud2.png", "hud4.png", "hud5.png",
                               "hud7.png", "hud8.png", "hud9.png"},
                              W, H)
    {
        USERINTERFACE::GAUGES::cStarSystemDisplayGauge::planetfactory_ =
            [](DWORD, DWORD, DWORD, DWORD, DWORD, float size, DWORD) {
                return boost::shared_ptr<OBJECTS::cPlanet>(new cStandIn(size));
            };
        EnterSpace();
    }
    ~HudScreenFixture() override { USERINTERFACE::GAUGES::cStarSystemDisplayGauge::planetfactory_ = nullptr; }

    // Pure green pixels (the ship wedge) inside a box in overlay units.
    static int Green(const std::vector<uint8_t>& pixels, float x0, float y0, float x1, float y1)
    {
        int n = 0;
        // Both bounds are scaled by W, for example y 0.37 to 0.39 covers rows 118 to 124. They are
        // clamped to the frame, so a box past the edge stays in range.
        for (int y = std::max(0, int(y0 * W)); y <= std::min(int(H) - 1, int(y1 * W)); ++y)
            for (int x = std::max(0, int(x0 * W)); x <= std::min(int(W) - 1, int(x1 * W)); ++x) {
                // Four bytes per pixel in rows of W pixels.
                const uint8_t* p = &pixels[(size_t(y) * W + size_t(x)) * 4];
                // Green means channel 1 above 200 with channels 0 and 2 below 60.
                n += p[1] > 200 && p[0] < 60 && p[2] < 60;
            }
        return n;
    }
};

} // namespace

TEST_F(HudScreenFixture, TargetWedgeAheadAtTheCentreBehindOnTheEdge)
{
    ASSERT_TRUE(ready);
    OBJECTS::cUserShip& ship = *Space().usership_;
    OBJECTS::cNetworkShip* target = new OBJECTS::cNetworkShip(5, 0);
    // Straight ahead along +z, so the wedge should land near the screen centre, at 0.5 and 0.375.
    target->movement_.world_.SetTranslation(ship.Position() + MATH::cVector3(0, 0, 200));
    Space().universe_->networkships_[5] = target;
    Space().targeting_->OnKey(USERINTERFACE::GAUGES::cTargeting::ACTION_TARGETSHIP, 0);
    ASSERT_TRUE(Space().targeting_->ShipTargeted());

    std::vector<uint8_t> pixels = Frame();
    EXPECT_GT(Green(pixels, 0.49f, 0.37f, 0.51f, 0.39f), 0);

    // Behind and above: nothing is drawn in the middle, and the mark moves to the top edge.
    target->movement_.world_.SetTranslation(ship.Position() + MATH::cVector3(0, 30, -200));
    pixels = Frame();
    EXPECT_EQ(Green(pixels, 0.3f, 0.2f, 0.7f, 0.55f), 0);
    EXPECT_GT(Green(pixels, 0.4f, 0.0f, 0.6f, 0.03f), 0);   // behind and up: the top edge
    // The device calls report failures through errortext_, so empty means every call of both
    // frames succeeded.
    EXPECT_TRUE(resource.errortext_.empty()) << resource.errortext_;
}

TEST_F(HudScreenFixture, EveryViewOfTheNavigationPanelDraws)
{
    ASSERT_TRUE(ready);
    USERINTERFACE::GAUGES::cStarNavGauge& nav = *Space().starnav_;
    nav.OnKey(USERINTERFACE::GAUGES::cStarNavGauge::ACTION_TOGGLE, 0);
    // The star map is shown and clicked at the screen centre, so the frame draws it in that state.
    nav.StarMap()->hidden = 0;
    nav.StarMap()->OnMouseDown(0, MATH::cVector2(0.5f, 0.375f));
    EXPECT_NO_THROW(Frame());
    // Traces between systems 0 and 3 give the system view something to draw before it is opened.
    Space().universe_->traces_ = {{0, 3, {}}, {3, 0, {}}};
    nav.OpenSystem(3);
    EXPECT_NO_THROW(Frame());
    nav.Init();
    ASSERT_TRUE(nav.PlanetView());
    // One sector entry so the planet view has something to draw.
    nav.PlanetView()->entries_.push_back(USERINTERFACE::GAUGES::cNavSectorData(1, MATH::cVector3(0.01f, 0, 0.01f)));
    EXPECT_NO_THROW(Frame());
    // The views hand the overlay projection back.
    resource.render_->SetOrthographic();
    const MATH::cMatrix expected = resource.render_->projection_;
    Frame();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(resource.render_->projection_.m[i], expected.m[i]);
}
