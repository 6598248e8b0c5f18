// Packet type 3: other ships' triggers and damage to the player's ship.
#include <limits>
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_tanksystem.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_weaponbase.h"
#include "tests/procs/t_procs.h"

using namespace PROCSTEST;

namespace {

// A shield tank holding `level` of 100.
OBJECTS::cTankSystem ShieldTank(float level)
{
    OBJECTS::cTankSystem tank;
    tank.kind_ = OBJECTS::cUserShip::ENERGY_SHIELD;
    tank.capacity_ = 100.0f;
    tank.level_ = level;
    return tank;
}

} // namespace

TEST_F(ProcsFixture, TriggerReachesOnlyWeaponsInTurrets)
{
    NewShip(7);
    auto Equip = [&](BYTE kind, BYTE op) { return Out(2, 7).i(7).b(kind).b(op); };
    Out hp = Equip(2, 1), turret = Equip(3, 1).b(1).i(1), mounted = Equip(4, 1).b(1).i(1), loose = Equip(4, 1).b(0);
    Server(HardPointRecord(hp, 1));
    Server(TurretRecord(turret, 2));
    Server(WeaponDescriptionRecord(mounted, 0).i(50).b(0));
    Server(WeaponDescriptionRecord(loose, 0).i(51));
    OBJECTS::cWeaponBase* inturret = Ship(7)->hardpoints_.front()->turret_->weapon_;
    OBJECTS::cWeaponBase* inlist = Ship(7)->weapons_.front();
    ASSERT_NE(inturret, nullptr);

    Server(Out(3, 1).i(7).i(50).b(1));
    Server(Out(3, 1).i(7).i(51).b(1));
    Server(Out(3, 1).i(8).i(50).b(0));   // unknown ship
    EXPECT_EQ(inturret->trigger_, 1u);
    EXPECT_EQ(inlist->trigger_, 0u);
    EXPECT_TRUE(TakeSent().empty());   // nothing goes back to the server
    Server(Out(3, 1).i(7).i(50).Cut(9));
    EXPECT_EQ(inturret->trigger_, 1u);
    EXPECT_EQ(TakeLog().size(), 1u);
}

// Damage up to the shield level is taken by the shield tanks, more than it
// by the hull alone; a hull falling below 0.1 is reported once, with the
// attacker of the packet that did it.
TEST_F(ProcsFixture, DamageDrainsShieldOrHullAndReportsDestructionOnce)
{
    OBJECTS::cUserShip& ship = User();
    ship.tanks_.push_back(ShieldTank(20.0f));
    ship.levels_[OBJECTS::cUserShip::ENERGY_SHIELD] = 20.0f;
    ship.hull_ = 100.0f;

    Server(Out(3, 255).f(30.0f).i(1));
    EXPECT_EQ(ship.hull_, 70.0f);
    EXPECT_EQ(ship.tanks_.front().level_, 20.0f);
    Server(Out(3, 255).f(20.0f).i(1));
    EXPECT_EQ(ship.hull_, 70.0f);
    EXPECT_EQ(ship.tanks_.front().level_, 0.0f);
    EXPECT_EQ(ship.levels_[OBJECTS::cUserShip::ENERGY_SHIELD], 0.0f);
    EXPECT_TRUE(TakeSent().empty());

    Server(Out(3, 255).f(69.95f).i(0x0A0B0C0D));
    EXPECT_EQ(ship.destroyed_, 1);
    Server(Out(3, 255).f(5.0f).i(2));
    EXPECT_LT(ship.hull_, -4.9f);
    EXPECT_EQ(TakeSent(), (std::vector<std::string>{"06 02 ff 0d 0c 0b 0a"}));
}

TEST_F(ProcsFixture, DamageTheShieldTanksCannotGiveChangesNothing)
{
    // The level says 20 but the tanks hold 5 (the sum lags a frame): the
    // damage is the shield's, whose tanks give nothing, and the hull stays.
    OBJECTS::cUserShip& ship = User();
    ship.tanks_.push_back(ShieldTank(5.0f));
    ship.levels_[OBJECTS::cUserShip::ENERGY_SHIELD] = 20.0f;
    ship.hull_ = 100.0f;
    Server(Out(3, 255).f(10.0f).i(1));
    EXPECT_EQ(ship.hull_, 100.0f);
    EXPECT_EQ(ship.tanks_.front().level_, 5.0f);
    EXPECT_EQ(ship.levels_[OBJECTS::cUserShip::ENERGY_SHIELD], 20.0f);
    EXPECT_TRUE(TakeSent().empty());
}

// Damage is refused only when it would leave a hull that is not a number,
// which never falls below the limit again; an infinite amount is damage
// like any other.
TEST_F(ProcsFixture, DamageIsRefusedOnlyWhenItLeavesNoHull)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct sCase
    {
        const char* what;
        float hull, damage;
        float expecthull;
        int destroyed;
        size_t logged;
    };
    const sCase cases[] = {
        {"not a number", 50.0f, nan, 50.0f, 0, 1},
        {"infinite: the hull is gone", 50.0f, inf, -inf, 1, 0},
        {"minus infinity: the shield tanks cannot take it", 50.0f, -inf, 50.0f, 0, 0},
        {"infinite against an infinite hull", inf, inf, inf, 0, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        OBJECTS::cUserShip& ship = User();
        ship.tanks_.assign(1, ShieldTank(20.0f));
        ship.levels_[OBJECTS::cUserShip::ENERGY_SHIELD] = 20.0f;
        ship.hull_ = c.hull;
        ship.destroyed_ = 0;
        Server(Out(3, 255).f(c.damage).i(9));
        EXPECT_EQ(ship.hull_, c.expecthull);
        EXPECT_EQ(ship.destroyed_, c.destroyed);
        EXPECT_EQ(ship.tanks_.front().level_, 20.0f);
        EXPECT_EQ(TakeLog().size(), c.logged);
        EXPECT_EQ(TakeSent().size(), size_t(c.destroyed));
    }
}

TEST_F(ProcsFixture, DamagedOrMisplacedDamagePacketsChangeNothing)
{
    User().hull_ = 50.0f;
    Server(Out(3, 255).f(std::numeric_limits<float>::quiet_NaN()).i(1));
    Server(Out(3, 255).f(60.0f).Cut(8));   // attacker missing: not applied
    Server(Out(3, 0).Cut(1));
    EXPECT_EQ(TakeLog().size(), 3u);
    EXPECT_EQ(User().hull_, 50.0f);
    EXPECT_EQ(User().destroyed_, 0);

    PROCESSING::SpaceState()->usership_.reset();
    Server(Out(3, 255).f(60.0f).i(1));   // no user ship: dropped
    Dock();
    TakeLog();
    Server(Out(3, 255).f(60.0f).i(1));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(TakeLog().empty());
}
