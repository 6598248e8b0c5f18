/*
 * Checks the sphere gauge filed with the GUI manager: where its flight marker lies on the disc for
 * a given velocity and which way it points, which colours mark other ships in range and the
 * target, and how its line vertices follow roll while its phases stay finite under a broken turn
 * rate.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "Client/graphics/g_standardvbobject.h"
#include "Client/userinterface/Gauges/ug_sphererothud.h"
#include "Client/userinterface/Gauges/ug_targeting.h"
#include "t_hudfixture.h"

using USERINTERFACE::GAUGES::cSphereRotHud;

namespace {

struct SphereFixture : HudFixture
{
    // Returns the first GUI element that is a sphere gauge; throwing when none is filed makes the
    // test fail instead of using a null reference.
    cSphereRotHud& Sphere()
    {
        for (const auto& element : resource.guimanager_->elements)
            if (auto* s = dynamic_cast<cSphereRotHud*>(element.get()))
                return *s;
        throw std::runtime_error("no sphere");
    }
    // The tip of marker m relative to the disc centre, and whether it
    // points down (tip below its base).
    void Marker(DWORD m, MATH::cVector2* tip, bool* down)
    {
        // Each marker is three vertices with the tip first, so marker m starts at vertex 3m; a tip
        // y greater than the second vertex's counts as pointing down.
        const auto& v = Sphere().MarkerVertices();
        *tip = MATH::cVector2(v[3 * m].x, v[3 * m].y);
        *down = v[3 * m].y > v[3 * m + 1].y;
    }
};

} // namespace

TEST_F(SphereFixture, FlightMarkerAtTheCentreAheadAndOnTheRimBehind)
{
    const float h = Sphere().HalfWidth();
    struct Row
    {
        const char* what;
        MATH::cVector3 velocity;
        float radius;   // of the marker's centre, in h
        bool down;
    } rows[] = {
        {"ahead", {0, 0, 10}, 0.0f, true},
        {"behind", {0, 0, -10}, 0.795f, false},
        {"sideways", {10, 0, 0}, 0.795f / 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Ship()->movement_.velocity_ = row.velocity;
        Sphere().Update(0.01f);
        // Three vertices means one marker: only the flight direction, as no other ships are added
        // here.
        ASSERT_EQ(Sphere().MarkerVertices().size(), 3u);
        const MATH::cVector2 c = Sphere().DiscPoint(row.velocity);
        EXPECT_NEAR(std::sqrt(c.LengthSquared()), row.radius * h, 1e-4f);
        MATH::cVector2 tip;
        bool down;
        Marker(0, &tip, &down);
        EXPECT_EQ(down, row.down);
        // The tip is 0.003 from the marker's centre in y, on the larger-y side for a down marker
        // and the smaller otherwise.
        EXPECT_NEAR(tip.y, c.y + (row.down ? 0.003f : -0.003f), 1e-6f);
    }
}

TEST_F(SphereFixture, OtherShipsWithinRangeRedTheTargetGreen)
{
    const MATH::cVector3 at = Ship()->Position();
    AddShip(1, at + MATH::cVector3(0, 0, 2000));     // exactly 2000: no marker
    AddShip(2, at + MATH::cVector3(0, 0, 1999));
    AddShip(3, at + MATH::cVector3(0, 5, 100));
    Key(20, 0);   // T targets ship 2, dead ahead
    Sphere().Update(0.01f);
    const auto& v = Sphere().MarkerVertices();
    ASSERT_EQ(v.size(), 9u);   // flight direction, ships 2 and 3 in id order
    EXPECT_EQ(v[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(v[3].color, 0xFF00FF00u);
    EXPECT_EQ(v[6].color, 0xFFFF0000u);
    // After the clearing key, ship 2 loses the target's green and takes the red of other ships.
    Key(21, 0);
    Sphere().Update(0.01f);
    EXPECT_EQ(Sphere().MarkerVertices()[3].color, 0xFFFF0000u);
}

TEST_F(SphereFixture, RingTurnsWithRollDiameterStandsWithoutTurning)
{
    const auto* v = reinterpret_cast<const GRAPHICS::cVertex_P*>(Sphere().Lines()->vertices_.data());
    Sphere().UpdateLines(MATH::cVector3(), 0.1f);
    const GRAPHICS::cVertex_P ring = v[10], dash = v[0];
    Sphere().UpdateLines(MATH::cVector3(), 0.1f);
    EXPECT_EQ(v[10].x, ring.x);
    EXPECT_EQ(v[0].y, dash.y);

    // rollphase_ is static and carries over between tests, so only its change is checked: a roll
    // rate of 2 over 0.05 seconds adds 0.1.
    const float before = cSphereRotHud::rollphase_;
    Sphere().UpdateLines(MATH::cVector3(0, 0, 2.0f), 0.05f);
    EXPECT_NEAR(cSphereRotHud::rollphase_ - before, 0.1f, 1e-6f);
    // Ring vertex 10 sits at sin(phase) times 0.865 half widths in x.
    const float rho = Sphere().HalfWidth() * 0.865f;
    EXPECT_NEAR(v[10].x, std::sin(cSphereRotHud::rollphase_) * rho, 1e-5f);
    // A broken turn rate does not break the phases for good.
    Sphere().UpdateLines(MATH::cVector3(NAN, 0, NAN), 0.05f);
    EXPECT_TRUE(std::isfinite(cSphereRotHud::rollphase_) && std::isfinite(cSphereRotHud::swingphase_));
}
