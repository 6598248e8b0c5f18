// The player's ship: energy flows between tanks and converters, weapon
// energy, thrust from the inputs, the reports to the server and the camera.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_render.h"
#include "Client/network/n_statechangeprocessor.h"
#include "Client/objects/o_convertersystem.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_tanksystem.h"
#include "Client/objects/o_thrusterconfig.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_universe.h"
#include "Shared/network/n_packetparser.h"
#include "platform/fmod/fmod_layer.h"
#include "t_shipfixture.h"

using namespace OBJECTS;
using SHIPTEST::cFakeWeapon;

namespace {

struct UserShipFixture : SHIPTEST::ShipFixture
{
};

// Builds a tank of the given kind, id, level and capacity for the energy tests.
cTankSystem Tank(BYTE kind, DWORD id, float level, float capacity)
{
    cTankSystem tank;
    tank.kind_ = kind;
    tank.id_ = id;
    tank.level_ = level;
    tank.capacity_ = capacity;
    return tank;
}

// The input kind goes to inputkind_ and the output kind to type_; input is the most drawn per
// second and efficiency the share of it that arrives.
cConverterSystem Converter(BYTE in, BYTE out, float input, float efficiency)
{
    cConverterSystem converter;
    converter.inputkind_ = in;
    converter.type_ = out;
    converter.input_ = input;
    converter.efficiency_ = efficiency;
    return converter;
}

// Levels of the tanks of one kind in list order, so the order of fills and drains can be checked.
std::vector<float> Levels(const cUserShip& ship, BYTE kind)
{
    std::vector<float> levels;
    for (const cTankSystem& tank : ship.tanks_)
        if (tank.kind_ == kind)
            levels.push_back(tank.level_);
    return levels;
}

// memcpy reads the four bytes at any offset without an aligned load, in the machine's byte order.
float FloatAt(const std::vector<BYTE>& bytes, size_t offset)
{
    float f;
    std::memcpy(&f, &bytes[offset], 4);
    return f;
}

DWORD IntAt(const std::vector<BYTE>& bytes, size_t offset)
{
    DWORD d;
    std::memcpy(&d, &bytes[offset], 4);
    return d;
}

} // namespace

TEST(UserShip, StartsWithFullHullEmptyLevelsAndTheDefaultEngine)
{
    cUserShip ship;
    EXPECT_EQ(ship.hull_, 100.0f);
    EXPECT_EQ(ship.hullmax_, 100.0f);
    // Every energy kind starts with level 0 and capacity 500 until tanks are summed.
    for (int kind = 0; kind < cUserShip::ENERGY_KINDS; ++kind) {
        EXPECT_EQ(ship.levels_[kind], 0.0f);
        EXPECT_EQ(ship.capacities_[kind], 500.0f);
    }
    EXPECT_EQ(ship.model_, nullptr);
    ASSERT_NE(ship.thruster_, nullptr);
    ASSERT_NE(ship.thrustconfig_, nullptr);
    EXPECT_EQ(ship.thrustconfig_->rotnegfactor_.x, 0.9f);
}

// Two fuel tanks of 100, the first holding 50 (a total of 50 of 200).
TEST(UserShip, AdjustTankEnergyFillsAndDrainsInListOrderOrRefusesTheWhole)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        float amount;
        signed char kind;
        bool ok;
        float first, second;
    } rows[] = {
        {"fill spills into the next tank", 80.0f, 0, true, 100.0f, 30.0f},
        {"fill just below the capacity", 149.0f, 0, true, 100.0f, 99.0f},
        {"fill to exactly the capacity is refused", 150.0f, 0, false, 50.0f, 0.0f},
        {"drain to exactly empty", -50.0f, 0, true, 0.0f, 0.0f},
        {"drain more than stored", -60.0f, 0, false, 50.0f, 0.0f},
        {"no tanks of the kind: fill", 1.0f, 1, false, 50.0f, 0.0f},
        {"no tanks of the kind: drain", -1.0f, 1, false, 50.0f, 0.0f},
        {"kind past the last", 1.0f, 5, false, 50.0f, 0.0f},
        {"negative kind", 1.0f, -1, false, 50.0f, 0.0f},
        {"not a number", nan, 0, false, 50.0f, 0.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        cUserShip ship;
        // A kind 2 tank sits between the two fuel tanks; the check at 841 shows it is never
        // touched by a kind 0 change.
        ship.tanks_ = {Tank(0, 1, 50.0f, 100.0f), Tank(2, 9, 5.0f, 10.0f), Tank(0, 2, 0.0f, 100.0f)};
        ship.levels_[0] = 50.0f;
        // Each row starts from a fresh ship, so a refused change must leave the levels, and
        // levels_[0], at the starting 50.
        EXPECT_EQ(ship.AdjustTankEnergy(row.amount, row.kind), row.ok);
        EXPECT_EQ(Levels(ship, 0), (std::vector<float>{row.first, row.second}));
        EXPECT_EQ(Levels(ship, 2), std::vector<float>{5.0f});
        EXPECT_EQ(ship.levels_[0], row.first + row.second);
    }

    cUserShip ship;
    ship.tanks_ = {Tank(0, 1, 20.0f, 100.0f), Tank(0, 2, 30.0f, 100.0f)};
    // Draining takes from the first tank of the kind first: 20 empties tank 1, the other 15 come
    // from tank 2, which keeps 15.
    EXPECT_TRUE(ship.AdjustTankEnergy(-35.0f, 0));
    EXPECT_EQ(Levels(ship, 0), (std::vector<float>{0.0f, 15.0f}));
}

TEST(UserShip, TankSumsCapacitiesOnceAndLevelsEveryFrame)
{
    cUserShip ship;
    ship.tanks_ = {Tank(0, 1, 10.0f, 100.0f), Tank(4, 2, 5.0f, 50.0f), Tank(0, 3, 1.0f, 20.0f),
                   Tank(44, 4, 7.0f, 70.0f)};   // a kind no ship knows
    // Kind 44 is skipped rather than written out of range; kind 1 has no tank and stays at 0.
    ship.UpdateSystems(0.0f);
    EXPECT_EQ(ship.capacities_[0], 120.0f);
    EXPECT_EQ(ship.capacities_[4], 50.0f);
    EXPECT_EQ(ship.capacities_[1], 0.0f);
    // Kind 0 levels are summed: 10 + 1 = 11, against capacities 100 + 20 = 120.
    EXPECT_EQ(ship.levels_[0], 11.0f);
    ship.tanks_.front().capacity_ = 1000.0f;
    ship.tanks_.front().level_ = 30.0f;
    ship.UpdateSystems(0.0f);
    EXPECT_EQ(ship.capacities_[0], 120.0f);   // until the tank list is said to have changed
    // Levels are summed again on every call (30 + 1), while capacities stay cached.
    EXPECT_EQ(ship.levels_[0], 31.0f);
    ship.capacitiesvalid_ = 0;
    ship.UpdateSystems(0.0f);
    // Clearing capacitiesvalid_ makes the next call sum capacities again: 1000 + 20.
    EXPECT_EQ(ship.capacities_[0], 1020.0f);
}

// Plasma (kind 1) made from fuel (kind 0), one second at a time.
TEST(UserShip, ConvertersRunOnlyWithInputAndRoomAndFillWhatCannotBeStored)
{
    const struct {
        const char* what;
        float fuel, plasma, plasmacapacity;
        float fuelafter, plasmaafter;
    } rows[] = {
        // a = (100 - 40) + 0.04, limited to the input of 10; 10 x 0.5 made.
        {"converts up to its input", 50.0f, 40.0f, 100.0f, 40.0f, 45.0f},
        // a = 0.5 + 0.04 = 0.54 drained; 0.27 would fit, but the call needs
        // room above the stored sum: it is stored.
        {"draws what fills the output", 50.0f, 99.5f, 100.0f, 49.46f, 99.77f},
        {"output full: nothing", 50.0f, 100.0f, 100.0f, 50.0f, 100.0f},
        {"input at 0.01: nothing", 0.01f, 0.0f, 100.0f, 0.01f, 0.0f},
        // a = 0.01 + 0.04 = 0.05 drained; 0.025 more does not fit below the
        // capacity, so the output tanks are set full.
        {"output cannot take it: drained once, output full", 50.0f, 99.99f, 100.0f, 49.95f, 100.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        cUserShip ship;
        // The fuel tank's capacity of 1000 never limits the draw; only the fuel level, the plasma
        // room and the converter's input of 10 do.
        ship.tanks_ = {Tank(0, 1, row.fuel, 1000.0f), Tank(1, 2, row.plasma, row.plasmacapacity)};
        ship.converters_ = {Converter(0, 1, 10.0f, 0.5f)};
        // With dt 1 the converter can draw up to its full input of 10 in this one call.
        ship.UpdateSystems(1.0f);
        EXPECT_NEAR(Levels(ship, 0)[0], row.fuelafter, 1e-3);
        EXPECT_NEAR(Levels(ship, 1)[0], row.plasmaafter, 1e-3);
    }
}

TEST(UserShip, AConverterOfAKindThisClientDoesNotKnowDoesNothing)
{
    cUserShip ship;
    ship.tanks_ = {Tank(0, 1, 50.0f, 100.0f), Tank(1, 2, 0.0f, 100.0f)};
    // One converter makes an unknown kind and the other draws from one; neither moves any energy.
    ship.converters_ = {Converter(0, 44, 10.0f, 1.0f), Converter(44, 1, 10.0f, 1.0f)};
    ship.UpdateSystems(1.0f);
    EXPECT_EQ(Levels(ship, 0), std::vector<float>{50.0f});
    EXPECT_EQ(Levels(ship, 1), std::vector<float>{0.0f});
}

// Weapon energy (kind 3) against a weapon using 10 a shot.
TEST(UserShip, WeaponsStarveBelowOneShotRecoverAboveTwoAndPayForTheirShots)
{
    const struct {
        float level;
        BYTE before, after;
    } rows[] = {
        {5.0f, 0, 1}, {15.0f, 0, 0}, {15.0f, 1, 1}, {25.0f, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        cUserShip ship;
        ship.tanks_ = {Tank(3, 1, row.level, 100.0f)};
        cHardPoint* hardpoint = new cHardPoint();
        hardpoint->turret_ = new cTurret();
        cFakeWeapon* weapon = new cFakeWeapon(&ship, 10.0f);
        hardpoint->turret_->weapon_ = weapon;
        ship.hardpoints_.push_back(hardpoint);
        weapon->powerstarved_ = row.before;
        weapon->shots_ = 1;
        ship.UpdateSystems(0.0f);
        EXPECT_EQ(weapon->powerstarved_, row.after);
        // Shots fired since the last update are paid and the counter cleared whether or not the
        // tank could pay.
        EXPECT_EQ(weapon->shots_, 0u);
        // One shot is paid when the tank holds it; else it is forgiven.
        EXPECT_EQ(Levels(ship, 3)[0], row.level >= 10.0f ? row.level - 10.0f : row.level);
    }
}

TEST(UserShip, InputsBecomeThrustByEfficiencyAndTheFactorOfTheirSign)
{
    cUserShip ship;
    ship.thruster_->efficiency_ = 2.0f;
    ship.thrustconfig_->rotnegfactor_ = MATH::cVector3(0.5f, 0.5f, 0.5f);
    ship.thrustconfig_->rotposfactor_ = MATH::cVector3(3.0f, 3.0f, 3.0f);
    ship.thrustconfig_->linnegfactor_ = MATH::cVector3(0.25f, 0.25f, 0.25f);
    ship.thrustconfig_->linposfactor_ = MATH::cVector3(4.0f, 4.0f, 4.0f);
    ship.rotationinput_ = MATH::cVector3(-1.0f, 2.0f, 0.0f);
    ship.translationinput_ = MATH::cVector3(0.0f, -3.0f, 4.0f);
    ship.tanks_ = {Tank(2, 1, 100.0f, 200.0f)};
    ship.Update(0.5f);
    // Each axis is input x efficiency 2 x the factor of its sign: x -1 x 2 x 0.5 = -1, y 2 x 2 x 3
    // = 12, linear y -3 x 2 x 0.25 = -1.5, z 4 x 2 x 4 = 32.
    EXPECT_EQ(ship.movement_.angularthrust_.x, -1.0f);
    EXPECT_EQ(ship.movement_.angularthrust_.y, 12.0f);
    EXPECT_EQ(ship.movement_.angularthrust_.z, 0.0f);
    EXPECT_EQ(ship.movement_.linearthrust_.x, 0.0f);
    EXPECT_EQ(ship.movement_.linearthrust_.y, -1.5f);
    EXPECT_EQ(ship.movement_.linearthrust_.z, 32.0f);
    // Thrust energy: dt x the raw inputs' sizes (1 + 2 + 3 + 4).
    EXPECT_FLOAT_EQ(Levels(ship, 2)[0], 95.0f);
    EXPECT_NE(ship.movement_.velocity_.z, 0.0f);

    // Empty thrust tanks: the drain fails, the ship still thrusts.
    ship.tanks_ = {Tank(2, 1, 0.0f, 200.0f)};
    ship.Update(0.5f);
    // With nothing to drain, thrust is still applied in full and the tank stays at 0.
    EXPECT_EQ(ship.movement_.linearthrust_.z, 32.0f);
    EXPECT_EQ(Levels(ship, 2)[0], 0.0f);
}

TEST(UserShip, SetTankLevelTakesTheFirstTankOfKindAndId)
{
    cUserShip ship;
    ship.tanks_ = {Tank(1, 7, 1.0f, 100.0f), Tank(0, 7, 2.0f, 100.0f), Tank(0, 7, 3.0f, 100.0f)};
    // Matching needs both kind and id: the kind 1 tank with id 7 is passed over, the first kind 0
    // tank with id 7 takes 40 and the second keeps 3.
    ship.SetTankLevel(Tank(0, 7, 40.0f, 0.0f));
    EXPECT_EQ(Levels(ship, 0), (std::vector<float>{40.0f, 3.0f}));
    EXPECT_EQ(Levels(ship, 1), std::vector<float>{1.0f});
    ship.SetTankLevel(Tank(2, 7, 9.0f, 0.0f));   // no such tank
    // An infinite level is not taken, and an unknown kind and id add no tank.
    ship.SetTankLevel(Tank(0, 7, std::numeric_limits<float>::infinity(), 0.0f));
    EXPECT_EQ(Levels(ship, 0), (std::vector<float>{40.0f, 3.0f}));
    EXPECT_EQ(Levels(ship, 2), std::vector<float>{});
}

TEST_F(UserShipFixture, ReportsMovementHullAndFuelAtTheirPeriodsInSpace)
{
    PROCESSING::cSpaceState* space = EnterSpace();
    ASSERT_NE(space, nullptr);
    cUserShip& ship = *space->usership_;
    ship.tanks_ = {Tank(0, 11, 30.0f, 100.0f), Tank(4, 12, 40.0f, 50.0f), Tank(0, 13, 60.0f, 100.0f)};
    ship.hull_ = 80.0f;
    // The game clock is written into the movement report, at byte 78.
    resource.gameclock_ = 0x01020304;

    ship.Update(0.15f);
    // 0.15 s is below every report period: nothing is queued.
    EXPECT_TRUE(Sent().empty());
    ship.Update(0.1f);   // 0.25 s: movement and hull
    std::vector<std::vector<BYTE>> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // Movement packet: type byte 2, sub-type 0, the 64-byte world matrix from byte 2, velocity
    // from byte 66 (z at 74), then the clock.
    ASSERT_EQ(sent[0].size(), 82u);
    EXPECT_EQ(sent[0][0], 2);
    EXPECT_EQ(sent[0][1], 0);
    EXPECT_EQ(FloatAt(sent[0], 2 + 64 + 8), ship.movement_.velocity_.z);
    EXPECT_EQ(IntAt(sent[0], 78), 0x01020304u);
    ASSERT_EQ(sent[1].size(), 18u);
    // Hull packet, sub-type 6: hull and hull maximum, then the level and capacity summed for kind
    // 4.
    EXPECT_EQ(sent[1][1], 6);
    EXPECT_EQ(FloatAt(sent[1], 2), 80.0f);
    EXPECT_EQ(FloatAt(sent[1], 6), 100.0f);
    EXPECT_EQ(FloatAt(sent[1], 10), 40.0f);   // shield level and capacity
    EXPECT_EQ(FloatAt(sent[1], 14), 50.0f);
    // The movement timer restarts from 0 after a report.
    EXPECT_EQ(ship.movementtimer_, 0.0f);

    ship.Update(0.26f);   // 0.51 s: fuel, one per fuel tank in order, and movement again
    sent = Sent();
    ASSERT_EQ(sent.size(), 4u);
    // Fuel reports follow movement and hull; only kind 0 tanks (11 and 13) are sent, each as
    // sub-type 1, the tank id in four bytes, then its level; the kind 4 tank 12 is not.
    EXPECT_EQ(sent[2], (std::vector<BYTE>{2, 1, 11, 0, 0, 0, 0, 0, 0xF0, 0x41}));
    EXPECT_EQ(sent[3], (std::vector<BYTE>{2, 1, 13, 0, 0, 0, 0, 0, 0x70, 0x42}));
}

TEST_F(UserShipFixture, OutsideSpaceNothingIsReportedAndTheTimersRunOn)
{
    cUserShip ship;
    ship.tanks_ = {Tank(0, 11, 30.0f, 100.0f)};
    ship.Update(0.6f);
    EXPECT_TRUE(Sent().empty());
    // Outside space no report is sent and the timers are not reset, so they keep growing.
    EXPECT_FLOAT_EQ(ship.movementtimer_, 0.6f);
    EXPECT_FLOAT_EQ(ship.tanktimer_, 0.6f);
}

TEST_F(UserShipFixture, ALostTargetIsReportedAsNoTarget)
{
    cUserShip ship;
    ship.OnTargetLost();
    // A lost target is sent as sub-type 4 with a zero mode and a zero id.
    EXPECT_EQ(Sent(), (std::vector<std::vector<BYTE>>{{2, 4, 0, 0, 0, 0, 0}}));
}

TEST_F(UserShipFixture, TheCameraIsTheInverseOfTheShip)
{
    resource.render_.reset(new GRAPHICS::cRender());
    cUserShip ship;
    ship.movement_.angularthrust_ = MATH::cVector3(0.3f, -0.7f, 0.2f);
    ship.movement_.velocity_ = MATH::cVector3(4.0f, -2.0f, 9.0f);
    ship.movement_.Update(1.0f);
    ship.Render();
    const MATH::cMatrix product = ship.movement_.world_ * resource.render_->view_;
    // Indexes 0, 5, 10 and 15 are the diagonal, so world x view must be the identity: the view
    // undoes the ship's movement.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5) << i;
}

// The sound world has z the other way round: a ship turned a quarter about
// z hears along +x with its top at -z, from its own place and speed.
TEST_F(UserShipFixture, TheSoundListenerTakesTheShipsPlaceSpeedAndRows)
{
    cUserShip ship;
    // The angle is about pi / 2, a quarter turn.
    ship.movement_.world_.SetRotationZ(1.5707964f);
    ship.movement_.world_.SetTranslation(MATH::cVector3(3.0f, 4.0f, 5.0f));
    ship.movement_.velocity_ = MATH::cVector3(1.0f, 2.0f, 3.0f);
    ship.Render();
    const FMODLAYER::sListener& l = FMODLAYER::State().listener;
    // Rows are position, velocity, forward and up; forward and up are the turned ship axes with z
    // negated for the sound world.
    const float expected[4][3] = {{3, 4, 5}, {1, 2, 3}, {1, 0, 0}, {0, 0, -1}};
    const FMODLAYER::sVec3* got[4] = {&l.position, &l.velocity, &l.forward, &l.up};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i]->x, expected[i][0], 1e-6f) << i;
        EXPECT_NEAR(got[i]->y, expected[i][1], 1e-6f) << i;
        EXPECT_NEAR(got[i]->z, expected[i][2], 1e-6f) << i;
    }
}

TEST_F(UserShipFixture, TheSpaceStateMakesTheShipAndFilesItForDrawingOnly)
{
    PROCESSING::cSpaceState* space = EnterSpace();
    ASSERT_TRUE(space->usership_);
    // The space state files the player's ship once in the render list, at the user ship's
    // priority, and not in the math list.
    EXPECT_EQ(resource.processor_->renderlist_.Occurrences(space->usership_.get()), 1u);
    EXPECT_EQ(space->usership_->RenderPriority(), PROCESSING::cProcessor::PRIORITY_USERSHIP);
    EXPECT_EQ(resource.processor_->mathlist_.Occurrences(space->usership_.get()), 0u);
}

// The server's ship type and hull (type 4, sub-type 5) and tank levels
// (sub-type 2) reach the ship in space.
TEST_F(UserShipFixture, TheServerSetsTypeHullAndTankLevelsOfTheShipInSpace)
{
    PROCESSING::cSpaceState* space = EnterSpace();
    cUserShip& ship = *space->usership_;
    ship.tanks_ = {Tank(2, 7, 1.0f, 100.0f), Tank(0, 7, 2.0f, 100.0f)};
    NETWORK::cPacketParser parser(nullptr);
    parser.AddParselet(new NETWORK::cStateChangeProcessor(), 4);
    NETWORK::cClientConnection server(&parser);
    const std::vector<BYTE> frames = {
        0x0e, 4, 5, 2, 0, 0, 0, 0x00, 0x00, 0x48, 0x43, 0x00, 0x00, 0xc8, 0x42,   // type 2, 200, 100
        0x0f, 4, 2, 0, 0x00, 0x01, 0, 0, 7, 0, 0, 0, 0x00, 0x00, 0x20, 0x41,      // kind 256 = 0, id 7, 10
    };
    // The connection first takes the raw bytes, Split cuts them into packets, and Parse hands each
    // one to the parselet registered for type 4.
    server.Feed(frames.data(), static_cast<DWORD>(frames.size()));
    server.Split();
    parser.Parse(&server);
    EXPECT_EQ(ship.type_, 2u);
    EXPECT_EQ(ship.hullmax_, 200.0f);
    EXPECT_EQ(ship.hull_, 100.0f);
    EXPECT_EQ(Levels(ship, 0), std::vector<float>{10.0f});
    // The tank level reaches only the kind 0 tank with id 7; the kind 2 tank of the same id keeps
    // 1.
    EXPECT_EQ(Levels(ship, 2), std::vector<float>{1.0f});
}

// Every hull the model table has a slot for is taken with its model; a type
// past the table is refused alone: the hull of the same packet is taken.
TEST_F(UserShipFixture, EveryShipTypeTheModelTableHoldsIsTakenAndTheHullAlways)
{
    resource.models_.reset(new GRAPHICS::cModelManager());
    // Each slot gets its own model of a distinct radius, so the check at 1124 can tell slots
    // apart.
    for (WORD i = 0; i < GRAPHICS::cModelManager::kIndexes; ++i)
        resource.models_->models_[0][i] = new SHIPTEST::cCountingModel(1.0f + i);
    PROCESSING::cSpaceState* space = EnterSpace();
    cUserShip& ship = *space->usership_;
    NETWORK::cStateChangeProcessor processor;
    struct sCase { DWORD type; bool taken; } cases[] = {
        {2, true}, {4, true}, {9, true}, {10, false}, {0x10004, false}, {0xFFFFFFFFu, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.type);
        ship.type_ = 1;
        ship.model_ = resource.models_->models_[0][1];
        ship.hullmax_ = ship.hull_ = 1.0f;
        NETWORK::cPacket packet(4);
        packet.AppendByte(NETWORK::cStateChangeProcessor::kUserShip);
        packet.AppendInt(c.type);
        packet.AppendFloat(300.0f);
        packet.AppendFloat(250.0f);
        packet.position_ = 1;
        processor.Process(4, resource.connection_.get(), &packet);
        // A refused type keeps type 1 and slot 1's model, while both hull values of the same
        // packet are still taken.
        const DWORD type = c.taken ? c.type : 1;
        EXPECT_EQ(ship.type_, type);
        EXPECT_EQ(ship.model_, resource.models_->models_[0][type]);
        EXPECT_EQ(ship.hullmax_, 300.0f);
        EXPECT_EQ(ship.hull_, 250.0f);
    }
}

// The hull maximum is only shown (through a fraction the power gauge copes
// with) and sent back: kept as sent. The hull is lowered by damage and tested
// against the destruction limit: one that is no number leaves the ship's own.
// Each is taken on its own.
TEST_F(UserShipFixture, HullAndHullMaximumAreTakenEachOnItsOwn)
{
    PROCESSING::cSpaceState* space = EnterSpace();
    cUserShip& ship = *space->usership_;
    NETWORK::cStateChangeProcessor processor;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct sCase { float hullmax, hull; bool hulltaken; } cases[] = {
        {nan, 250.0f, true}, {inf, 250.0f, true}, {-inf, 250.0f, true},
        {300.0f, nan, false}, {300.0f, inf, false}, {300.0f, -inf, false}, {nan, nan, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hullmax << " " << c.hull);
        ship.hullmax_ = ship.hull_ = 1.0f;
        NETWORK::cPacket packet(4);
        packet.AppendByte(NETWORK::cStateChangeProcessor::kUserShip);
        packet.AppendInt(2);
        packet.AppendFloat(c.hullmax);
        packet.AppendFloat(c.hull);
        packet.position_ = 1;
        processor.Process(4, resource.connection_.get(), &packet);
        // The hull maximum is stored whatever its value, infinities and NaN included.
        EXPECT_TRUE(ship.hullmax_ == c.hullmax || (std::isnan(ship.hullmax_) && std::isnan(c.hullmax)));
        // A hull that is NaN or infinite is refused and the ship keeps its 1; a finite hull is
        // taken even when the maximum is not a number.
        EXPECT_EQ(ship.hull_, c.hulltaken ? c.hull : 1.0f);
        // The type 2 is taken in every case, whatever the hull values.
        EXPECT_EQ(ship.type_, 2u);
    }
}
