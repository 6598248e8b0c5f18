// Other players' ships and their exhaust, and space stations: what they are
// made of, how the exhaust follows the thrust, and when they are drawn.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_particlesystem.h"
#include "Client/graphics/g_render.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_shipdescription.h"
#include "Client/objects/o_spacestation.h"
#include "Client/objects/o_thruster.h"
#include "Client/objects/o_thrusterdesc.h"
#include "Client/objects/o_turret.h"
#include "Shared/math/m_visibility.h"
#include "t_shipfixture.h"

using namespace OBJECTS;
using SHIPTEST::cCountingModel;

namespace {

// Each component is compared within 1e-5, so results that went through a matrix and picked up
// float rounding still match the exact values worked out by hand.
void ExpectVector(const MATH::cVector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5);
    EXPECT_NEAR(v.y, y, 1e-5);
    EXPECT_NEAR(v.z, z, 1e-5);
}

// Adds the particle manager, object list and renderer that ship construction, exhaust and culling
// reach through the fixture's resource; tests that need no camera or exhaust still get them.
struct WorldFixture : SHIPTEST::ShipFixture
{
    WorldFixture()
    {
        // The test at 288-298 shows each thruster of a new cNetworkShip adds one particle system
        // here, so this must exist before any ship is built; the test at 361 resets it to show the
        // case without one.
        resource.particles_.reset(new GRAPHICS::cParticleManager());
        resource.objectlist_.reset(new cObjectList());
        resource.render_.reset(new GRAPHICS::cRender());
        // With near 1 and far 1000 and the view left at identity, positions such as (0, 0, 10) are
        // ahead of the camera and (0, 0, -50) is behind it, which the visibility tests below rely
        // on.
        resource.render_->SetPerspective(60.0f, 1.0f, 1000.0f);
        resource.render_->SetViewMatrix(MATH::cMatrix());   // looking down +z from the origin
    }

    // The furthest height above the view axis, 10 units ahead, at which a
    // sphere of the radius still counts as in view.
    static float EdgeHeight(float radius, const MATH::sPlane* planes)
    {
        // Climbs in steps of 0.01 while the next step's sphere is still in view, so the height
        // returned is the last step found in view and 0.01 higher is out; if even 0.01 is out, 0
        // is returned.
        float y = 0.0f;
        while (MATH::SphereInFrustum(MATH::cVector3(0.0f, y + 0.01f, 10.0f), radius, planes))
            y += 0.01f;
        return y;
    }
};

} // namespace

TEST_F(WorldFixture, AShipTakesTheEnginesOfItsHullTypeAndAnUnknownTypeIsTypeZero)
{
    // Types 0 to 3 keep their own description; 4 and 99 fall back to hull type 0, as the next line
    // works out for each case.
    for (DWORD type : {0u, 1u, 2u, 3u, 4u, 99u}) {
        SCOPED_TRACE(type);
        const DWORD hull = type < 4 ? type : 0;
        // Counted before construction, so the growth equals exactly the emitters this one ship
        // registered, one per thruster of its description.
        const size_t before = resource.particles_->systems_.size();
        cNetworkShip ship(42, type);
        EXPECT_EQ(ship.id_, 42u);
        EXPECT_EQ(ship.type_, hull);
        EXPECT_EQ(ship.hull_, 100.0f);
        EXPECT_EQ(ship.shieldmax_, 100.0f);
        EXPECT_TRUE(ship.name_.empty());
        const cShipDescription* description = resource.objectlist_->GetShipDescription(hull);
        ASSERT_NE(description, nullptr);
        ASSERT_EQ(ship.thrusters_.size(), description->thrusters_.size());
        EXPECT_EQ(resource.particles_->systems_.size(), before + description->thrusters_.size());
        // Thrusters are checked in order against the description's thrusters, so each ship
        // thruster takes the nozzle position of the same index.
        for (size_t i = 0; i < ship.thrusters_.size(); ++i) {
            const MATH::cVector3& at = description->thrusters_[i].position_;
            ExpectVector(ship.thrusters_[i]->offset_, at.x, at.y, at.z);
        }
    }
    // Emptying type 1's thruster list in the shared object list shows the ship reads the
    // description when it is built: a type 1 ship made afterwards has no thrusters.
    resource.objectlist_->GetShipDescription(1)->thrusters_.clear();
    cNetworkShip bare(1, 1);
    EXPECT_TRUE(bare.thrusters_.empty());
}

TEST_F(WorldFixture, TheExhaustFollowsTheThrustInWorldSpace)
{
    cThrusterDesc desc;
    desc.SetLinearDirections(MATH::cVector3(1, 0, 0), MATH::cVector3(2, 0, 0), MATH::cVector3(0, 1, 0),
                             MATH::cVector3(0, 3, 0), MATH::cVector3(0, 0, 1), MATH::cVector3(0, 0, 4));
    desc.SetRotationalDirections(MATH::cVector3(0, 0, 5), MATH::cVector3(), MATH::cVector3(), MATH::cVector3(),
                                 MATH::cVector3(7, 0, 0), MATH::cVector3(0, 0, 0));
    desc.position_ = MATH::cVector3(0.0f, 0.0f, -2.0f);
    cThruster thruster(desc);
    ASSERT_NE(thruster.emitter_, nullptr);
    GRAPHICS::cParticleSystem* emitter = thruster.emitter_;
    // The emitter's fixed settings from construction: small, short-lived particles, fully opaque
    // at the start and given random ages.
    EXPECT_EQ(emitter->startsize_, 0.1f);
    EXPECT_EQ(emitter->lifetime_, 0.2f);
    EXPECT_EQ(emitter->startcolor_[3], 255);
    EXPECT_EQ(emitter->randomage_, 1);

    // Linear (-1, 2, 0): 1 x (2,0,0) + 2 x (0,1,0) + 0 x (0,0,4) (zero is
    // "not positive"); rotational (0.5, 0, 1): 0.5 x (0,0,5) + 1 x (7,0,0).
    ExpectVector(thruster.Exhaust(MATH::cVector3(-1, 2, 0), MATH::cVector3(0.5f, 0, 1)), 9.0f, 2.0f, 2.5f);

    MATH::cThrustMovement movement;
    movement.linearthrust_ = MATH::cVector3(-1, 2, 0);
    movement.angularthrust_ = MATH::cVector3(0.5f, 0, 1);
    movement.velocity_ = MATH::cVector3(3, 0, 0);
    // Turned a quarter about y (x goes to -z, z to x) and standing at (10, 0, 0).
    movement.world_.SetRotationY(std::acos(0.0f));
    movement.world_.SetTranslation(MATH::cVector3(10, 0, 0));
    thruster.Update(0.0f, movement);
    // The expected emitter velocity is the local exhaust (9, 2, 2.5) turned by the ship's world
    // matrix and scaled by -0.07, so the particles stream against the thrust.
    const MATH::cVector3 s = MATH::cVector3(9.0f, 2.0f, 2.5f) * movement.world_;
    ExpectVector(emitter->emittervelocity_, s.x * -0.07f, s.y * -0.07f, s.z * -0.07f);
    // The expected nozzle adds the ship's translation to the thruster offset (0, 0, -2) turned by
    // the world matrix.
    const MATH::cVector3 nozzle = MATH::cVector3(10, 0, 0) + MATH::cVector3(0, 0, -2) * movement.world_;
    ExpectVector(emitter->origin_, nozzle.x, nozzle.y, nozzle.z);
    // The ship's velocity (3, 0, 0) is handed to the emitter unchanged, so the exhaust drifts
    // along with the ship.
    ExpectVector(emitter->addedvelocity_, 3, 0, 0);
    // The rate comes from the local exhaust components before the turn: (9 + 2 + 2.5) x 5 = 67.5.
    EXPECT_NEAR(emitter->rate_, (9.0f + 2.0f + 2.5f) * 5.0f, 1e-4);
}

TEST_F(WorldFixture, AGoneShipsExhaustStopsAndIsLeftToTheParticleManager)
{
    GRAPHICS::cParticleSystem* emitter = nullptr;
    {
        cNetworkShip ship(1, 3);
        ASSERT_FALSE(ship.thrusters_.empty());
        emitter = ship.thrusters_.front()->emitter_;
        // While the ship exists its exhaust is running.
        EXPECT_EQ(emitter->stop_, 0);
    }
    const auto& systems = resource.particles_->systems_;
    // After the ship's scope ends the emitter is still listed by the particle manager and only
    // marked stopped, so the manager, not the ship, ends its life.
    ASSERT_NE(std::find(systems.begin(), systems.end(), emitter), systems.end());
    EXPECT_EQ(emitter->stop_, 1);
}

TEST_F(WorldFixture, WithoutAParticleManagerThereIsNoExhaust)
{
    resource.particles_.reset();
    cNetworkShip ship(1, 3);
    ASSERT_FALSE(ship.thrusters_.empty());
    // With no particle manager a thruster has no emitter, and the Update below with non-zero
    // thrust must run without touching one.
    EXPECT_EQ(ship.thrusters_.front()->emitter_, nullptr);
    ship.movement_.linearthrust_ = MATH::cVector3(1, 1, 1);
    ship.Update(0.1f);
}

TEST_F(WorldFixture, AShipOutOfViewDrawsNeitherHullNorTurrets)
{
    cCountingModel hull(1.0f);
    cCountingModel turretmodel(0.1f);
    cNetworkShip ship(1, 0);
    ship.model_ = &hull;
    cHardPoint* hardpoint = new cHardPoint();
    hardpoint->turret_ = new cTurret();
    hardpoint->turret_->model_ = &turretmodel;
    ship.hardpoints_.push_back(hardpoint);
    // A hard point with no turret must be skipped by Render, not dereferenced.
    ship.hardpoints_.push_back(new cHardPoint());   // no turret to draw

    ship.movement_.world_.SetTranslation(MATH::cVector3(0, 0, 10));
    ship.Render();
    EXPECT_EQ(hull.worlds.size(), 1u);
    // In view, the hull and the one turret are each drawn once.
    EXPECT_EQ(turretmodel.worlds.size(), 1u);

    ship.movement_.world_.SetTranslation(MATH::cVector3(0, 0, -50));   // behind the camera
    ship.Render();
    EXPECT_EQ(hull.worlds.size(), 1u);
    // Behind the camera neither count grows: the turrets are culled with their hull.
    EXPECT_EQ(turretmodel.worlds.size(), 1u);

    ship.model_ = nullptr;   // a hull whose file did not load
    ship.movement_.world_.SetTranslation(MATH::cVector3(0, 0, 10));
    ship.Render();
    // Back in view but with no hull model, the turret is not drawn either.
    EXPECT_EQ(turretmodel.worlds.size(), 1u);
}

TEST_F(WorldFixture, AStationIsDrawnWhileTwiceItsRadiusTouchesTheView)
{
    cCountingModel model(1.0f);
    cSpaceStation station;
    station.model_ = &model;
    // The edge is found for radius 2, twice the model's radius of 1, and the assert below confirms
    // the model's own sphere is already out of view at that height.
    const float edge = EdgeHeight(2.0f, resource.render_->frustum_);
    ASSERT_EQ(MATH::SphereInFrustum(MATH::cVector3(0.0f, edge, 10.0f), 1.0f, resource.render_->frustum_), 0)
        << "the model's own sphere is out of view there";

    station.movement_.world_.SetTranslation(MATH::cVector3(0.0f, edge, 10.0f));
    station.Render();
    ASSERT_EQ(model.worlds.size(), 1u);
    // m[13] holds the y translation of the world matrix handed to the model, so the station is
    // drawn where it stands.
    EXPECT_EQ(model.worlds[0].m[13], edge);

    station.movement_.world_.SetTranslation(MATH::cVector3(0.0f, edge + 0.05f, 10.0f));
    station.Render();
    // Just past the doubled-radius edge the station is culled and the count stays at 1.
    EXPECT_EQ(model.worlds.size(), 1u);

    station.model_ = nullptr;
    station.Render();   // nothing to draw, and no crash
}

TEST(SpaceStation, MovesWithItsOwnMovement)
{
    cSpaceStation station;
    EXPECT_EQ(station.model_, nullptr);   // no model manager
    EXPECT_EQ(station.id_, 0u);
    station.movement_.velocity_ = MATH::cVector3(1.0f, 2.0f, 0.0f);
    const MATH::cVector3 start = station.Position();
    station.Update(2.0f);
    // Update(2) moves the station by velocity x time: (1, 2, 0) x 2 = (2, 4, 0).
    ExpectVector(station.Position(), start.x + 2.0f, start.y + 4.0f, start.z);
}
