// A busy sky: the client in space against the local test server with a
// thousand ships, both stepped in this thread at sixty frames a second. The
// client keeps up with the stream: the server never has to hold back what
// it sends, and every ship stands where its latest movement puts it.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include "Client/network/n_clientconnection.h"
#include "Client/objects/o_networkship.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "support/t_liveclient.h"
#include "tools/devserver/ds_server.h"

using namespace PROCESSING;
using DEVSERVER::cWorld;

namespace {

const DWORD kShips = 1000;
const float kFrame = 1.0f / 60.0f;

struct LiveLoadTest : ::testing::Test, TESTSUPPORT::cLiveClient
{
    LiveLoadTest() : TESTSUPPORT::cLiveClient(Config()) {}

    static DEVSERVER::sConfig Config()
    {
        DEVSERVER::sConfig c;
        c.port = 0;
        c.accounts = "t_liveload_accounts.txt";
        std::remove(c.accounts.c_str());
        c.ships = kShips;
        return c;
    }

    // Packets and framed bytes the server holds back for the client.
    size_t Unsent()
    {
        NETWORK::cTcpioConnection& c = server.Session(0).connection_;
        return c.outgoing_.size() + (NETWORK::cTcpioConnection::kRingCapacity - c.RingFree());
    }

    cUniverse& Sky() { return *SpaceState()->universe_; }

    // One frame of the client, with the server's round before it. Frames
    // take real time, as on the screen: the system's own network timers
    // run between them.
    void Frame(float dt)
    {
        server.Step(dt);
        resource.connection_->Poll();
        std::this_thread::sleep_for(std::chrono::duration<float>(kFrame));
    }
};

} // namespace

TEST_F(LiveLoadTest, AThousandShipsAreFollowedWithNothingLeftUnsent)
{
    ASSERT_TRUE(EnterSpace());
    NETWORK::cClientConnection& connection = *resource.connection_;
    cWorld& world = *server.Session(0).world_;
    ASSERT_EQ(world.ShipCount(), kShips);

    // Three seconds of frames: about a megabyte of movements. After every
    // frame the server has put everything on the wire.
    size_t worst = 0;
    for (int frame = 0; frame < 180; ++frame) {
        Frame(kFrame);
        worst = std::max(worst, Unsent());
    }
    EXPECT_EQ(worst, 0u) << "the server had to hold back packets";
    ASSERT_EQ(connection.connected_, 1);
    EXPECT_EQ(Sky().networkships_.size(), kShips);

    // One more movement of every ship; within a few frames each stands where
    // it says (the clock stands still, so there is no carrying-on). A client
    // that fell behind would still be reading movements seconds old.
    const DWORD stamp = server.Clock();
    server.Step(cWorld::kMovementPeriod);
    const double at = world.Time();
    auto Behind = [&] {
        DWORD behind = 0;
        for (DWORD i = 0; i < kShips; ++i) {
            const OBJECTS::cNetworkShip* ship = Sky().FindNetworkShip(cWorld::ShipId(i));
            const MATH::cVector3 d = ship ? ship->Position() - cWorld::ShipMovement(i, at).position
                                          : MATH::cVector3(1.0f, 0.0f, 0.0f);
            if (d.LengthSquared() > 1e-6f)
                ++behind;
        }
        return behind;
    };
    int frames = 0;
    resource.gameclock_ = stamp;
    for (; frames < 30 && Behind() != 0; ++frames)
        Frame(0.0f);
    EXPECT_EQ(Behind(), 0u) << "ships whose latest movement was not applied";
    EXPECT_EQ(Unsent(), 0u);
}
