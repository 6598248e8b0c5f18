// Projectiles: the hit test against ships, the plasma bolt's flight and
// impact, and the missile launcher with its homing missiles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>
#include "Client/graphics/g_particleburst.h"
#include "Client/objects/o_ammo.h"
#include "Client/objects/o_missile.h"
#include "Client/objects/o_missile_projectile.h"
#include "Client/objects/o_plasmaboltcannon_projectile.h"
#include "tests/weapons/t_weaponworld.h"

using MATH::cVector3;
using OBJECTS::cMissile_Projectile;
using OBJECTS::cPlasmaBoltCannon_Projectile;
using WEAPONTEST::cWorld;

namespace {

// A projectile that only flies; for the hit test itself.
class cDart : public OBJECTS::cProjectileBase
{
public:
    void Render() override {}
    void Update(float) override {}
};

struct ProjectileFixture : ::testing::Test
{
    // A dart at `from` flying `velocity`.
    bool Shoot(cVector3 from, cVector3 velocity, float dt, MATH::cCollisionelement* hit, OBJECTS::cShip** ship)
    {
        dart.position_ = from;
        dart.velocity_ = velocity;
        dart.dead_ = 0;
        *hit = MATH::cCollisionelement(0, 0, 0, 0, 0);
        return dart.HitTest(hit, ship, dt);
    }
    cWorld world;
    cDart dart;
};

} // namespace

TEST_F(ProjectileFixture, NearestShipAlongThePathIsReported)
{
    // Two plates across the path at z = 10 (id 7) and z = 5 (id 8); the
    // later id is reached first.
    world.AddShip(7, cVector3(0, 0, 10), world.Keep(WEAPONTEST::Plate(2)));
    world.AddShip(8, cVector3(0, 0, 5), world.Keep(WEAPONTEST::Plate(2)));
    MATH::cCollisionelement hit(0, 0, 0, 0, 0);
    OBJECTS::cShip* ship = nullptr;
    ASSERT_TRUE(Shoot(cVector3(0.5f, 0.5f, 0), cVector3(0, 0, 20), 1.0f, &hit, &ship));
    EXPECT_EQ(ship->id_, 8u);
    EXPECT_EQ(hit.tag, 8u);
    EXPECT_NEAR(hit.t, 0.25, 1e-6);
    EXPECT_EQ(dart.dead_, 1);

    // Side by side at the same depth: the lower id keeps the tie.
    world.Universe().networkships_[8]->movement_.world_.SetTranslation(cVector3(0, 0, 10));
    ASSERT_TRUE(Shoot(cVector3(0.5f, 0.5f, 0), cVector3(0, 0, 20), 1.0f, &hit, &ship));
    EXPECT_EQ(ship->id_, 7u);

    // Too short a flight this frame: nothing, and the dart lives on.
    EXPECT_FALSE(Shoot(cVector3(0.5f, 0.5f, 0), cVector3(0, 0, 20), 0.2f, &hit, &ship));
    EXPECT_EQ(ship, nullptr);
    EXPECT_EQ(dart.dead_, 0);
}

TEST_F(ProjectileFixture, BoxWithoutTrianglesMissesAndAStartInsideTheBoxStillHits)
{
    // One triangle: the lower-left half of the square. Its box is the whole
    // square, so the upper-right corner lies in the box but on no triangle.
    const cVector3 a(-2, -2, 0), b(2, -2, 0), d(-2, 2, 0);
    OBJECTS::cNetworkShip* s = world.AddShip(3, cVector3(0, 0, 10), world.Keep(new WEAPONTEST::cMesh({a, b, d})));
    MATH::cCollisionelement hit(0, 0, 0, 0, 0);
    OBJECTS::cShip* ship = nullptr;
    EXPECT_FALSE(Shoot(cVector3(1.5f, 1.5f, 5), cVector3(0, 0, 10), 1.0f, &hit, &ship));

    // A thick ship: its box is entered at the start of the frame.
    s->model_ = world.Keep(new WEAPONTEST::cMesh({a, b, d, cVector3(-2, -2, 4), cVector3(2, -2, 4), cVector3(-2, 2, 4)}));
    ASSERT_TRUE(Shoot(cVector3(-1, -1, 12), cVector3(0, 0, 10), 0.5f, &hit, &ship));
    EXPECT_NEAR(hit.t, 0.4, 1e-6);   // the far face at z = 14
}

TEST_F(ProjectileFixture, BoxOffTheModelOriginIsHitWhereItIs)
{
    // A plate around (5, 0) of its own model: the box is centred there.
    world.AddShip(4, cVector3(0, 0, 10), world.Keep(WEAPONTEST::Plate(1, 5, 0)));
    MATH::cCollisionelement hit(0, 0, 0, 0, 0);
    OBJECTS::cShip* ship = nullptr;
    ASSERT_TRUE(Shoot(cVector3(5, 0.2f, 0), cVector3(0, 0, 20), 1.0f, &hit, &ship));
    EXPECT_EQ(ship->id_, 4u);
}

TEST_F(ProjectileFixture, ShipsWithoutAModelAreSkippedAndTheFiringShipIsNot)
{
    world.AddShip(2, cVector3(0, 0, 5));   // no model
    world.User().model_ = world.Keep(WEAPONTEST::Plate(2));
    cWorld::Place(world.User(), cVector3(0, 0, 10));
    dart.ownerid_ = world.User().id_;
    MATH::cCollisionelement hit(0, 0, 0, 0, 0);
    OBJECTS::cShip* ship = nullptr;
    ASSERT_TRUE(Shoot(cVector3(0, 0.5f, 0), cVector3(0, 0, 20), 1.0f, &hit, &ship));
    EXPECT_EQ(ship, &world.User());
    world.User().model_ = nullptr;
}

TEST_F(ProjectileFixture, MovingAndTurnedShipsAreTestedInTheirOwnFrame)
{
    // The plate turned to stand in the x = 0 plane, flying towards the dart.
    OBJECTS::cNetworkShip* s = world.AddShip(6, cVector3(10, 0, 0), world.Keep(WEAPONTEST::Plate(1)), cVector3(-10, 0, 0));
    s->movement_.world_.SetRotationY(1.5707964f);
    MATH::cCollisionelement hit(0, 0, 0, 0, 0);
    OBJECTS::cShip* ship = nullptr;
    ASSERT_TRUE(Shoot(cVector3(0, 0.2f, 0.2f), cVector3(10, 0, 0), 1.0f, &hit, &ship));
    EXPECT_NEAR(hit.t, 0.5, 1e-5);   // they meet half way
}

TEST_F(ProjectileFixture, APathThatIsNotANumberHitsNoShip)
{
    world.AddShip(7, cVector3(0, 0, 10), world.Keep(WEAPONTEST::Plate(2)));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MATH::cCollisionelement hit(0, 0, 0, 0, 0);
    OBJECTS::cShip* ship = nullptr;
    EXPECT_FALSE(Shoot(cVector3(nan, 0.5f, 0), cVector3(0, 0, 20), 1.0f, &hit, &ship));
    EXPECT_FALSE(Shoot(cVector3(0.5f, 0.5f, 0), cVector3(0, nan, 20), 1.0f, &hit, &ship));
    EXPECT_FALSE(Shoot(cVector3(0.5f, 0.5f, 0), cVector3(0, 0, 20), nan, &hit, &ship));
    EXPECT_EQ(ship, nullptr);
    EXPECT_EQ(dart.dead_, 0);
}

TEST_F(ProjectileFixture, BoltHittingInItsFirstFrameBurstsAtTheImpactPoint)
{
    world.AddShip(7, cVector3(0, 0, 10), world.Keep(WEAPONTEST::Plate(2)), cVector3(0, 0, 20));
    auto* bolt = new cPlasmaBoltCannon_Projectile();
    ASSERT_NE(bolt->outertrail_, nullptr);
    ASSERT_NE(bolt->coretrail_, nullptr);
    GRAPHICS::cParticleSystem* outer = bolt->outertrail_;
    GRAPHICS::cParticleSystem* core = bolt->coretrail_;
    bolt->velocity_ = cVector3(0, 0, 120);
    world.Universe().AddProjectile(bolt);
    // Closing at 100 per second, the plate 10 away: t = 0.5 of a 0.2 s frame.
    bolt->Update(0.2f);
    EXPECT_EQ(bolt->dead_, 1);
    EXPECT_EQ(bolt->outertrail_, nullptr);
    EXPECT_EQ(bolt->coretrail_, nullptr);
    EXPECT_EQ(outer->finished_, 1);
    EXPECT_EQ(core->finished_, 1);
    GRAPHICS::cParticleBurst* burst = world.LastBurst();
    ASSERT_NE(burst, nullptr);
    // f = 0.1 s: the bolt at 12 less the ship's own 2.
    EXPECT_NEAR(burst->origin_.z, 10.0f, 1e-4f);
    EXPECT_EQ(burst->particles_.size(), 200u);
    EXPECT_EQ(burst->stop_, 1);
    EXPECT_NEAR(burst->emittervelocity_.z, -2.5f, 1e-5f);

    // The universe deletes the dead bolt; the manager then the trails, with
    // no one left pointing at them.
    world.Universe().Update(0.0f);
    EXPECT_TRUE(world.Universe().projectiles_.empty());
    world.resource.particles_->Process(0.01f);
}

TEST_F(ProjectileFixture, BoltAtTheEndOfItsLifeGoesQuietly)
{
    auto* bolt = new cPlasmaBoltCannon_Projectile();
    GRAPHICS::cParticleSystem* outer = bolt->outertrail_;
    world.Universe().AddProjectile(bolt);
    const size_t systems = world.Systems().size();
    bolt->Update(0.6f);
    EXPECT_EQ(bolt->dead_, 0);
    EXPECT_NEAR(bolt->position_.z, 90.0f, 1e-4f);
    EXPECT_NEAR(outer->origin_.z, 90.0f, 1e-4f);
    world.Universe().Update(0.6f);   // life below 0
    EXPECT_TRUE(world.Universe().projectiles_.empty());
    EXPECT_EQ(world.Systems().size(), systems);   // no burst
    EXPECT_EQ(outer->stop_, 1);                   // the trail fades out
    EXPECT_EQ(outer->finished_, 0);
}

namespace {

struct LauncherFixture : ProjectileFixture
{
    LauncherFixture()
    {
        OBJECTS::cAmmo ammo;
        ammo.ammotype_ = 0;
        ammo.index_ = 7;   // not in the catalogue
        ammo.count_ = 2;
        ammo.damage_ = 40.0f;
        ammo.lifetime_ = 8.0f;
        ammo.speed_ = 60.0f;
        world.User().ammo_.push_back(ammo);
        world.User().ammo_.push_back(ammo);   // a second record of the same key
        world.User().id_ = 1;
        launcher = OBJECTS::CreateWeapon(WEAPONTEST::Launcher(), &world.User());
        hardpoint = cWorld::Mount(world.User(), launcher);
        second = OBJECTS::CreateWeapon(WEAPONTEST::Launcher(), &world.User());
        world.User().weapons_.push_back(second);
        launcher->ammo_ = &world.User().ammo_.front();
        second->ammo_ = &world.User().ammo_.front();
        launcher->trigger_ = 1;
    }
    std::vector<cMissile_Projectile*> Missiles()
    {
        std::vector<cMissile_Projectile*> all;
        for (OBJECTS::cProjectileBase* p : world.Universe().projectiles_)
            if (auto* m = dynamic_cast<cMissile_Projectile*>(p))
                all.push_back(m);
        return all;
    }
    OBJECTS::cWeaponBase* launcher = nullptr;
    OBJECTS::cWeaponBase* second = nullptr;
    OBJECTS::cHardPoint* hardpoint = nullptr;
};

} // namespace

TEST_F(LauncherFixture, WithoutAmmunitionNothingLeavesAndTheCooldownStaysAtZero)
{
    world.User().ammo_.front().count_ = 0;
    launcher->Update(0.1f, hardpoint, nullptr);
    launcher->ammo_ = nullptr;
    launcher->Update(0.1f, hardpoint, nullptr);
    EXPECT_TRUE(Missiles().empty());
    EXPECT_FLOAT_EQ(launcher->cooldown_, 0.0f);
    EXPECT_FLOAT_EQ(launcher->GetProjectileSpeed(), 50.0f);   // the weapon's own without ammunition
}

TEST_F(LauncherFixture, TheLastRoundEmptiesTheRecordOnceAndUnlinksItsLaunchers)
{
    OBJECTS::cNetworkShip* target = world.AddShip(9, cVector3(0, 0, 200));
    EXPECT_FLOAT_EQ(launcher->GetProjectileSpeed(), 60.0f);
    launcher->Update(0.01f, hardpoint, target);
    ASSERT_EQ(Missiles().size(), 1u);
    cMissile_Projectile* first = Missiles()[0];
    EXPECT_EQ(first->targetid_, 9u);
    EXPECT_FLOAT_EQ(first->speedlimit_, 60.0f);
    EXPECT_FLOAT_EQ(first->life_, 8.0f);
    EXPECT_FLOAT_EQ(first->damage_, 40.0f);
    EXPECT_EQ(first->ownerid_, 1u);
    EXPECT_NE(first->flightchannel_, -1);
    EXPECT_TRUE(world.ConsoleLines().empty());

    launcher->cooldown_ = 0.0f;
    launcher->Update(0.01f, hardpoint, target);
    EXPECT_EQ(Missiles().size(), 2u);
    EXPECT_EQ(world.ConsoleLines(), std::vector<std::string>{"Out of ammo: Unknown"});
    EXPECT_EQ(launcher->ammo_, nullptr);
    EXPECT_EQ(second->ammo_, nullptr);
    EXPECT_EQ(world.User().ammo_.size(), 1u);

    launcher->cooldown_ = 0.0f;
    launcher->Update(0.01f, hardpoint, target);
    EXPECT_EQ(Missiles().size(), 2u);
    EXPECT_EQ(world.ConsoleLines().size(), 1u);
}

// Another player's launcher, fired locally, empties its record as quietly:
// the console line is the player's own.
TEST_F(LauncherFixture, ANetworkShipsLastRoundWritesNothingToTheConsole)
{
    OBJECTS::cNetworkShip* other = world.AddShip(5, cVector3(0, 0, 50));
    other->ammo_ = world.User().ammo_;
    other->ammo_.front().count_ = 1;
    OBJECTS::cWeaponBase* theirs = OBJECTS::CreateWeapon(WEAPONTEST::Launcher(), other);
    OBJECTS::cHardPoint* mount = cWorld::Mount(*other, theirs);
    theirs->ammo_ = &other->ammo_.front();
    theirs->trigger_ = 1;
    theirs->Update(0.01f, mount, nullptr);
    EXPECT_EQ(Missiles().size(), 1u);
    EXPECT_TRUE(world.ConsoleLines().empty());
    EXPECT_EQ(theirs->ammo_, nullptr);
    EXPECT_EQ(other->ammo_.size(), 1u);
    EXPECT_EQ(world.User().ammo_.size(), 2u);
}

TEST_F(LauncherFixture, CatalogueNamesTheEmptiedAmmunition)
{
    const OBJECTS::cAmmoDescription* d = world.resource.objectlist_->GetAmmoDescription(0, 1);
    ASSERT_NE(d, nullptr);
    world.User().ammo_.front().index_ = 1;
    world.User().ammo_.front().count_ = 1;
    launcher->Update(0.01f, hardpoint, nullptr);
    EXPECT_EQ(world.ConsoleLines(), std::vector<std::string>{"Out of ammo: " + d->name_});
}

TEST_F(LauncherFixture, MissileWithoutANetworkShipTargetFliesStraight)
{
    // Network ship 0 is there throughout. The player's launcher fires with
    // no target; then another player's launcher fires at the player, whose
    // own ship also has id 0 but is no network ship.
    world.AddShip(0, cVector3(30, 40, 200), nullptr, cVector3(0, -100, 0));
    world.User().id_ = 0;
    OBJECTS::cNetworkShip* other = world.AddShip(5, cVector3(0, 0, 50));
    other->ammo_ = world.User().ammo_;
    OBJECTS::cWeaponBase* theirs = OBJECTS::CreateWeapon(WEAPONTEST::Launcher(), other);
    cWorld::Mount(*other, theirs);
    theirs->ammo_ = &other->ammo_.front();
    theirs->trigger_ = 1;
    other->targetmode_ = OBJECTS::cShip::TARGET_USERSHIP;
    // Ahead of the other ship, within its turret's reach.
    cWorld::Place(world.User(), cVector3(30, 40, 250));

    struct sShot
    {
        const char* what;
        OBJECTS::cShip* owner;
    };
    for (const sShot& shot : {sShot{"no target", &world.User()}, sShot{"at the player", other}}) {
        SCOPED_TRACE(shot.what);
        const size_t before = Missiles().size();
        if (shot.owner == other)
            other->UpdateTurrets(0.01f);
        else
            launcher->Update(0.01f, hardpoint, nullptr);
        ASSERT_EQ(Missiles().size(), before + 1);
        cMissile_Projectile* m = Missiles().back();
        EXPECT_EQ(m->ownerid_, shot.owner->id_);
        const cVector3 v = m->velocity_;
        for (int i = 0; i < 20; ++i)
            m->Update(0.05f);
        EXPECT_FLOAT_EQ(m->velocity_.x, v.x);
        EXPECT_FLOAT_EQ(m->velocity_.y, v.y);
        EXPECT_FLOAT_EQ(m->velocity_.z, v.z);
        ASSERT_NE(m->exhaust_, nullptr);
        EXPECT_EQ(m->exhaust_->emitting_, 0);
    }
}

TEST_F(LauncherFixture, MissileSteersOnlyAfterItsFirstTwentiethAndNeverPastTheLimit)
{
    OBJECTS::cNetworkShip* target = world.AddShip(9, cVector3(30, 40, 200), nullptr, cVector3(0, -100, 0));
    launcher->Update(0.01f, hardpoint, target);
    ASSERT_EQ(Missiles().size(), 1u);
    cMissile_Projectile* m = Missiles()[0];
    const cVector3 v = m->velocity_;
    m->Update(0.04f);
    EXPECT_FLOAT_EQ(m->velocity_.x, v.x);
    EXPECT_EQ(m->exhaust_->emitting_, 0);
    cVector3 before = m->velocity_;
    for (int i = 0; i < 30; ++i) {
        m->Update(0.02f);
        EXPECT_LE(m->direction_.LengthSquared(), 150.0f * 150.0f * 1.0001f);
        const cVector3 dv = (m->velocity_ - before) / 0.02f;
        EXPECT_LE(dv.LengthSquared(), 150.0f * 150.0f * 1.001f);
        before = m->velocity_;
    }
    EXPECT_EQ(m->exhaust_->emitting_, 1);
    // It turned towards the target.
    const cVector3 to = target->movement_.world_.GetTranslation() - m->position_;
    EXPECT_GT(m->direction_.Dot(to), 0.0f);
}

// Network ship 0 is a ship like any other.
TEST_F(LauncherFixture, MissileFiredAtNetworkShipZeroHomesOnIt)
{
    OBJECTS::cNetworkShip* target = world.AddShip(0, cVector3(30, 40, 200), nullptr, cVector3(0, -100, 0));
    launcher->Update(0.01f, hardpoint, target);
    ASSERT_EQ(Missiles().size(), 1u);
    cMissile_Projectile* m = Missiles()[0];
    EXPECT_EQ(m->targetid_, 0u);
    for (int i = 0; i < 10; ++i)
        m->Update(0.02f);
    EXPECT_EQ(m->exhaust_->emitting_, 1);
    const cVector3 to = target->movement_.world_.GetTranslation() - m->position_;
    EXPECT_GT(m->direction_.Dot(to), 0.0f);
}

// A missile closing at 20 on a still target pushes with 150 + 150 x 20 / L
// along its heading, at most 150. Only a limit of exactly 0 is replaced (by
// a hundredth); a limit below 0 is used as it is.
TEST_F(LauncherFixture, OnlyASpeedLimitOfZeroIsReplaced)
{
    world.AddShip(9, cVector3(0, 0, 200));
    struct sCase
    {
        float limit;
        float push;   // length of the acceleration
    };
    for (const sCase& c : {sCase{-60.0f, 100.0f}, sCase{-30.0f, 50.0f}, sCase{0.0f, 150.0f}, sCase{60.0f, 150.0f}}) {
        cMissile_Projectile m;
        m.velocity_ = cVector3(0, 0, 20);
        m.lifetime_ = 8.0f;
        m.life_ = 7.0f;
        m.speedlimit_ = c.limit;
        m.targetid_ = 9;
        m.hastarget_ = 1;
        m.Steer(0.01f);
        EXPECT_NEAR(std::sqrt(m.direction_.LengthSquared()), c.push, 1e-3f) << c.limit;
    }
}

TEST_F(LauncherFixture, ZeroSpeedAmmunitionSteersWithoutNotANumber)
{
    world.User().ammo_.front().speed_ = 0.0f;
    OBJECTS::cNetworkShip* target = world.AddShip(9, cVector3(0, 50, 100));
    launcher->Update(0.01f, hardpoint, target);
    ASSERT_EQ(Missiles().size(), 1u);
    cMissile_Projectile* m = Missiles()[0];
    for (int i = 0; i < 10; ++i)
        m->Update(0.02f);
    EXPECT_TRUE(std::isfinite(m->velocity_.x) && std::isfinite(m->velocity_.y) && std::isfinite(m->velocity_.z));
    EXPECT_TRUE(std::isfinite(m->world_(0, 0)));
}

TEST_F(LauncherFixture, MissileHitBurstsAndEndsItsExhaust)
{
    OBJECTS::cNetworkShip* target = world.AddShip(9, cVector3(0, 0, 30), world.Keep(WEAPONTEST::Plate(3)));
    auto* m = new cMissile_Projectile();
    m->velocity_ = cVector3(0, 0, 200);
    m->targetid_ = 9;
    m->lifetime_ = m->life_ = 5.0f;
    world.Universe().AddProjectile(m);
    GRAPHICS::cParticleSystem* exhaust = m->exhaust_;
    m->Update(0.2f);
    EXPECT_EQ(m->dead_, 1);
    EXPECT_EQ(m->exhaust_, nullptr);
    EXPECT_EQ(exhaust->finished_, 1);
    GRAPHICS::cParticleBurst* burst = world.LastBurst();
    ASSERT_NE(burst, nullptr);
    EXPECT_NEAR(burst->origin_.z, 30.0f, 1e-3f);
    EXPECT_NEAR(burst->velocityspread_, 200.0f / 70.0f, 1e-4f);
    (void)target;
    world.Universe().Update(0.0f);
    world.resource.particles_->Process(0.01f);
}
