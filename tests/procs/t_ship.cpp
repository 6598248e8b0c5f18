// Packet type 6: the player's own loadout.
#include <cmath>
#include <limits>
#include "Client/objects/o_ammo.h"
#include "Client/objects/o_convertersystem.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_tanksystem.h"
#include "Client/objects/o_thrusterconfig.h"
#include "Client/objects/o_turret.h"
#include "tests/procs/t_procs.h"

using namespace PROCSTEST;

namespace {

// 48 bytes: type, index, tag, id, input kind, seven floats.
Out& ConverterRecord(Out& o, DWORD type, DWORD id, float efficiency)
{
    return o.i(type).i(0).i(0).i(id).i(2).f(10).f(efficiency).f(1).f(1).f(1).f(1).f(0);
}

// 48 bytes: kind, index, tag, id, capacity, level, six floats.
Out& TankRecord(Out& o, DWORD kind, DWORD id, float capacity, float level)
{
    return o.i(kind).i(0).i(0).i(id).f(capacity).f(level).f(0).f(0).f(3).f(0).f(0).f(0);
}

} // namespace

// The value is only stored: kept as sent, whatever it holds.
TEST_F(ProcsFixture, ShipValueOnlyWithSelectorZero)
{
    Server(Out(6, 0).b(1).f(5.0f));
    EXPECT_EQ(User().servervalue_, 0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    for (float value : {5.0f, inf, -inf, 2.0f}) {
        Server(Out(6, 0).b(0).f(value));
        EXPECT_EQ(User().servervalue_, value);
    }
    Server(Out(6, 0).b(0).f(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(std::isnan(User().servervalue_));
    EXPECT_TRUE(TakeLog().empty());
    Server(Out(6, 0).b(0).f(5.0f));
    Server(Out(6, 0).b(0).Cut(4));
    EXPECT_EQ(User().servervalue_, 5.0f);
    EXPECT_EQ(TakeLog().size(), 1u);
}

// Adding or removing tanks makes the capacities be summed again; a level
// change does not, and one for a tank the ship lacks changes nothing.
TEST_F(ProcsFixture, TanksConvertersAndLevels)
{
    OBJECTS::cUserShip& ship = User();
    Out t1(6, 2), t2(6, 2), c1(6, 2);
    ship.capacitiesvalid_ = 1;
    Server(TankRecord(t1.b(1).b(1), 300, 4, 500.0f, 20.0f));   // kind 300 arrives as 44
    EXPECT_EQ(ship.capacitiesvalid_, 0);
    ASSERT_EQ(ship.tanks_.size(), 1u);
    EXPECT_EQ(ship.tanks_.front().kind_, 44);
    EXPECT_EQ(ship.tanks_.front().level_, 20.0f);
    EXPECT_EQ(ship.tanks_.front().capacity_, 500.0f);
    Server(TankRecord(t2.b(1).b(1), 0, 5, 100.0f, 10.0f));

    ship.capacitiesvalid_ = 1;
    Server(Out(6, 2).b(1).b(2).i(0x100).i(5).f(60.0f));   // kind 0 by its low byte
    Server(Out(6, 2).b(1).b(2).i(0).i(6).f(70.0f));       // no tank 6
    Server(Out(6, 2).b(1).b(2).i(1).i(5).f(80.0f));       // tank 5 is not of kind 1
    EXPECT_EQ(ship.tanks_.back().level_, 60.0f);
    EXPECT_EQ(ship.capacitiesvalid_, 1);
    Server(Out(6, 2).b(1).b(2).i(0).i(5).f(std::numeric_limits<float>::quiet_NaN()));
    Server(Out(6, 2).b(1).b(2).i(0).i(5).Cut(12));
    EXPECT_EQ(ship.tanks_.back().level_, 60.0f);
    EXPECT_EQ(TakeLog().size(), 2u);

    Server(ConverterRecord(c1.b(0).b(1), 1, 9, 0.5f));
    ASSERT_EQ(ship.converters_.size(), 1u);
    EXPECT_EQ(ship.converters_.front().id_, 9u);
    Server(Out(6, 2).b(0).b(0));
    EXPECT_TRUE(ship.converters_.empty());
    Server(Out(6, 2).b(1).b(0));
    EXPECT_TRUE(ship.tanks_.empty());
    EXPECT_EQ(ship.capacitiesvalid_, 0);
}

// The engine record arrives with any operation byte and replaces the whole
// record; the thrust configuration likewise. Damaged ones leave them be.
TEST_F(ProcsFixture, ThrusterAndThrustConfigurationAreReplacedWhole)
{
    OBJECTS::cUserShip& ship = User();
    Out good(6, 2), bad(6, 2), cut(6, 2);
    Server(ConverterRecord(good.b(5).b(77), 0, 3, 2.5f));
    EXPECT_EQ(ship.thruster_->id_, 3u);
    EXPECT_EQ(ship.thruster_->efficiency_, 2.5f);
    Server(ConverterRecord(bad.b(5).b(0), 0, 4, std::numeric_limits<float>::quiet_NaN()));
    Server(ConverterRecord(cut.b(5).b(0), 0, 4, 1.0f).Cut(40));
    EXPECT_EQ(ship.thruster_->id_, 3u);

    Out config(6, 3);
    for (int i = 0; i < 24; ++i)
        config.f(float(i));
    Server(config);
    EXPECT_EQ(ship.thrustconfig_->rotnegfactor_.y, 1.0f);
    EXPECT_EQ(ship.thrustconfig_->rotmax_.z, 17.0f);
    Out cutconfig(6, 3);
    for (int i = 0; i < 23; ++i)
        cutconfig.f(-1.0f);
    Server(cutconfig);
    EXPECT_EQ(ship.thrustconfig_->rotnegfactor_.y, 1.0f);
    EXPECT_EQ(TakeLog().size(), 3u);
}

// Kinds 2, 3, 4 and 6 go exactly as for other ships.
TEST_F(ProcsFixture, OwnHardPointsTurretsAndAmmunition)
{
    OBJECTS::cUserShip& ship = User();
    Out hp(6, 2), turret(6, 2), ammo(6, 2);
    Server(HardPointRecord(hp.b(2).b(1), 4));
    Server(TurretRecord(turret.b(3).b(1).b(1).i(4), 8));
    Server(AmmoRecord(ammo.b(6).b(1), 0, 1, 12));
    ASSERT_EQ(ship.hardpoints_.size(), 1u);
    ASSERT_NE(ship.hardpoints_.front()->turret_, nullptr);
    EXPECT_EQ(ship.hardpoints_.front()->turret_->id_, 8u);
    ASSERT_EQ(ship.ammo_.size(), 1u);
    EXPECT_EQ(ship.ammo_.front().count_, 12u);
}

TEST_F(ProcsFixture, ShipPacketsOutsideSpaceAreDropped)
{
    Dock();
    TakeLog();
    Out tank(6, 2);
    Server(TankRecord(tank.b(1).b(1), 0, 1, 10.0f, 1.0f));
    Server(Out(6, 0).Cut(1));
    EXPECT_TRUE(TakeLog().empty());
}
