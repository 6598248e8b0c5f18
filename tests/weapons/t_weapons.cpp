// Weapons: the factory, the trigger reports to the server, the aim and the
// plasma cannon's firing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>
#include "Client/objects/o_missile.h"
#include "Client/objects/o_plasmaboltcannon.h"
#include "Client/objects/o_plasmaboltcannon_projectile.h"
#include "Shared/math/m_visibility.h"
#include "tests/weapons/t_weaponworld.h"

using MATH::cVector3;
using OBJECTS::cPlasmaBoltCannon_Projectile;
using OBJECTS::cWeaponBase;
using WEAPONTEST::cWorld;

namespace {

cVector3 Unit(cVector3 v)
{
    return v / std::sqrt(v.LengthSquared());
}

std::vector<cPlasmaBoltCannon_Projectile*> Bolts(cWorld& world)
{
    std::vector<cPlasmaBoltCannon_Projectile*> bolts;
    for (OBJECTS::cProjectileBase* p : world.Universe().projectiles_)
        if (auto* b = dynamic_cast<cPlasmaBoltCannon_Projectile*>(p))
            bolts.push_back(b);
    return bolts;
}

struct WeaponFixture : ::testing::Test
{
    // A cannon on the player's ship at the origin; the ship targets `target`.
    cWeaponBase* MountCannon(const OBJECTS::cWeaponDescription& d = WEAPONTEST::Cannon())
    {
        cWeaponBase* w = OBJECTS::CreateWeapon(d, &world.User());
        w->id_ = 44;
        hardpoint = cWorld::Mount(world.User(), w);
        return w;
    }
    cWorld world;
    OBJECTS::cHardPoint* hardpoint = nullptr;
};

} // namespace

TEST_F(WeaponFixture, FactoryMakesACannonALauncherOrNothing)
{
    std::unique_ptr<cWeaponBase> cannon(OBJECTS::CreateWeapon(WEAPONTEST::Cannon(), &world.User()));
    std::unique_ptr<cWeaponBase> launcher(OBJECTS::CreateWeapon(WEAPONTEST::Launcher(), &world.User()));
    ASSERT_NE(dynamic_cast<OBJECTS::cPlasmaBoltCannon*>(cannon.get()), nullptr);
    ASSERT_NE(dynamic_cast<OBJECTS::cMissile*>(launcher.get()), nullptr);
    EXPECT_EQ(cannon->usesammo_, 0);
    EXPECT_EQ(launcher->usesammo_, 1);
    EXPECT_FLOAT_EQ(cannon->GetMaxLeadTime(), 1.0f);   // its lifetime
    EXPECT_FLOAT_EQ(launcher->GetMaxLeadTime(), 1.0f);
    EXPECT_FLOAT_EQ(cannon->firerate_, 10.0f);
    EXPECT_EQ(cannon->ontarget_, 1);

    OBJECTS::cWeaponDescription other = WEAPONTEST::Cannon();
    for (DWORD type : {2u, 7u, 0xFFFFFFFFu}) {
        other.type_ = type;
        EXPECT_EQ(OBJECTS::CreateWeapon(other, &world.User()), nullptr) << type;
    }
}

TEST_F(WeaponFixture, TriggerReportsFollowTheStarvedState)
{
    // Each step: an operation and the state byte sent, or -1 for nothing.
    struct Step
    {
        bool starve;   // SetPowerStarved, else SetTrigger
        BYTE value;
        int sent;
    };
    const std::vector<Step> steps = {
        {false, 1, 1},   // press: sent
        {true, 1, 0},    // starve while held: released for the server
        {true, 1, -1},   // still starved: nothing
        {false, 0, -1},  // release while starved: nothing
        {false, 1, -1},  // press while starved: nothing
        {true, 0, 1},    // energy back while held: pressed again
        {false, 0, 0},   // release: sent
        {true, 1, -1},   // starve with the trigger up: nothing
        {true, 0, -1},
    };
    for (const auto& make : {WEAPONTEST::Cannon(), WEAPONTEST::Launcher()}) {
        std::unique_ptr<cWeaponBase> w(OBJECTS::CreateWeapon(make, &world.User()));
        w->id_ = 0x01020304;
        int n = 0;
        for (const Step& s : steps) {
            world.Sent().clear();
            if (s.starve)
                w->SetPowerStarved(s.value);
            else
                w->SetTrigger(s.value);
            if (s.sent < 0) {
                EXPECT_TRUE(world.Sent().empty()) << "step " << n;
            } else {
                ASSERT_EQ(world.Sent().size(), 1u) << "step " << n;
                const NETWORK::cPacket& p = world.Sent().front();
                ASSERT_EQ(p.length_, 6u);
                const std::vector<BYTE> expect = {3, 4, 3, 2, 1, BYTE(s.sent)};
                EXPECT_EQ(std::vector<BYTE>(p.data_, p.data_ + 6), expect) << "step " << n;
            }
            ++n;
        }
    }
}

TEST_F(WeaponFixture, WithoutATargetTheTurretTakesTheFixedDirection)
{
    cWeaponBase* w = MountCannon();
    w->Update(0.01f, hardpoint, nullptr);
    const MATH::cVector2 expect = MATH::DirectionToAngles(cVector3(0, 100, 10));
    EXPECT_FLOAT_EQ(hardpoint->turret_->angles_.x, expect.x);
    EXPECT_FLOAT_EQ(hardpoint->turret_->angles_.y, expect.y);
    EXPECT_EQ(w->ontarget_, 1);
}

TEST_F(WeaponFixture, BoltsLeaveTowardsAStillTarget)
{
    // Targets ahead of the ship, off to the sides; the ship turned or not.
    const std::vector<cVector3> targets = {{0, 0, 100}, {20, 10, 100}, {-30, -15, 80}, {0, 25, 60}};
    cWeaponBase* w = MountCannon();
    w->SetTrigger(1);
    for (const cVector3& at : targets) {
        OBJECTS::cNetworkShip* t = world.AddShip(9, at);
        w->cooldown_ = 0.0f;
        w->Update(0.01f, hardpoint, t);
        ASSERT_EQ(w->ontarget_, 1) << at.x << " " << at.y << " " << at.z;
        std::vector<cPlasmaBoltCannon_Projectile*> bolts = Bolts(world);
        ASSERT_EQ(bolts.size(), 1u);
        const cVector3 flight = Unit(bolts[0]->velocity_);
        const cVector3 wanted = Unit(at - bolts[0]->position_);
        EXPECT_GT(flight.Dot(wanted), 0.9999f) << at.x << " " << at.y << " " << at.z;
        EXPECT_NEAR(Unit(bolts[0]->direction_).Dot(wanted), 1.0f, 1e-4f);
        world.Universe().projectiles_.remove(bolts[0]);
        delete bolts[0];
        world.Universe().networkships_.erase(9);
        delete t;
    }
}

TEST_F(WeaponFixture, LeadIsCappedAtTheMaximumLeadTime)
{
    // A target far ahead crossing sideways: a bolt of lifetime 1 would need
    // 10 s to get there, so the aim leads by 1 s of the crossing only.
    cWeaponBase* w = MountCannon();
    OBJECTS::cNetworkShip* t = world.AddShip(9, cVector3(0, 0, 1500), nullptr, cVector3(100, 0, 0));
    MATH::cVector2 angles;
    cWeaponBase::ComputeAim(w, 0.0f, hardpoint, t, &angles, 150.0f);
    hardpoint->turret_->SetAngles(angles.x, angles.y);
    hardpoint->turret_->UpdateMatrix();
    const MATH::cMatrix m = hardpoint->turret_->local_ * hardpoint->mount_ * world.User().movement_.world_;
    const cVector3 flight = cVector3(0, 0, 1) * m;
    const cVector3 wanted = Unit(cVector3(100, 0, 1500) - m.GetTranslation());
    EXPECT_GT(flight.Dot(wanted), 0.99999f);
}

TEST_F(WeaponFixture, ClosingSpeedAtOrBelowZeroCountsAsAHundredth)
{
    // The target runs away faster than the bolts: the flight time would be
    // negative (no lead at all); with the floor it is long, capped at 1 s.
    cWeaponBase* w = MountCannon();
    OBJECTS::cNetworkShip* t = world.AddShip(9, cVector3(0, 0, 100), nullptr, cVector3(0, 200, 400));
    MATH::cVector2 angles;
    cWeaponBase::ComputeAim(w, 0.0f, hardpoint, t, &angles, 150.0f);
    hardpoint->turret_->SetAngles(angles.x, angles.y);
    hardpoint->turret_->UpdateMatrix();
    const MATH::cMatrix m = hardpoint->turret_->local_ * hardpoint->mount_ * world.User().movement_.world_;
    const cVector3 flight = cVector3(0, 0, 1) * m;
    const cVector3 led = Unit(cVector3(0, 200, 500) - m.GetTranslation());
    EXPECT_GT(flight.Dot(led), 0.9999f);
}

TEST_F(WeaponFixture, ClampedAimHoldsTheCooldownAtZeroAndFiresWhenBackOnTarget)
{
    cWeaponBase* w = MountCannon();
    w->SetTrigger(1);
    OBJECTS::cNetworkShip* t = world.AddShip(9, cVector3(0, 0, -100));   // behind
    w->cooldown_ = 0.05f;
    w->Update(0.1f, hardpoint, t);
    EXPECT_EQ(w->ontarget_, 0);
    EXPECT_FLOAT_EQ(w->cooldown_, 0.0f);
    EXPECT_TRUE(Bolts(world).empty());

    t->movement_.world_.SetTranslation(cVector3(0, 0, 100));
    w->Update(0.001f, hardpoint, t);
    EXPECT_EQ(w->ontarget_, 1);
    EXPECT_EQ(Bolts(world).size(), 1u);
    EXPECT_FLOAT_EQ(w->cooldown_, 0.1f);
    EXPECT_EQ(w->shots_, 1u);
}

TEST_F(WeaponFixture, OneBoltPerUpdateHoweverLongTheFrame)
{
    cWeaponBase* w = MountCannon(WEAPONTEST::Cannon(150, 1, 1000));
    w->SetTrigger(1);
    w->Update(0.5f, hardpoint, nullptr);
    w->Update(0.5f, hardpoint, nullptr);
    EXPECT_EQ(Bolts(world).size(), 2u);
    EXPECT_EQ(w->shots_, 2u);
}

TEST_F(WeaponFixture, StarvedOrReleasedCannonsDoNotFire)
{
    cWeaponBase* w = MountCannon();
    w->Update(0.1f, hardpoint, nullptr);   // trigger up
    w->SetTrigger(1);
    w->SetPowerStarved(1);
    w->Update(0.1f, hardpoint, nullptr);
    EXPECT_TRUE(Bolts(world).empty());
    EXPECT_FLOAT_EQ(w->cooldown_, 0.0f);
}

// Each shot adds 1 / fire rate to the wait: at 0 the first shot leaves and
// the wait never ends; below 0 the wait never starts, and one shot leaves
// per update. An infinite rate is a zero wait.
TEST_F(WeaponFixture, FireRatesAtOrBelowZeroKeepTheirArithmetic)
{
    struct sCase
    {
        float rate;
        size_t bolts;   // after five updates
    };
    for (const sCase& c : {sCase{0.0f, 1}, sCase{-5.0f, 5}, sCase{std::numeric_limits<float>::infinity(), 5}}) {
        world.Universe().Clear();
        cWeaponBase* w = MountCannon(WEAPONTEST::Cannon(150, 1, c.rate));
        w->SetTrigger(1);
        for (int i = 0; i < 5; ++i)
            w->Update(0.1f, hardpoint, nullptr);
        EXPECT_EQ(Bolts(world).size(), c.bolts) << c.rate;
        if (c.rate == 0.0f)
            EXPECT_TRUE(std::isinf(w->cooldown_));
        else
            EXPECT_LE(w->cooldown_, 0.0f) << c.rate;
    }
}

TEST_F(WeaponFixture, AnotherPlayersCannonFiresOnItsTriggerAlone)
{
    // The weapon processor sets the trigger directly; the player's energy
    // plays no part.
    OBJECTS::cNetworkShip* other = world.AddShip(5, cVector3(0, 0, 50));
    cWeaponBase* w = OBJECTS::CreateWeapon(WEAPONTEST::Cannon(), other);
    OBJECTS::cHardPoint* h = cWorld::Mount(*other, w);
    world.User().levels_[OBJECTS::cUserShip::ENERGY_WEAPON] = 0.0f;
    w->trigger_ = 1;
    w->Update(0.02f, h, nullptr);
    std::vector<cPlasmaBoltCannon_Projectile*> bolts = Bolts(world);
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_EQ(bolts[0]->ownerid_, 5u);
    EXPECT_FLOAT_EQ(bolts[0]->damage_, 10.0f);
    EXPECT_FLOAT_EQ(bolts[0]->life_, 1.0f);
    EXPECT_TRUE(world.Sent().empty());
}

TEST_F(WeaponFixture, NothingIsFiredOutsideSpaceOrWithoutATurret)
{
    cWeaponBase* w = MountCannon();
    w->SetTrigger(1);
    OBJECTS::cHardPoint bare;
    w->Update(0.1f, &bare, nullptr);   // no turret to aim
    w->Update(0.1f, nullptr, nullptr);
    EXPECT_TRUE(Bolts(world).empty());
}
