// The test server's fighting, read by the client's own processors: the
// weapons both sides get, whether the server's turrets agree with the
// client's, hits on the world's ships and on the player.
#include <algorithm>
#include <cmath>

#include "Client/objects/o_ammo.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_weaponbase.h"
#include "tests/procs/t_procs.h"
#include "tools/devserver/ds_combat.h"
#include "tools/devserver/ds_playership.h"
#include "tools/devserver/ds_world.h"

using namespace PROCSTEST;
using DEVSERVER::cCombat;
using DEVSERVER::cPlayerShip;
using DEVSERVER::cWorld;
using DEVSERVER::sGun;

namespace {

const DWORD kWanderer = 0;
const DWORD kTrader = 1;

struct CombatFixture : ProcsFixture
{
    CombatFixture() : world([this] { return clock; }), combat(world, player)
    {
        combat.log_ = [this](const std::string& line) { log.push_back(line); };
        world.playership_ = &player;
        Launch();
        User().UpdateSystems(0.001f);   // the levels summed once; no refill after
    }

    // Into space with the player's ship as it is now.
    void Launch()
    {
        world.Leave();
        combat.Leave();
        world.Enter(out);
        combat.Enter();
        Deliver();
    }

    void Deliver()
    {
        for (const NETWORK::cPacket& p : out)
            Server(p);
        out.clear();
    }

    // The client's movement report: the player at `at`, its nose turned by
    // `heading` about y.
    void Report(const MATH::cVector3& at, float heading = 0.0f, MATH::cVector3 velocity = MATH::cVector3())
    {
        MATH::sMovementState m = Movement(at, velocity);
        m.orientation = MATH::cQuaternion(std::cos(heading * 0.5f), 0.0f, std::sin(heading * 0.5f), 0.0f);
        NETWORK::cPacket report(2);
        report.AppendByte(0);
        report.AppendMovement(m);
        report.AppendInt(clock);
        combat.Receive(report, out);
    }
    void Send(NETWORK::cPacket p) { EXPECT_TRUE(combat.Receive(p, out)); }
    void Target(DWORD id) { Send(Out(2, 4).b(id ? 1 : 0).i(id).p); }
    void Trigger(DWORD weapon, BYTE state)
    {
        NETWORK::cPacket p(3);
        p.AppendInt(weapon);
        p.AppendByte(state);
        Send(p);
    }
    // The player just behind ship i, nose on it.
    void Behind(DWORD i, float distance)
    {
        const MATH::sMovementState s = cWorld::ShipMovement(i, world.Time());
        const MATH::cVector3 nose(s.velocity.x, 0.0f, s.velocity.z);
        const MATH::cVector3 back = nose * (-distance / std::sqrt(nose.LengthSquared()));
        Report(s.position + back, std::atan2(nose.x, nose.z));
    }
    // Seconds of server rounds, the packets delivered to the client.
    void Run(float seconds, float dt = 0.05f)
    {
        for (float t = 0.0f; t < seconds; t += dt) {
            world.Tick(dt, out);
            combat.Tick(dt, out);
            clock += DWORD(dt * 10000.0f);
            resource.gameclock_ = clock;
            Deliver();
        }
    }

    DWORD clock = 70000;
    cPlayerShip player;
    cWorld world;
    cCombat combat;
    cWorld::tPackets out;
    std::vector<std::string> log;
};

} // namespace

TEST_F(CombatFixture, BothSidesAreArmed)
{
    OBJECTS::cUserShip& own = User();
    const std::vector<sGun> guns = cWorld::PlayerGuns(player);
    ASSERT_EQ(own.hardpoints_.size(), guns.size());
    ASSERT_EQ(own.ammo_.size(), 1u);
    EXPECT_EQ(own.ammo_.front().count_, cPlayerShip::kStartMissiles);
    for (size_t k = 0; k < guns.size(); ++k) {
        SCOPED_TRACE(k);
        OBJECTS::cHardPoint* h = *std::next(own.hardpoints_.begin(), long(k));
        EXPECT_EQ(h->id_, guns[k].hardpoint);
        ASSERT_NE(h->turret_, nullptr);
        ASSERT_NE(h->turret_->weapon_, nullptr);
        EXPECT_EQ(h->turret_->weapon_->id_, guns[k].weaponid);
        EXPECT_EQ(h->turret_->weapon_->kind_, guns[k].kind);
        // The launcher fires the ship's missiles; the cannon needs none.
        EXPECT_EQ(h->turret_->weapon_->ammo_ != nullptr, guns[k].kind == 1);
    }
    EXPECT_EQ(own.hull_, cPlayerShip::kHullMax);
    EXPECT_EQ(own.type_, cPlayerShip::kStartHull);
    for (DWORD i = 0; i < cWorld::kDefaultShipCount; ++i) {
        OBJECTS::cNetworkShip* ship = Ship(cWorld::ShipId(i));
        ASSERT_NE(ship, nullptr);
        ASSERT_EQ(ship->hardpoints_.size(), 2u);
        for (OBJECTS::cHardPoint* h : ship->hardpoints_)
            ASSERT_TRUE(h->turret_ && h->turret_->weapon_);
    }
    EXPECT_TRUE(TakeSent().empty());
}

// The server fires only where the client's turret can turn, so that what
// it decides is what the player sees.
TEST_F(CombatFixture, ServerTurretsTurnAsTheClientsDo)
{
    OBJECTS::cUserShip& own = User();
    MATH::sMovementState at = Movement(MATH::cVector3(10.0f, 5.0f, -20.0f));
    at.orientation = MATH::cQuaternion(std::cos(0.3f), 0.0f, std::sin(0.3f), 0.0f);
    own.movement_.SetState(at);
    NewShip(900);
    OBJECTS::cNetworkShip* mark = Ship(900);
    const struct { float x, y, z; } points[] = {
        {0, 0, 100}, {0, 20, 100}, {0, -20, 100}, {0, 50, 100}, {0, -50, 100}, {30, 0, 100}, {-30, 0, 100},
        {60, 0, 100}, {0, 0, -100}, {100, 0, 0}, {0, 100, 0}, {5, -3, 40},
    };
    const std::vector<sGun> guns = cWorld::PlayerGuns(player);
    MATH::cMatrix turn;
    turn.SetRotation(at.orientation);
    int aimable = 0;
    for (const auto& p : points) {
        const MATH::cVector3 world = MATH::cVector3(p.x, p.y, p.z) * turn + at.position;
        mark->movement_.SetState(Movement(world));
        for (size_t k = 0; k < guns.size(); ++k) {
            SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z << " gun " << k);
            OBJECTS::cHardPoint* h = *std::next(own.hardpoints_.begin(), long(k));
            MATH::cVector2 angles;
            OBJECTS::cWeaponBase::ComputeAim(h->turret_->weapon_, 0.0f, h, mark, &angles, 1e6f);
            const bool client = h->turret_->SetAngles(angles.x, angles.y);
            EXPECT_EQ(cCombat::CanAim(guns[k], at, world), client);
            aimable += client;
        }
    }
    // Ahead, a little off it and higher up, not lower, behind or abeam.
    EXPECT_EQ(aimable, 2 * 6);

    // A ship of the world turns one of its turrets to any side. (A shot that
    // fast needs no lead from a moving ship.)
    for (DWORD i = 0; i < cWorld::kDefaultShipCount; ++i) {
        const MATH::sMovementState s = cWorld::ShipMovement(i, 0.0);
        OBJECTS::cNetworkShip* ship = Ship(cWorld::ShipId(i));
        const std::vector<sGun> shipguns = cWorld::ShipGuns(i);
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z << " ship " << i);
            const MATH::cVector3 point = s.position + MATH::cVector3(p.x, p.y, p.z);
            mark->movement_.SetState(Movement(point));
            bool any = false;
            for (size_t k = 0; k < shipguns.size(); ++k) {
                OBJECTS::cHardPoint* h = *std::next(ship->hardpoints_.begin(), long(k));
                MATH::cVector2 angles;
                OBJECTS::cWeaponBase::ComputeAim(h->turret_->weapon_, 0.0f, h, mark, &angles, 1e6f);
                const bool server = cCombat::CanAim(shipguns[k], s, point);
                EXPECT_EQ(server, h->turret_->SetAngles(angles.x, angles.y));
                any = any || server;
            }
            EXPECT_TRUE(any);
        }
    }
}

TEST(CombatGeometry, ShotsReachWhatTheyPassWithinReach)
{
    const MATH::cVector3 o;
    const struct { MATH::cVector3 at, moving; float expected; } cases[] = {
        {{0, 0, 50}, {0, 0, 0}, 0.5f},       // straight ahead, half a second away
        {{2.5f, 0, 50}, {0, 0, 0}, 0.5f},    // grazing within the radius
        {{4, 0, 50}, {0, 0, 0}, -1.0f},      // passing beside it
        {{0, 0, -10}, {0, 0, 0}, -1.0f},     // behind the muzzle
        {{0, 0, 150}, {0, 0, 0}, -1.0f},     // beyond its reach
        {{-10, 0, 50}, {20, 0, 0}, 0.5f},    // crossing its path in time
        {{0, 0, 1}, {0, 0, 0}, 0.0f},        // already there
    };
    for (const auto& c : cases) {
        const float t = cCombat::Reaches(o, MATH::cVector3(0, 0, 100), 1.0f, c.at, c.moving, 3.0f);
        if (c.expected < 0.0f)
            EXPECT_LT(t, 0.0f) << c.at.x << " " << c.at.z;
        else
            EXPECT_NEAR(t, c.expected, 0.02f) << c.at.x << " " << c.at.z;
    }
}

// The player fires at the Wanderer: its status falls in the client, then it
// is removed with an explosion, and comes back later.
TEST_F(CombatFixture, PlayerShotsWearDownAndDestroyAShipThatComesBack)
{
    const DWORD id = cWorld::ShipId(kWanderer);
    Behind(kWanderer, 60.0f);
    Target(id);
    Trigger(41, 1);
    Run(0.5f);
    OBJECTS::cNetworkShip* ship = Ship(id);
    ASSERT_NE(ship, nullptr);
    EXPECT_LT(ship->shield_, cWorld::kStartShield);
    EXPECT_EQ(ship->shield_, world.Shield(kWanderer));
    EXPECT_EQ(world.Hull(kTrader), cWorld::kHullMax);

    // Missiles as well, until it is gone: removed with its explosion.
    const size_t bursts = resource.particles_->systems_.size();
    Trigger(42, 1);
    for (int step = 0; step < 100 && Ship(id); ++step) {
        Behind(kWanderer, 60.0f);
        Run(0.1f);
    }
    EXPECT_EQ(Ship(id), nullptr);
    EXPECT_FALSE(world.Alive(kWanderer));
    EXPECT_GT(resource.particles_->systems_.size(), bursts);
    EXPECT_LT(combat.Missiles(), cPlayerShip::kStartMissiles);
    EXPECT_NE(std::find(log.begin(), log.end(), "Wanderer destroyed"), log.end());

    // Gone means gone: no movements, and a request is not answered.
    Trigger(41, 0);
    Trigger(42, 0);
    Run(1.0f);
    EXPECT_EQ(Ship(id), nullptr);
    EXPECT_TRUE(TakeSent().empty());

    Run(cWorld::kRespawnDelay);
    ASSERT_NE(Ship(id), nullptr);
    EXPECT_EQ(Ship(id)->hull_, cWorld::kHullMax);
    EXPECT_EQ(Ship(id)->hardpoints_.size(), 2u);
}

// Without a target the turrets rest looking along the nose: a ship there
// is hit, one off to the side is not.
TEST_F(CombatFixture, WithoutATargetShotsGoAlongTheNose)
{
    Behind(kWanderer, 60.0f);
    Trigger(41, 1);
    Run(0.5f);
    EXPECT_LT(world.Shield(kWanderer), cWorld::kStartShield);
    Trigger(41, 0);
    Run(1.0f);   // the last bolts arrive

    const float shield = world.Shield(kWanderer);
    const MATH::sMovementState s = cWorld::ShipMovement(kWanderer, world.Time());
    Report(s.position + MATH::cVector3(0.0f, 0.0f, -60.0f), 0.3f);
    Trigger(41, 1);
    Run(0.5f);
    EXPECT_EQ(world.Shield(kWanderer), shield);
}

TEST_F(CombatFixture, NoShotWhereTheTurretCannotTurn)
{
    // Targeted, but straight behind the player.
    const MATH::sMovementState s = cWorld::ShipMovement(kWanderer, 0.0);
    Report(s.position + MATH::cVector3(0.0f, 0.0f, 50.0f));
    Target(cWorld::ShipId(kWanderer));
    Trigger(41, 1);
    Trigger(42, 1);
    Run(1.0f);
    EXPECT_EQ(world.Shield(kWanderer), cWorld::kStartShield);
    EXPECT_EQ(combat.Missiles(), cPlayerShip::kStartMissiles);
}

// Targeting the Wanderer in its range makes it fire back; the hits come as
// damage, the shield first; letting go of the target ends it.
TEST_F(CombatFixture, TheTargetedShipFightsBack)
{
    const DWORD id = cWorld::ShipId(kWanderer);
    const MATH::sMovementState s = cWorld::ShipMovement(kWanderer, 0.0);
    const MATH::cVector3 far = s.position + MATH::cVector3(0.0f, 0.0f, -600.0f);
    Report(far);
    Target(id);
    Run(1.0f);
    EXPECT_FALSE(combat.Attacking(kWanderer));
    EXPECT_EQ(User().hull_, cPlayerShip::kHullMax);

    OBJECTS::cUserShip& own = User();
    Report(s.position + MATH::cVector3(0.0f, 0.0f, -150.0f));
    Run(0.1f);
    EXPECT_TRUE(combat.Attacking(kWanderer));
    OBJECTS::cNetworkShip* ship = Ship(id);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->targetmode_, 255);
    for (OBJECTS::cHardPoint* h : ship->hardpoints_)
        EXPECT_EQ(h->turret_->weapon_->trigger_, 1u);

    // Without the energy systems' refill the shield soon gives out.
    for (int step = 0; step < 100 && own.hull_ == cPlayerShip::kHullMax; ++step) {
        Report(s.position + MATH::cVector3(0.0f, 0.0f, -150.0f));
        Run(0.1f);
    }
    EXPECT_LT(own.hull_, cPlayerShip::kHullMax);
    EXPECT_LT(own.levels_[OBJECTS::cUserShip::ENERGY_SHIELD], 50.0f);
    EXPECT_NE(std::find(log.begin(), log.end(), "player hit by Wanderer for 10"), log.end());

    Target(0);
    Run(0.1f);
    EXPECT_FALSE(combat.Attacking(kWanderer));
    EXPECT_EQ(ship->targetmode_, 0);
    for (OBJECTS::cHardPoint* h : ship->hardpoints_)
        EXPECT_EQ(h->turret_->weapon_->trigger_, 0u);

    // The Trader never does.
    Report(cWorld::ShipMovement(kTrader, world.Time()).position + MATH::cVector3(0.0f, 0.0f, -100.0f));
    Target(cWorld::ShipId(kTrader));
    Run(1.0f);
    EXPECT_FALSE(combat.Attacking(kTrader));
}

TEST_F(CombatFixture, TheDestroyedPlayerIsAnswered)
{
    DWORD by = 0;
    combat.ondestroyed_ = [&](DWORD attacker) { by = attacker; };
    const MATH::sMovementState s = cWorld::ShipMovement(kWanderer, 0.0);
    Report(s.position + MATH::cVector3(0.0f, 0.0f, -100.0f));
    Target(cWorld::ShipId(kWanderer));
    for (int step = 0; step < 400 && !User().destroyed_; ++step)
        Run(0.1f);
    ASSERT_TRUE(User().destroyed_);
    // The client's report, as it queued it.
    const std::vector<std::string> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "06 02 ff 65 00 00 00");
    Send(Out(2, 255).i(cWorld::ShipId(kWanderer)).p);
    EXPECT_EQ(by, cWorld::ShipId(kWanderer));
    EXPECT_FALSE(combat.InSpace());
    EXPECT_FALSE(combat.Attacking(kWanderer));
}

// Triggers are passed on to whoever shows this player to others; loose or
// unknown weapons are passed on too, and change nothing here.
TEST_F(CombatFixture, TriggersArePassedOnAndDamagedPacketsDropped)
{
    std::vector<std::pair<DWORD, BYTE>> relayed;
    combat.ontrigger_ = [&](DWORD weapon, BYTE state) { relayed.push_back({weapon, state}); };
    Trigger(41, 1);
    Trigger(77, 1);
    Trigger(41, 0);
    EXPECT_EQ(relayed, (std::vector<std::pair<DWORD, BYTE>>{{41, 1}, {77, 1}, {41, 0}}));
    // Other packets are not combat's alone, and ones of the wrong length
    // are none of its business.
    EXPECT_FALSE(combat.Receive(Out(2, 9).i(3).i(1).p, out));
    EXPECT_FALSE(combat.Receive(Out(4, 0).i(1).p, out));
    EXPECT_FALSE(combat.Receive(Out(2, 4).b(1).p, out));
    EXPECT_FALSE(combat.Receive(Out(2, 255).i(101).i(0).p, out));
    NETWORK::cPacket cut(3);
    cut.AppendInt(41);
    EXPECT_FALSE(combat.Receive(cut, out));
    EXPECT_EQ(relayed.size(), 3u);
    // A movement that is not a number leaves the player where it was.
    Report(MATH::cVector3(1.0f, 2.0f, 3.0f));
    Report(MATH::cVector3(std::nanf(""), 0.0f, 0.0f));
    EXPECT_EQ(combat.Player().position.y, 2.0f);
    EXPECT_TRUE(combat.InSpace());
    EXPECT_TRUE(out.empty());
}

// Each missile fired is a round gone from the player's ship: launched again
// (or docked), the ship carries what is left. A launcher fires only the
// rounds it was armed with, as the client's does; without any it is sent
// unarmed.
TEST_F(CombatFixture, MissilesFiredAreGoneFromThePlayersShip)
{
    Behind(kWanderer, 60.0f);
    Target(cWorld::ShipId(kWanderer));
    Trigger(cPlayerShip::kMissileWeaponId, 1);
    Run(1.0f);
    const DWORD left = player.Missiles();
    EXPECT_LT(left, cPlayerShip::kStartMissiles);
    EXPECT_EQ(combat.Missiles(), left);
    Launch();
    ASSERT_EQ(User().ammo_.size(), 1u);
    EXPECT_EQ(User().ammo_.front().count_, left);

    // Two left and five of another kind, at the Trader: its shield takes
    // the two, nothing reaches the hull, the other kind stays aboard.
    ASSERT_EQ(player.TradeAmmo(true, 0, 0, left - 2), cPlayerShip::RESULT_DONE);
    ASSERT_EQ(player.TradeAmmo(false, 0, 1, 5), cPlayerShip::RESULT_DONE);
    Launch();
    Behind(kTrader, 60.0f);
    Target(cWorld::ShipId(kTrader));
    Trigger(cPlayerShip::kMissileWeaponId, 1);
    Run(3.0f);
    EXPECT_EQ(world.Shield(kTrader), cWorld::kStartShield - 80.0f);
    EXPECT_EQ(world.Hull(kTrader), cWorld::kHullMax);
    EXPECT_EQ(player.Rounds(0, 0), 0u);
    EXPECT_EQ(player.Rounds(0, 1), 5u);
    ASSERT_EQ(player.TradeAmmo(true, 0, 1, 5), cPlayerShip::RESULT_DONE);
    Launch();
    EXPECT_TRUE(User().ammo_.empty());
    const OBJECTS::cHardPoint* launcher = User().hardpoints_.back();
    ASSERT_TRUE(launcher->turret_ && launcher->turret_->weapon_);
    EXPECT_EQ(launcher->turret_->weapon_->ammo_, nullptr);
}

// A hull bought and transferred to is the ship flown and fought with: the
// client flies its hull with its own hard points, other clients see it, the
// weapons left on the old ship fire nothing and one mounted on the new ship
// fires.
TEST_F(CombatFixture, ATransferChangesTheShipFlownAndFoughtWith)
{
    ASSERT_EQ(player.BuyHull(0), cPlayerShip::RESULT_DONE);
    ASSERT_EQ(player.Transfer(player.Ships().back().id), cPlayerShip::RESULT_DONE);
    ASSERT_EQ(player.TradeTurret(false, 0, 0), cPlayerShip::RESULT_DONE);
    ASSERT_EQ(player.TradeWeapon(false, 0, 0), cPlayerShip::RESULT_DONE);
    const DWORD weapon = player.Flown().weapons.front().id;
    ASSERT_EQ(player.Mount(1, player.Flown().turrets.front().id, weapon), cPlayerShip::RESULT_DONE);
    Launch();
    EXPECT_EQ(User().type_, 0u);
    ASSERT_EQ(User().hardpoints_.size(), 1u);
    EXPECT_TRUE(User().ammo_.empty());
    cWorld::SendPlayerShip(1001, "other", player, out);
    Deliver();
    ASSERT_NE(Ship(1001), nullptr);
    EXPECT_EQ(Ship(1001)->type_, 0u);
    EXPECT_EQ(Ship(1001)->hardpoints_.size(), 1u);

    Behind(kWanderer, 60.0f);
    Trigger(cPlayerShip::kPlasmaWeaponId, 1);
    Trigger(cPlayerShip::kMissileWeaponId, 1);
    Run(0.5f);
    EXPECT_EQ(world.Shield(kWanderer), cWorld::kStartShield);
    EXPECT_EQ(player.Ships().front().ammo.front().count, cPlayerShip::kStartMissiles);
    Trigger(weapon, 1);
    Run(0.5f);
    EXPECT_LT(world.Shield(kWanderer), cWorld::kStartShield);

    // Back in the first ship: its hull and weapons again.
    ASSERT_EQ(player.Transfer(cPlayerShip::kStartShipId), cPlayerShip::RESULT_DONE);
    Launch();
    EXPECT_EQ(User().type_, cPlayerShip::kStartHull);
    EXPECT_EQ(User().hardpoints_.size(), 2u);
    EXPECT_EQ(cWorld::PlayerGuns(player).size(), 2u);
}
