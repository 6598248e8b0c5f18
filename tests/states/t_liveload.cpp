// A crowded sky: the client in space against the local test server with
// five thousand ships announced at once, both stepped in this thread at
// sixty frames a second. The client takes the burst within a bounded number
// of frames and then keeps up with the stream (some 1.7 MB a second): the
// server never has to hold back what it sends, every keep-alive is answered
// within a few frames, and every ship stands where its latest movement puts
// it.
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
#include "tools/devserver/ds_handshake.h"
#include "tools/devserver/ds_server.h"

using namespace PROCESSING;
using DEVSERVER::cWorld;

namespace {

const DWORD kShips = 5000;
// Keep-alives come this often here, so that several fall in the test.
const float kKeepAlive = 0.5f;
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
        c.keepalive = kKeepAlive;
        return c;
    }

    // Packets and framed bytes the server holds back for the client.
    size_t Unsent()
    {
        NETWORK::cTcpioConnection& c = server.Session(0).connection_;
        return c.outgoing_.size() + (NETWORK::cTcpioConnection::kRingCapacity - c.RingFree());
    }

    cUniverse& Sky() { return *SpaceState()->universe_; }

    DEVSERVER::cHandshake& Handshake() { return *server.Session(0).handshake_; }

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

TEST_F(LiveLoadTest, FiveThousandShipsAnnouncedAtOnceAreFollowed)
{
    NETWORK::cClientConnection& connection = *resource.connection_;
    // The poll's time budget is the machine's business: here every poll
    // drains up to its byte cap, however slow the machine running the test.
    connection.pollclock_ = [] { return 0.0; };
    ASSERT_TRUE(EnterSpace());
    cWorld& world = *server.Session(0).world_;
    ASSERT_EQ(world.ShipCount(), kShips);

    // The burst of announcements and first movements is taken within a
    // bounded number of frames.
    for (int frame = 0; frame < 600 && (Unsent() != 0 || Sky().networkships_.size() != kShips); ++frame)
        Frame(kFrame);
    ASSERT_EQ(Sky().networkships_.size(), kShips);
    ASSERT_EQ(Unsent(), 0u) << "the burst was never taken";

    // Two seconds of frames: some 3.5 MB of movements and four keep-alives.
    // Every ship's movement leaves at the same moment, 435 kB four times a
    // second, more than the socket holds at once: the server may hold back
    // the rest of such a burst for a frame, never longer.
    const unsigned keepalives = Handshake().KeepAlivesSent();
    int held = 0, longest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Frame(kFrame);
        held = Unsent() != 0 ? held + 1 : 0;
        longest = std::max(longest, held);
    }
    EXPECT_LE(longest, 1) << "the server had to hold back packets for " << longest << " frames in a row";
    ASSERT_EQ(connection.connected_, 1);
    EXPECT_GE(Handshake().KeepAlivesSent(), keepalives + 3);

    // Every keep-alive sent so far is answered within a few frames (the
    // server's time stands still meanwhile, so no new one comes).
    const unsigned sent = Handshake().KeepAlivesSent();
    for (int frame = 0; frame < 10 && Handshake().KeepAliveReplies() != sent; ++frame)
        Frame(0.0f);
    EXPECT_EQ(Handshake().KeepAliveReplies(), sent) << "keep-alives left unanswered";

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
