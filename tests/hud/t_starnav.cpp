#include <cctype>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include "Client/graphics/g_standardvbobject.h"
#include "Client/objects/o_planet.h"
#include "Client/userinterface/Gauges/ug_planetdisplaygauge.h"
#include "Client/userinterface/Gauges/ug_stardisplaygauge.h"
#include "Client/userinterface/Gauges/ug_starnavgauge.h"
#include "Client/userinterface/Gauges/ug_starsystemdisplaygauge.h"
#include "t_hudfixture.h"

using namespace USERINTERFACE::GAUGES;

namespace {

// Planets without textures: there is no device here.
class cStandIn : public OBJECTS::cPlanet
{
public:
    cStandIn(DWORD id, DWORD kind, DWORD seed, float size)
    {
        id_ = id;
        kind_ = kind;
        seed_ = seed;
        size_ = size;
    }
};

struct NavFixture : HudFixture
{
    NavFixture()
    {
        cStarSystemDisplayGauge::planetfactory_ = [](DWORD id, DWORD kind, DWORD seed, DWORD, DWORD, float size,
                                                     DWORD) {
            return boost::shared_ptr<OBJECTS::cPlanet>(new cStandIn(id, kind, seed, size));
        };
    }
    ~NavFixture() override { cStarSystemDisplayGauge::planetfactory_ = nullptr; }
    cStarNavGauge& Nav() { return *Space()->starnav_; }
    cStarDisplayGauge& Map() { return *Nav().StarMap(); }
    void Traces(DWORD system, LONG kind, DWORD planet)
    {
        Universe()->traces_ = {{0, system, {}}, {kind, planet, {}}};
    }
};

} // namespace

TEST(StarMap, HashPlacesTheSameStarsEverywhere)
{
    cStarDisplayGauge::sStarHash hash(0);
    EXPECT_NEAR(hash.Draw(), 1376312589.0 / 4294967296.0, 1e-7);
    const MATH::cVector3 star0 = cStarDisplayGauge::StarPosition(0);
    EXPECT_NEAR(std::atan2(star0.x, star0.y), 2.013f, 1e-3f);
    for (DWORD i = 0; i < cStarDisplayGauge::kStars; ++i) {
        const MATH::cVector3 s = cStarDisplayGauge::StarPosition(i);
        EXPECT_LT(s.LengthSquared(), 1.0f / 9.0f);
    }
}

TEST_F(NavFixture, NTogglesThePanelAndTheCursor)
{
    EXPECT_TRUE(Nav().hidden);
    Key(49, 0);
    EXPECT_FALSE(Nav().hidden);
    EXPECT_TRUE(resource.pointer_->Shown());
    Key(49, 2);
    EXPECT_FALSE(Nav().hidden);
    Key(49, 0);
    EXPECT_TRUE(Nav().hidden);
    EXPECT_FALSE(resource.pointer_->Shown());
}

TEST_F(NavFixture, ZoomGrowsByItsRateAndStaysWithinItsLimits)
{
    Map().hidden = 0;
    Key(210, 0);   // Insert
    Map().Update(0.1f);
    EXPECT_FLOAT_EQ(Map().zoom_, 1.1f);
    for (int i = 0; i < 100; ++i)
        Map().Update(0.1f);
    EXPECT_EQ(Map().zoom_, 100.0f);
    Key(210, 2);
    Key(211, 0);   // Delete
    for (int i = 0; i < 200; ++i)
        Map().Update(0.1f);
    EXPECT_EQ(Map().zoom_, 1.0f);
    Map().OnMouseWheel(MATH::cVector2(), NAN);
    EXPECT_EQ(Map().zoom_, 1.0f);
    Map().OnMouseWheel(MATH::cVector2(), 1e9f);
    EXPECT_EQ(Map().zoom_, 100.0f);
}

TEST_F(NavFixture, LeftClickSelectsTheNearestOfAllStarsEvenOffTheMap)
{
    Map().hidden = 0;
    Map().pan_ = MATH::cVector3(5, 0, 0);   // every star far off to the right
    Map().Update(0.01f);
    EXPECT_EQ(Map().visiblestars_, 0u);
    DWORD nearest = 0;
    float best = 1e30f;
    for (DWORD i = 0; i < cStarDisplayGauge::kStars; ++i) {
        const MATH::cVector3 s = Map().ScreenPosition(cStarDisplayGauge::StarPosition(i));
        const float d = MATH::DistanceSquared2D(MATH::cVector2(s.x, s.y), MATH::cVector2(0.5f, 0.375f));
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    Map().OnMouseDown(0, MATH::cVector2(0.5f, 0.375f));
    EXPECT_TRUE(Map().hasselection_);
    EXPECT_EQ(Map().selectedstar_, nearest);
    // Too far from every star (squared 1000 or more): no selection.
    Map().pan_ = MATH::cVector3(100, 0, 0);
    Map().OnMouseDown(0, MATH::cVector2(0.5f, 0.375f));
    EXPECT_FALSE(Map().hasselection_);
    // The right button drags the map by the pointer's way over the zoom.
    Map().pan_ = MATH::cVector3();
    Map().zoom_ = 2.0f;
    Map().OnMouseDown(1, MATH::cVector2(0.2f, 0.2f));
    Map().OnMouseDrag(1, MATH::cVector2(0.2f, 0.2f), MATH::cVector2(0.4f, 0.3f));
    EXPECT_NEAR(Map().pan_.x, 0.1f, 1e-6f);
    EXPECT_NEAR(Map().pan_.y, 0.05f, 1e-6f);
}

TEST(StarSystem, LayoutIsTheSameForTheSameSystemAndEndsPastOrbitTwo)
{
    for (DWORD system : {0u, 1u, 7u, 99u, 123456u}) {
        SCOPED_TRACE(system);
        const auto a = cStarSystemDisplayGauge::Layout(system);
        const auto b = cStarSystemDisplayGauge::Layout(system);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_GE(a.size(), 1u);
        ASSERT_LE(a.size(), 7u);
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].kind, b[i].kind);
            EXPECT_EQ(a[i].seed, b[i].seed);
            EXPECT_EQ(a[i].orbit, b[i].orbit);
            EXPECT_EQ(a[i].angle, b[i].angle);
            EXPECT_LE(a[i].kind, 1u);
            EXPECT_GE(a[i].size, 0.02f);
            EXPECT_LE(a[i].size, 0.07f);
            if (i + 1 < a.size()) {
                EXPECT_LE(a[i].orbit, 2.0f);   // only the last one passes 2
            }
        }
        EXPECT_GE(a[0].orbit, a[0].size + 0.25f - 1e-6f);
        EXPECT_LE(a[0].orbit, a[0].size + 0.35f + 1e-6f);
        if (a.size() < 7) {
            EXPECT_GT(a.back().orbit, 2.0f);
        }
    }
}

TEST_F(NavFixture, InitOpensThePlanetOnceAndReportsAMissingPlanet)
{
    const char* logname = "t_hud_nav.log";
    std::remove(logname);
    resource.log_.reset(new PROCESSING::cLog(logname));
    Traces(12, 3, 50);   // planet 50: past the end of every system's list
    Nav().Init();
    EXPECT_TRUE(Nav().Initialised());
    ASSERT_TRUE(Nav().SystemView());
    EXPECT_EQ(Map().selectedstar_, 12u);
    EXPECT_EQ(Nav().PlanetView(), nullptr);
    EXPECT_FALSE(Nav().SystemView()->hidden);
    Nav().Init();   // still no such planet: the panel shows the view it has
    EXPECT_FALSE(Nav().SystemView()->hidden);
    EXPECT_TRUE(Map().hidden);
    resource.log_.reset();
    std::ifstream in(logname);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Planet not found for nav guage init"), std::string::npos);
}

// A later location only shows again what the first one made: the planet
// view the player has open, else the system view the panel already has. It
// makes no view, sends no request and logs nothing, wherever it says the
// player is; a click in the shown panel still reaches a view.
struct sLaterLocation
{
    const char* what;
    DWORD planetbefore;   // 50: no such planet
    bool closebefore;
    DWORD system, planet;
    bool planetview;
};

void PrintTo(const sLaterLocation& c, std::ostream* os)
{
    *os << c.what;
}

// The case's name: its letters and digits.
std::string CaseName(const sLaterLocation& c)
{
    std::string name;
    for (const char* p = c.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return name;
}

struct LaterLocation : NavFixture, ::testing::WithParamInterface<sLaterLocation>
{
};

TEST_P(LaterLocation, ShowsAgainWhatTheFirstMade)
{
    const sLaterLocation& c = GetParam();
    // A log of its own: the cases may run side by side.
    const std::string logname = "t_hud_nav_later_" + CaseName(c) + ".log";
    std::remove(logname.c_str());
    resource.log_.reset(new PROCESSING::cLog(logname.c_str()));
    USERINTERFACE::cGuiManager& gui = *resource.guimanager_;
    auto rightRelease = [&] {
        return gui.OnMouseEvent(USERINTERFACE::cGuiManager::MOUSE_RIGHT + USERINTERFACE::cGuiManager::MOUSE_UP, 0.5f,
                                0.375f, 0.5f, 0.375f);
    };
    Nav().OnKey(cStarNavGauge::ACTION_TOGGLE, USERINTERFACE::cKeyControl::STATE_PRESSED);
    Traces(5, 3, c.planetbefore);
    Nav().Init();
    if (c.closebefore)
        Nav().PlanetView()->OnMouseUp(1, MATH::cVector2(), MATH::cVector2());
    const cPlanetDisplayGauge* planetBefore = Nav().PlanetView().get();
    const cStarSystemDisplayGauge* systemBefore = Nav().SystemView().get();
    TakePackets();

    Traces(c.system, 3, c.planet);
    Nav().Init();
    EXPECT_EQ(TakePackets(), "");
    EXPECT_EQ(Nav().SystemView().get(), systemBefore);
    EXPECT_EQ(Nav().PlanetView().get(), planetBefore);
    EXPECT_EQ(Map().selectedstar_, 5u);
    EXPECT_TRUE(Map().hidden);
    ASSERT_EQ(Nav().PlanetView() != nullptr, c.planetview);
    if (c.planetview) {
        EXPECT_FALSE(Nav().PlanetView()->hidden);
        EXPECT_TRUE(Nav().SystemView()->hidden);
        // The planet view takes the right release: back to the system.
        EXPECT_TRUE(rightRelease());
        EXPECT_EQ(Nav().PlanetView(), nullptr);
    }
    EXPECT_FALSE(Nav().SystemView()->hidden);
    // The system view takes it: on to the star map.
    EXPECT_TRUE(rightRelease());
    EXPECT_FALSE(Map().hidden);

    resource.log_.reset();
    std::ifstream in(logname);
    int notFound = 0;
    for (std::string line; std::getline(in, line);)
        notFound += line.find("Planet not found for nav guage init") != std::string::npos;
    EXPECT_EQ(notFound, c.planetbefore == 50 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    NavPanel, LaterLocation,
    ::testing::Values(sLaterLocation{"planet view open", 0, false, 6, 0, true},
                      sLaterLocation{"planet view closed", 0, true, 6, 0, false},
                      sLaterLocation{"planet not found, then found", 50, false, 6, 0, false},
                      sLaterLocation{"planet view closed, no planet now", 0, true, 6, 50, false},
                      sLaterLocation{"planet not found twice", 50, false, 12, 50, false}),
    [](const ::testing::TestParamInfo<sLaterLocation>& info) { return CaseName(info.param); });

TEST_F(NavFixture, InitWithoutBothTracesMakesNothing)
{
    Universe()->traces_ = {{0, 3, {}}};
    Nav().Init();
    EXPECT_FALSE(Nav().Initialised());
    EXPECT_EQ(Nav().SystemView(), nullptr);
}

// The player's planet becomes the system view's choice, but its marker is
// drawn only by a click or, as the current planet, by the view's update.
TEST_F(NavFixture, InitChoosesThePlanetWithoutMovingTheSelectionMarker)
{
    Traces(5, 2, 0);   // entry 1 is no planet
    Nav().Init();
    cStarSystemDisplayGauge& system = *Nav().SystemView();
    EXPECT_TRUE(system.hasselection_);
    EXPECT_EQ(system.selectedplanet_, 0u);
    system.Update(0.01f);
    EXPECT_FALSE(system.showcurrent_);
    ASSERT_TRUE(system.Markers());
    const auto* v = reinterpret_cast<const GRAPHICS::cVertex_DT*>(system.Markers()->vertices_.data());
    for (int i = 6; i < 12; ++i) {   // quad 1 as the view made it: empty, green
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].x, 0.0f);
        EXPECT_EQ(v[i].y, 0.0f);
        EXPECT_EQ(v[i].color, 0xFF00FF00u);
    }
}

TEST_F(NavFixture, ViewsHandOverAndTheCurrentPlanetIsMarked)
{
    Traces(5, 3, 0);
    Nav().Init();
    ASSERT_TRUE(Nav().PlanetView());
    EXPECT_FALSE(Nav().PlanetView()->hidden);
    EXPECT_TRUE(Nav().SystemView()->hidden);
    EXPECT_TRUE(Map().hidden);
    // The places request went out: system 5, planet 0.
    EXPECT_EQ(TakePackets(), "02 09 05 00 00 00 00 00 00 00");

    cStarSystemDisplayGauge& system = *Nav().SystemView();
    system.Update(0.01f);
    EXPECT_TRUE(system.showcurrent_);
    Universe()->traces_[1].kind = 2;   // not a planet
    system.Update(0.01f);
    EXPECT_FALSE(system.showcurrent_);
    Universe()->traces_[1].kind = 3;
    Map().selectedstar_ = 6;   // another system on the map
    system.Update(0.01f);
    EXPECT_FALSE(system.showcurrent_);

    // Right-button release in the planet view: back to the system.
    boost::weak_ptr<cPlanetDisplayGauge> planet = Nav().PlanetView();
    Nav().PlanetView()->OnMouseUp(1, MATH::cVector2(), MATH::cVector2());
    EXPECT_TRUE(planet.expired());
    EXPECT_FALSE(system.hidden);
    // A click far from every planet keeps the selection; a right release
    // goes to the star map.
    const DWORD selected = system.selectedplanet_;
    system.OnMouseDown(0, MATH::cVector2(0.0f, 0.0f));
    EXPECT_EQ(system.selectedplanet_, selected);
    system.OnMouseUp(1, MATH::cVector2(), MATH::cVector2());
    EXPECT_FALSE(Map().hidden);
    EXPECT_TRUE(system.hidden);

    // A click on planet 0 where it lies selects it; a double click opens it.
    const MATH::cVector3 p = system.layout_[0].Position();
    system.OnMouseDown(0, MATH::cVector2(p.x / 6.0f + 0.5f, p.z / 6.0f + 0.375f));
    EXPECT_TRUE(system.hasselection_);
    EXPECT_EQ(system.selectedplanet_, 0u);
    TakePackets();
    system.OnMouseDoubleClick(0, MATH::cVector2());
    ASSERT_TRUE(Nav().PlanetView());
    EXPECT_EQ(TakePackets(), "02 09 06 00 00 00 00 00 00 00");
}

TEST_F(NavFixture, PlaceIsSentOnlyOnceOneIsSelected)
{
    Traces(5, 3, 0);
    Nav().Init();
    cPlanetDisplayGauge& view = *Nav().PlanetView();
    TakePackets();
    view.OnMouseDoubleClick(0, MATH::cVector2());
    EXPECT_EQ(TakePackets(), "");
    view.entries_.push_back(cNavSectorData(0x44, MATH::cVector3(0.01f, 0, -0.02f)));
    // Shown at (0.1, -0.2) beside the planet: picked there.
    view.OnMouseDown(0, MATH::cVector2(0.1f / 6.0f + 0.5f, 0.2f / 6.0f + 0.375f));
    EXPECT_TRUE(view.entryselected_);
    view.OnMouseDoubleClick(1, MATH::cVector2());
    EXPECT_EQ(TakePackets(), "02 02 05 00 00 00 44 00 00 00");
}

TEST_F(NavFixture, CurrentSystemOffTheMapIsNotMarked)
{
    Map().hidden = 0;
    Traces(7, 3, 0);
    Map().Update(0.01f);
    const auto* v = reinterpret_cast<const GRAPHICS::cVertex_D*>(Map().Quads()->vertices_.data());
    EXPECT_NE(v[11].x, 0.0f);   // star 7 is marked
    EXPECT_EQ(v[11].color, 0xFF0000FFu);
    for (DWORD system : {100u, 0xFFFFFFFFu}) {   // no such star
        Traces(system, 3, 0);
        Map().Update(0.01f);
        for (int i = 9; i < 12; ++i)
            EXPECT_EQ(v[i].x + v[i].y, 0.0f);
    }
    // A selected star off the map (from a system id the server sent) is
    // not marked either.
    Map().hasselection_ = 1;
    Map().selectedstar_ = 100;
    Map().Update(0.01f);
    for (int i = 6; i < 9; ++i)
        EXPECT_EQ(v[i].x + v[i].y, 0.0f);
}
