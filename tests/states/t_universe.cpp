/*
 * Tests cUniverse with fake objects that record each call in g_calls and count their destructions
 * in g_deleted, so the order of updates and draws and the universe's ownership of what is added
 * can be checked. The first test expects projectiles first, then ship moves, ship turrets,
 * stations and planets, with a projectile that dies in its update deleted at once. The second test
 * expects planets to be drawn relative to the last trace, and Clear to delete planets and ships
 * while keeping the traces.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_planet.h"
#include "Client/objects/o_projectilebase.h"
#include "Client/objects/o_spacestation.h"
#include "Client/processing/p_universe.h"

namespace {

// Shared by all fakes; each test resets what it counts, and destructors add to g_deleted even
// after a test's checks.
std::vector<std::string> g_calls;
int g_deleted = 0;

struct cFakeShip : OBJECTS::cNetworkShip
{
    explicit cFakeShip(DWORD id) { id_ = id; }
    ~cFakeShip() { ++g_deleted; }
    void Update(float) override { g_calls.push_back("move" + std::to_string(id_)); }
    void UpdateTurrets(float) override { g_calls.push_back("aim" + std::to_string(id_)); }
    void Render() override { g_calls.push_back("draw ship" + std::to_string(id_)); }
};

struct cFakeStation : OBJECTS::cSpaceStation
{
    explicit cFakeStation(DWORD id) { id_ = id; }
    ~cFakeStation() { ++g_deleted; }
    void Update(float) override { g_calls.push_back("station" + std::to_string(id_)); }
    void Render() override { g_calls.push_back("draw station" + std::to_string(id_)); }
};

struct cFakePlanet : OBJECTS::cPlanet
{
    // Marker values: m[0] shows the planet's own matrix reached Draw, and size 2.5 comes back
    // scaled to 2500.
    cFakePlanet() { size_ = 2.5f; world_.m[0] = 7.0f; }
    ~cFakePlanet() { ++g_deleted; }
    void Update(float) override { g_calls.push_back("planet"); }
    void Render() override {}
    const MATH::cMatrix& WorldMatrix() const override { return world_; }
    // Records the matrix and size it is handed instead of drawing, so the test can inspect the
    // placement.
    void Draw(const MATH::cMatrix* world, float size) override
    {
        drawn.push_back(*world);
        sizes.push_back(size);
    }
    MATH::cMatrix world_;
    std::vector<MATH::cMatrix> drawn;
    std::vector<float> sizes;
};

// Dies on its second update.
struct cFakeProjectile : OBJECTS::cProjectileBase
{
    explicit cFakeProjectile(std::string name) : name_(std::move(name)) {}
    ~cFakeProjectile() { ++g_deleted; }
    void Update(float) override
    {
        g_calls.push_back(name_);
        // The first update only clears firstupdate_; the second sets dead_, which the universe
        // acts on within that same update.
        if (!firstupdate_)
            dead_ = 1;
        firstupdate_ = 0;
    }
    void Render() override { g_calls.push_back("draw " + name_); }
    std::string name_;
};

} // namespace

TEST(Universe, FixedOrderAndDeadProjectilesGoAtOnce)
{
    g_calls.clear();
    g_deleted = 0;
    {
        PROCESSING::cUniverse universe;
        // Inserted as 9 then 3, yet updated and drawn as 3 then 9: the ships go in id order, not
        // insertion order.
        universe.networkships_[9] = new cFakeShip(9);
        universe.networkships_[3] = new cFakeShip(3);
        universe.stations_.push_back(new cFakeStation(5));
        universe.planets_.push_back(new cFakePlanet());
        universe.AddProjectile(new cFakeProjectile("old"));
        // After this "old" has had its first update, so the next update kills it while "new" only
        // has its first.
        universe.Update(0.1f);   // "old" has its first update
        g_calls.clear();
        universe.AddProjectile(new cFakeProjectile("new"));

        universe.Update(0.1f);
        // All projectiles update before any ship, and every ship moves before any ship aims its
        // turrets.
        EXPECT_EQ(g_calls, (std::vector<std::string>{"old", "new", "move3", "move9", "aim3", "aim9", "station5", "planet"}));
        EXPECT_EQ(g_deleted, 1);   // "old" died in its update
        EXPECT_EQ(universe.projectiles_.size(), 1u);

        g_calls.clear();
        universe.Render();
        // Render leaves planets out, and "old" no longer appears because it was deleted.
        EXPECT_EQ(g_calls, (std::vector<std::string>{"draw ship3", "draw ship9", "draw station5", "draw new"}));

        EXPECT_NE(universe.FindNetworkShip(3), nullptr);
        EXPECT_EQ(universe.FindNetworkShip(4), nullptr);
        EXPECT_NE(universe.FindStation(5), nullptr);
        EXPECT_EQ(universe.FindStation(4), nullptr);
    }
    // One projectile deleted earlier, plus two ships, the station, the planet and "new" deleted by
    // the destructor, gives 6.
    EXPECT_EQ(g_deleted, 6);   // the destructor clears the rest
}

TEST(Universe, ClearKeepsTracesAndPlanetsAreDrawnAroundThePlayer)
{
    g_deleted = 0;
    PROCESSING::cUniverse universe;
    auto* planet = new cFakePlanet();
    universe.planets_.push_back(planet);

    universe.RenderPlanets();
    EXPECT_TRUE(planet->drawn.empty());   // no traces yet: nowhere to draw them

    // Only the last trace counts: (1, -2, 0.5) negated and scaled by 1000 gives the translation
    // (-1000, 2000, -500), while (9, 9, 9) is ignored.
    universe.traces_.push_back({0, 1, MATH::cVector3(9.0f, 9.0f, 9.0f)});
    universe.traces_.push_back({1, 2, MATH::cVector3(1.0f, -2.0f, 0.5f)});
    universe.RenderPlanets();
    ASSERT_EQ(planet->drawn.size(), 1u);
    EXPECT_FLOAT_EQ(planet->drawn[0].m[0], 7.0f);   // the planet's own matrix...
    EXPECT_FLOAT_EQ(planet->drawn[0].m[12], -1000.0f);   // ...moved by -last trace * 1000
    EXPECT_FLOAT_EQ(planet->drawn[0].m[13], 2000.0f);
    EXPECT_FLOAT_EQ(planet->drawn[0].m[14], -500.0f);
    EXPECT_FLOAT_EQ(planet->sizes[0], 2500.0f);

    // A last trace whose place is no number gives nowhere to draw them.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // A NaN or infinite coordinate in the last trace means no planet is drawn, so the count
        // stays at 1.
        universe.traces_.back().position.y = bad;
        universe.RenderPlanets();
        EXPECT_EQ(planet->drawn.size(), 1u);
    }

    universe.networkships_[1] = new cFakeShip(1);
    // Deletes the planet and the ship (2 in all) but leaves both traces in place.
    universe.Clear();
    EXPECT_EQ(g_deleted, 2);
    EXPECT_TRUE(universe.planets_.empty());
    EXPECT_TRUE(universe.networkships_.empty());
    EXPECT_EQ(universe.traces_.size(), 2u);
}
