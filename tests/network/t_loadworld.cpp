// The test server's world in numbers for load: made-up ships and planets
// past the fixed ones, each the same every time, and ships the client can
// carry on between two movements.
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <vector>
#include "Shared/math/m_thrustmovement.h"
#include "tools/devserver/ds_world.h"

using DEVSERVER::cWorld;

namespace {

float Distance(const MATH::cVector3& a, const MATH::cVector3& b)
{
    const MATH::cVector3 d = a - b;
    return std::sqrt(d.LengthSquared());
}

} // namespace

TEST(LoadWorld, CountsSetTheShipsAndPlanetsSent)
{
    struct Case { DWORD ships, planets; };
    for (const Case c : {Case{2, 2}, Case{0, 0}, Case{1000, 7}}) {
        SCOPED_TRACE(c.ships);
        cWorld world([] { return 0u; });
        world.SetCounts(c.ships, c.planets);
        cWorld::tPackets out;
        world.Enter(out);
        std::set<DWORD> announced;
        DWORD planets = 0;
        for (NETWORK::cPacket& p : out) {
            EXPECT_FALSE(p.Overflowed());
            if (p.data_[0] != 2)
                continue;
            p.position_ = 2;
            if (p.data_[1] == 5)
                announced.insert(p.ReadInt());
            if (p.data_[1] == 4)
                ++planets;
        }
        EXPECT_EQ(announced.size(), c.ships);
        EXPECT_EQ(planets, c.planets);
        if (c.ships > 0) {
            EXPECT_EQ(*announced.begin(), cWorld::ShipId(0));
            EXPECT_EQ(*announced.rbegin(), cWorld::ShipId(c.ships - 1));
        }
        // One movement per ship each period.
        out.clear();
        world.Tick(cWorld::kMovementPeriod, out);
        EXPECT_EQ(out.size(), c.ships);
    }
}

TEST(LoadWorld, MadeUpShipsCircleTheStationAsTheClientCarriesThemOn)
{
    const MATH::cVector3 station(0.0f, 0.0f, 400.0f);
    for (DWORD i : {2u, 3u, 50u, 999u, 99999u}) {
        SCOPED_TRACE(i);
        for (double t : {0.0, 7.3, 600.0}) {
            const MATH::sMovementState now = cWorld::ShipMovement(i, t);
            ASSERT_TRUE(now.IsFinite());
            // Engines working: exhaust shows.
            EXPECT_GT(std::fabs(now.linearthrust.x), 1.0f);
            const float radius = Distance(now.position, station + MATH::cVector3(0.0f, now.position.y - 400.0f, 0.0f));
            EXPECT_GE(radius, 150.0f - 0.01f);
            EXPECT_LE(radius, 751.0f);
            EXPECT_LE(std::fabs(now.position.y), 60.0f);

            // The client's own carrying-on over one period ends where the
            // next movement puts the ship, facing the way it flies.
            MATH::cThrustMovement client;
            ASSERT_TRUE(client.SetState(now));
            client.Extrapolate(cWorld::kMovementPeriod);
            const MATH::sMovementState next = cWorld::ShipMovement(i, t + cWorld::kMovementPeriod);
            EXPECT_LT(Distance(client.world_.GetTranslation(), next.position), 0.01f);
            EXPECT_LT(Distance(client.velocity_, next.velocity), 0.01f);
            const MATH::cVector3 nose(client.world_.m[8], client.world_.m[9], client.world_.m[10]);
            const float speed = std::sqrt(next.velocity.LengthSquared());
            EXPECT_GT((nose.x * next.velocity.x + nose.y * next.velocity.y + nose.z * next.velocity.z) / speed, 0.9999f);
        }
    }
}

TEST(LoadWorld, AShipIsMadeUpFromItsNumberAlone)
{
    // Everything a world sends about one ship, as bytes, after entering and
    // one movement period.
    auto About = [](DWORD ships, DWORD i) {
        cWorld world([] { return 0u; });
        world.SetCounts(ships, 0);
        cWorld::tPackets out;
        world.Enter(out);
        world.Tick(cWorld::kMovementPeriod, out);
        std::vector<std::vector<BYTE>> sent;
        for (NETWORK::cPacket& p : out) {
            p.position_ = 2;
            if (p.data_[0] == 2 && p.ReadInt() == cWorld::ShipId(i))
                sent.emplace_back(p.data_, p.data_ + p.length_);
        }
        return sent;
    };
    // The same number is the same ship in every world, however many ships
    // it has; neighbours fly elsewhere.
    const std::vector<std::vector<BYTE>> small = About(100, 77);
    ASSERT_GE(small.size(), 3u);   // announced, equipped, moved
    EXPECT_EQ(About(1000, 77), small);
    EXPECT_GT(Distance(cWorld::ShipMovement(77, 3.0).position, cWorld::ShipMovement(78, 3.0).position), 1.0f);
}
