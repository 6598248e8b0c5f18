// The test server's world of space, read by the client's own processors.
#include <cmath>

#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_spacestation.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_weaponbase.h"
#include "tests/procs/t_procs.h"
#include "tools/devserver/ds_world.h"

using namespace PROCSTEST;
using DEVSERVER::cWorld;

namespace {

struct WorldFixture : ProcsFixture
{
    WorldFixture() : world([this] { return clock; }) {}

    void Deliver(cWorld::tPackets& packets)
    {
        for (const NETWORK::cPacket& p : packets)
            Server(p);
        packets.clear();
    }

    DWORD clock = 70000;
    cWorld world;
    cWorld::tPackets out;
};

std::vector<std::vector<BYTE>> Bytes(const cWorld::tPackets& packets)
{
    std::vector<std::vector<BYTE>> all;
    for (const NETWORK::cPacket& p : packets)
        all.emplace_back(p.data_, p.data_ + p.length_);
    return all;
}

} // namespace

TEST_F(WorldFixture, EnteringSpaceBuildsTheWholeWorldInTheClient)
{
    resource.gameclock_ = clock;
    world.Enter(out);
    for (const NETWORK::cPacket& p : out)
        EXPECT_FALSE(p.Overflowed());
    Deliver(out);
    PROCESSING::cUniverse& u = Universe();
    ASSERT_EQ(u.traces_.size(), 2u);
    EXPECT_EQ(u.traces_[1].kind, 1);
    ASSERT_EQ(u.stations_.size(), 1u);
    // Ahead of a ship at the launch point (+z), and farther than the
    // station's ring reaches, so it is seen whole rather than from inside.
    EXPECT_GT(u.FindStation(cWorld::kStationId)->Position().z, 150.0f);
    // The player's ship can steer: it has thrust energy and converters that
    // refill it from the fuel.
    OBJECTS::cUserShip& own = User();
    EXPECT_EQ(own.tanks_.size(), 4u);
    EXPECT_EQ(own.converters_.size(), 3u);
    own.UpdateSystems(0.1f);
    EXPECT_GT(own.levels_[OBJECTS::cUserShip::ENERGY_THRUST], 1.0f);
    EXPECT_GT(own.levels_[OBJECTS::cUserShip::ENERGY_FUEL], 0.0f);
    ASSERT_EQ(u.networkships_.size(), cWorld::kDefaultShipCount);
    for (DWORD i = 0; i < cWorld::kDefaultShipCount; ++i) {
        SCOPED_TRACE(i);
        OBJECTS::cNetworkShip* ship = Ship(cWorld::ShipId(i));
        ASSERT_NE(ship, nullptr);
        EXPECT_FALSE(ship->name_.empty());
        EXPECT_EQ(ship->shield_, 80.0f);
        ASSERT_EQ(ship->hardpoints_.size(), 2u);
        OBJECTS::cTurret* turret = ship->hardpoints_.front()->turret_;
        ASSERT_NE(turret, nullptr);
        ASSERT_NE(turret->weapon_, nullptr);
        EXPECT_EQ(turret->weapon_->kind_, OBJECTS::cWeaponBase::kPlasmaCannon);
        const MATH::sMovementState m = cWorld::ShipMovement(i, 0.0);
        EXPECT_NEAR(ship->Position().x, m.position.x, 1e-4f);
        EXPECT_NEAR(ship->Position().z, m.position.z, 1e-4f);
        // Nose (+z of the model) first, engines behind.
        MATH::cMatrix turn;
        turn.SetRotation(m.orientation);
        const float along = turn.m[8] * m.velocity.x + turn.m[9] * m.velocity.y + turn.m[10] * m.velocity.z;
        EXPECT_GT(along, 0.99f * std::sqrt(m.velocity.LengthSquared()));
    }
    // Only the planets stay out: this client has no device to make them with.
    const auto lines = TakeLog();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("no render device"), std::string::npos);
    EXPECT_TRUE(TakeSent().empty());
}

// Every period each ship's movement goes out, stamped with the server's
// clock; a client on the same clock places the ship where the world says.
TEST_F(WorldFixture, ShipsFlyOnAndTheClientFollows)
{
    world.Enter(out);
    Deliver(out);
    world.Tick(0.1f, out);
    EXPECT_TRUE(out.empty());
    world.Tick(0.15f, out);
    EXPECT_EQ(out.size(), cWorld::kDefaultShipCount);
    for (int step = 0; step < 6; ++step) {
        clock += 2500;
        resource.gameclock_ = clock;
        world.Tick(cWorld::kMovementPeriod, out);
        ASSERT_EQ(out.size(), (step == 0 ? 2u : 1u) * cWorld::kDefaultShipCount);
        Deliver(out);
    }
    for (DWORD i = 0; i < cWorld::kDefaultShipCount; ++i) {
        const MATH::sMovementState m = cWorld::ShipMovement(i, world.Time());
        EXPECT_NEAR(Ship(cWorld::ShipId(i))->Position().x, m.position.x, 1e-4f);
        EXPECT_NEAR(Ship(cWorld::ShipId(i))->movement_.velocity_.z, m.velocity.z, 1e-4f);
    }
    EXPECT_EQ(TakeLog().size(), 2u);   // the two planets, without a device; nothing else

    // Docked, nothing more is sent until the next entry.
    world.Leave();
    world.Tick(5.0f, out);
    EXPECT_TRUE(out.empty());

    // The same world from a second server, byte for byte.
    cWorld first([] { return 5u; }), second([] { return 5u; });
    cWorld::tPackets a, b;
    first.Enter(a);
    second.Enter(b);
    EXPECT_EQ(Bytes(a), Bytes(b));
}

TEST_F(WorldFixture, AShipTheClientLostIsSentAgainOnRequest)
{
    world.Enter(out);
    Deliver(out);
    Server(Out(2, 255).i(cWorld::ShipId(1)).i(0));
    ASSERT_EQ(Ship(cWorld::ShipId(1)), nullptr);
    world.Tick(cWorld::kMovementPeriod, out);
    Deliver(out);   // a movement for a ship the client no longer knows
    EXPECT_EQ(TakeSent(), (std::vector<std::string>{"07 02 03 01 66 00 00 00"}));
    NETWORK::cPacket request(2);
    request.AppendByte(3);
    request.AppendByte(1);
    request.AppendInt(cWorld::ShipId(1));
    EXPECT_TRUE(world.Receive(request, out));
    EXPECT_EQ(world.ShipRequests(), 1u);
    Deliver(out);
    ASSERT_NE(Ship(cWorld::ShipId(1)), nullptr);
    EXPECT_EQ(Ship(cWorld::ShipId(1))->hardpoints_.size(), 2u);

    // The client's own reports are taken without an answer; keep-alive
    // replies and other types are the handshake's.
    EXPECT_TRUE(world.Receive(Out(2, 0).m(Movement(MATH::cVector3())).i(0).p, out));
    EXPECT_FALSE(world.Receive(Out(2, 5).p, out));
    EXPECT_FALSE(world.Receive(Out(4, 0).i(1).p, out));
    EXPECT_TRUE(out.empty());
}
