/*
 * Tests the targeting gauge in two ways: its static helpers are fed chosen matrices, positions and
 * gun specs and their numbers checked directly, while fixture tests press keys on the in-space
 * state and inspect the packets taken from the fixture, the user ship's target fields and the
 * readout vertices and texts. Ships are in range strictly under 2000, so 2000.5 and 2001 fall out;
 * a station at 999 is picked over one at 60000.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_textobject.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/userinterface/Gauges/ug_targeting.h"
#include "t_hudfixture.h"

using USERINTERFACE::GAUGES::cTargeting;

namespace {

// Key codes for targeting a ship, clearing it, targeting a station and clearing it, by their uses
// below.
const DWORD kT = 20, kY = 21, kG = 34, kH = 35;

struct TargetingFixture : HudFixture
{
    cTargeting& Gauge() { return *Space()->targeting_; }
    MATH::cVector3 Ahead(float distance) { return Ship()->Position() + MATH::cVector3(0, 0, distance); }
    // The text of one readout element; at() throws for an index that is not there, failing the
    // test.
    std::string Value(DWORD element) { return Gauge().Values()->Elements().at(element).text; }
};

} // namespace

TEST(TargetingPick, ClosestToTheNoseWithinRangeFirstOfEquals)
{
    MATH::cMatrix ship;   // at the origin, nose along +z
    struct Row
    {
        const char* what;
        std::vector<cTargeting::sCandidate> candidates;
        bool found;
        DWORD id;
    } rows[] = {
        {"same angle: the lower id", {{3, {10, 0, 100}}, {7, {20, 0, 200}}}, true, 3},
        {"nearer the nose wins over nearer", {{1, {50, 0, 50}}, {2, {1, 0, 1500}}}, true, 2},
        {"1999 straight behind", {{4, {0, 0, -1999}}}, true, 4},
        {"2001 dead ahead", {{5, {0, 0, 2001}}}, false, 0},
        {"nothing to pick", {}, false, 0},
    };
    // Equal angles go to the lower id; ship 2 nearly dead ahead at 1500 beats ship 1 nearer but 45
    // degrees off; range holds behind too, so 1999 behind is picked while 2001 ahead is not.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DWORD id = 0;
        // The id is compared only when a pick is expected.
        EXPECT_EQ(cTargeting::Pick(ship, row.candidates, cTargeting::kShipRangeSquared, &id), row.found);
        if (row.found) {
            EXPECT_EQ(id, row.id);
        }
    }
}

TEST(TargetingPick, NoseAngleIsInTheShipsOwnAxes)
{
    MATH::cMatrix ship;
    // A quarter turn about y sends the nose to +x, so a point 10 along +x from the ship is at
    // angle 0 and one 10 along -x at pi; the distance comes back as 100 for a point 10 away, the
    // square of the distance.
    ship.SetRotationY(3.14159265f / 2.0f);   // nose turned to +x
    ship.SetTranslation(MATH::cVector3(100, 0, 0));
    float distance = 0;
    EXPECT_NEAR(cTargeting::NoseAngle(ship, MATH::cVector3(110, 0, 0), &distance), 0.0f, 1e-3f);
    EXPECT_NEAR(distance, 100.0f, 1e-3f);
    EXPECT_NEAR(cTargeting::NoseAngle(ship, MATH::cVector3(90, 0, 0), &distance), 3.14159f, 1e-3f);
}

TEST_F(TargetingFixture, ShipKeysTargetTellTheServerAndLetGo)
{
    AddShip(9, Ahead(100));
    Key(kT, 0);
    // The request carries the target's id 09 after its three leading bytes; clearing sends the
    // same leading bytes with a zero flag and id.
    EXPECT_EQ(TakePackets(), "02 04 01 09 00 00 00");
    Key(kT, 2);   // releases do nothing
    EXPECT_EQ(TakePackets(), "");
    EXPECT_TRUE(Gauge().ShipTargeted());
    EXPECT_EQ(Gauge().TargetShipId(), 9u);
    // Besides the packet, the user ship's own target mode and id are set.
    EXPECT_EQ(Ship()->targetmode_, OBJECTS::cShip::TARGET_NETWORKSHIP);
    EXPECT_EQ(Ship()->targetid_, 9u);

    Key(kY, 0);
    EXPECT_EQ(TakePackets(), "02 04 00 00 00 00 00");
    EXPECT_FALSE(Gauge().ShipTargeted());
    EXPECT_EQ(Ship()->targetmode_, OBJECTS::cShip::TARGET_NONE);
    Key(kY, 0);   // also without a target
    EXPECT_EQ(TakePackets(), "02 04 00 00 00 00 00");

    // Nothing in range: nothing changes, nothing is sent.
    Universe()->networkships_[9]->movement_.world_.SetTranslation(Ahead(2001));
    // Ship 9 now sits 2001 ahead, out of range, so the key leaves the gauge cleared and sends
    // nothing.
    Key(kT, 0);
    EXPECT_EQ(TakePackets(), "");
    EXPECT_FALSE(Gauge().ShipTargeted());
}

TEST_F(TargetingFixture, StationKeysStayLocalAndDockingUsesTheTarget)
{
    AddStation(4, Ahead(999));
    AddStation(5, Ahead(60000));
    Key(kG, 0);
    EXPECT_TRUE(Gauge().StationTargeted());
    EXPECT_EQ(Gauge().TargetStationId(), 4u);
    EXPECT_EQ(TakePackets(), "");

    // "/dock" through the console: the station is close enough.
    for (char c : std::string("/dock\n"))
        resource.console_->Type(c);
    // The console's dock command puts the targeted station's id 04 in its packet.
    EXPECT_EQ(TakePackets(), "04 00 01 00 00 00 04 00 00 00");

    Key(kH, 0);
    EXPECT_FALSE(Gauge().StationTargeted());
    EXPECT_EQ(Gauge().TargetStationId(), 0u);
}

TEST_F(TargetingFixture, ShipTargetIsDroppedWhenItGoesOrMovesOutOfRange)
{
    OBJECTS::cNetworkShip* t = AddShip(2, Ahead(100));
    Key(kT, 0);
    TakePackets();
    // 2000.5 is just past the ship range, so the next Update drops the target.
    t->movement_.world_.SetTranslation(Ahead(2000.5f));
    Gauge().Update(0.01f);
    EXPECT_FALSE(Gauge().ShipTargeted());
    EXPECT_EQ(Ship()->targetmode_, OBJECTS::cShip::TARGET_NONE);
    EXPECT_EQ(Ship()->targetid_, 0u);
    EXPECT_EQ(TakePackets(), "");   // dropped silently

    t->movement_.world_.SetTranslation(Ahead(100));
    Key(kT, 0);
    // Removing the targeted ship from the universe also drops the target on the next Update.
    delete Universe()->networkships_[2];
    Universe()->networkships_.erase(2);
    Gauge().Update(0.01f);
    EXPECT_FALSE(Gauge().ShipTargeted());
}

TEST_F(TargetingFixture, ReadoutsShowBarsAndSignificantDigits)
{
    OBJECTS::cNetworkShip* t = AddShip(3, Ahead(1234.5678f));
    t->name_ = "Kite";
    t->shield_ = 50.0f;
    t->shieldmax_ = 100.0f;
    t->hull_ = 0.0f;
    t->movement_.velocity_ = MATH::cVector3(0, 0, 10);   // moving away
    Key(kT, 0);
    Gauge().Update(0.01f);

    // Shield 50 of 100 gives a bar 0.065 wide in the halfway colour, red 127 and green 75; hull 0
    // gives full red.
    const GRAPHICS::cVertex_D* shield =
        reinterpret_cast<const GRAPHICS::cVertex_D*>(Gauge().ShieldBar()->vertices_.data());
    float left = 1, right = 0;
    for (int i = 0; i < 6; ++i) {
        left = std::min(left, shield[i].x);
        right = std::max(right, shield[i].x);
    }
    EXPECT_NEAR(right - left, 0.065f, 1e-6f);
    EXPECT_EQ(shield[0].color, 0xFF7F4B00u);   // red 127, green 75
    const GRAPHICS::cVertex_D* hull = reinterpret_cast<const GRAPHICS::cVertex_D*>(Gauge().HullBar()->vertices_.data());
    EXPECT_EQ(hull[0].color, 0xFFFF0000u);

    EXPECT_EQ(Value(0), "Kite");
    // The numbers are compared with FormatNumber's own output rather than fixed text, so they
    // follow its rounding.
    EXPECT_EQ(Value(1), GRAPHICS::cTextObject::FormatNumber(50.001f, 3, false));
    EXPECT_EQ(Value(3), GRAPHICS::cTextObject::FormatNumber(1234.5678f, 4, false));
    EXPECT_EQ(Value(5), GRAPHICS::cTextObject::FormatNumber(10.0f, 4, false));
}

// Another ship's hull and shield are kept as the server sent them: the
// readout shows any of them with bars of some width.
TEST_F(TargetingFixture, ReadoutTakesStatusesThatAreNoNumbers)
{
    OBJECTS::cNetworkShip* t = AddShip(3, Ahead(100.0f));
    Key(kT, 0);
    // Every pair of these six values, NaN and infinities included, as status and maximum must keep
    // the target, leave every bar vertex x finite and readout 2 non-empty.
    const float values[] = {NAN, INFINITY, -INFINITY, 1.0e-30f, 0.0f, 50.0f};
    for (float value : values) {
        for (float maximum : values) {
            SCOPED_TRACE(testing::Message() << value << " of " << maximum);
            t->hull_ = t->shield_ = value;
            t->hullmax_ = t->shieldmax_ = maximum;
            Gauge().Update(0.01f);
            ASSERT_TRUE(Gauge().ShipTargeted());
            for (const GRAPHICS::cStandardVBObject* bar : {Gauge().ShieldBar().get(), Gauge().HullBar().get()}) {
                const auto* v = reinterpret_cast<const GRAPHICS::cVertex_D*>(bar->vertices_.data());
                for (int i = 0; i < 6; ++i)
                    EXPECT_TRUE(std::isfinite(v[i].x));
            }
            EXPECT_FALSE(Value(2).empty());
        }
    }
}

TEST(TargetingBars, ColourFromTheFractionWithoutClampOrBreakage)
{
    // Full health is green 150, none is full red, and 0.5 gives red 127 and green 75, the shield
    // bar's colour above.
    EXPECT_EQ(cTargeting::BarColour(1.0f), 0xFF009600u);
    EXPECT_EQ(cTargeting::BarColour(0.0f), 0xFFFF0000u);
    EXPECT_EQ(cTargeting::BarColour(0.5f), 0xFF7F4B00u);
    // A value from a broken packet colours something, never crashes.
    EXPECT_EQ(cTargeting::BarColour(NAN) & 0xFF000000u, 0xFF000000u);
    // A zero maximum gives a fraction of 0, not a division result.
    EXPECT_EQ(cTargeting::Fraction(5.0f, 0.0f), 0.0f);
}

TEST(TargetingMarker, OnScreenInPlaceBehindOrBesideOnTheEdge)
{
    MATH::cMatrix viewer;
    // The identity viewer looks along +z, so a point ahead lands on the overlay centre (0.5,
    // 0.375).
    const MATH::cVector2 ahead = cTargeting::MarkerPosition(viewer, MATH::cVector3(0, 0, 100));
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.375f, 1e-5f);

    struct Row
    {
        const char* what;
        MATH::cVector3 target;
    } rows[] = {
        {"straight behind, a little up", {0, 1, -100}},
        {"behind and to the right", {30, 0, -100}},
        {"far right", {1000, 0, 10}},
        {"far below", {0, -1000, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const MATH::cVector2 p = cTargeting::MarkerPosition(viewer, row.target);
        // Targets off screen are pinned to an edge: 0.49375 from the centre in x or 0.36875 in y,
        // each 0.00625 inside the half width 0.5 or half height 0.375.
        const bool onedge = std::fabs(std::fabs(p.x - 0.5f) - 0.49375f) < 1e-4f ||
                            std::fabs(std::fabs(p.y - 0.375f) - 0.36875f) < 1e-4f;
        EXPECT_TRUE(onedge) << p.x << ", " << p.y;
    }
    // Behind and a little up: the way to turn, the top edge.
    EXPECT_NEAR(cTargeting::MarkerPosition(viewer, MATH::cVector3(0, 1, -100)).y, 0.375f - 0.36875f, 1e-4f);
    // A broken position is not drawn in the middle.
    const MATH::cVector2 broken = cTargeting::MarkerPosition(viewer, MATH::cVector3(NAN, 0, 5));
    EXPECT_TRUE(std::isfinite(broken.x) && std::isfinite(broken.y));
}

TEST(TargetingLead, TimeIsDistanceOverSpeedWithinItsLimits)
{
    const MATH::cVector3 zero;
    const MATH::cVector3 target(0, 0, 100);
    const cTargeting::sGun cannon = {50.0f, 5.0f, false};
    const cTargeting::sGun missile = {50.0f, 5.0f, true};
    // A cannon shot of speed 50 at range 100 with nothing moving: 100 / 50 = 2 seconds.
    EXPECT_NEAR(cTargeting::LeadTime(cannon, zero, target, zero, zero), 2.0f, 1e-5f);
    // A target running away slows a shot's approach...
    EXPECT_NEAR(cTargeting::LeadTime(cannon, zero, target, MATH::cVector3(0, 0, 30), zero), 100.0f / 80.0f, 1e-5f);
    // ...but not a missile's, which steers itself.
    EXPECT_NEAR(cTargeting::LeadTime(missile, zero, target, MATH::cVector3(0, 0, 30), zero), 2.0f, 1e-5f);
    // A shot that never arrives: the longest lead; a target at the muzzle:
    // the shortest; no number: the shortest.
    EXPECT_EQ(cTargeting::LeadTime(cannon, zero, target, MATH::cVector3(0, 0, -100), zero), 5.0f);
    EXPECT_EQ(cTargeting::LeadTime(cannon, zero, zero, zero, zero), 0.001f);
    EXPECT_EQ(cTargeting::LeadTime({NAN, 5.0f, true}, zero, target, zero, zero), 0.001f);
}
