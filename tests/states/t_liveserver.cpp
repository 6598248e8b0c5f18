// The client's own start-up second stage, loading screen and state-change
// processor against the local test server on 127.0.0.1, both in this
// thread: the exact packets the client sends and the handshake flag after
// each step, through docking and a keep-alive.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_loginprocessor.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Shared/math/m_md5.h"
#include "Shared/network/n_packetparser.h"
#include "support/t_liveclient.h"
#include "tools/devserver/ds_server.h"

using namespace PROCESSING;
using Bytes = std::vector<BYTE>;

namespace {

struct LiveServerTest : ::testing::Test, TESTSUPPORT::cLiveClient
{
    LiveServerTest() : TESTSUPPORT::cLiveClient(Config()) {}

    static DEVSERVER::sConfig Config()
    {
        DEVSERVER::sConfig c;
        c.port = 0;
        c.accounts = "t_liveserver_accounts.txt";
        std::remove(c.accounts.c_str());
        c.keepalive = 4.0f;
        return c;
    }

    const std::vector<Bytes>& Received() { return server.Session(0).received_; }
};

} // namespace

TEST_F(LiveServerTest, LoadsIntoSpaceAndDocksWithExactBytes)
{
    ASSERT_TRUE(server.Start()) << server.Error();
    NETWORK::cClientConnection& connection = *resource.connection_;

    // What the launcher has done before the game starts.
    ASSERT_EQ(LogIn("demo", "demo"), 1u);
    const size_t sentbefore = Received().size();

    // Loading screen: nothing runs until a frame has been drawn.
    cLoadInit& screen = *resource.loadinit_;
    screen.Update();
    EXPECT_EQ(Flag(), 0);
    screen.Render();
    screen.Update();   // the second start-up stage, ending in the first loading packet
    ASSERT_EQ(screen.Stage(), cLoadInit::STAGE_INITIALISED);
    EXPECT_EQ(Flag(), 1);

    // Each step: what the server must have received from the client, and
    // the flag the client is left with.
    ASSERT_TRUE(Until([&] { return Flag() == 2; }));
    ASSERT_TRUE(Until([&] { return Received().size() >= sentbefore + 2; }));
    EXPECT_EQ(Received()[sentbefore], (Bytes{4, 4, 1}));
    const Bytes& echo = Received()[sentbefore + 1];
    ASSERT_EQ(echo.size(), 6u);
    EXPECT_EQ(Bytes(echo.begin(), echo.begin() + 2), (Bytes{4, 3}));

    ASSERT_TRUE(Until([&] { return Flag() != 2; }));
    EXPECT_GE(Flag(), 3);
    ASSERT_TRUE(Until([&] { return Received().size() >= sentbefore + 3; }));
    EXPECT_EQ(Received()[sentbefore + 2], (Bytes{4, 4, 3, 0, 0, 0}));
    ASSERT_TRUE(Until([&] { return Flag() == cLoadInit::HANDSHAKE_DONE; }));
    EXPECT_NE(SpaceState(), nullptr);
    EXPECT_EQ(Received().size(), sentbefore + 3);

    // Keep-alive: answered, idle time reset.
    connection.idleseconds_ = 20.0f;
    ASSERT_TRUE(Until([&] { return connection.idleseconds_ == 0.0f; }, 0.5f));
    ASSERT_TRUE(Until([&] { return Received().back() == Bytes{2, 5}; }));

    // Dock at a station, then launch: the loading screen returns each time
    // until the server ends loading.
    NETWORK::cPacket dock(4);
    dock.AppendByte(0);
    dock.AppendInt(1);
    dock.AppendInt(7);
    connection.Send(dock);
    ASSERT_TRUE(Until([&] { return DockedState() != nullptr; }));
    ASSERT_TRUE(Until([&] { return Flag() == cLoadInit::HANDSHAKE_DONE; }));

    NETWORK::cPacket launch(4);
    launch.AppendByte(0);
    launch.AppendInt(0);
    connection.Send(launch);
    ASSERT_TRUE(Until([&] { return SpaceState() != nullptr && Flag() == cLoadInit::HANDSHAKE_DONE; }));
    EXPECT_EQ(server.Session(0).lasthandshakeerror_, "");
}
