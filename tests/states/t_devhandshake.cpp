// The client's state-change processor against the test server's side of the
// handshake, joined in memory: what one sends is what the other receives.
#include <gtest/gtest.h>
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_statechangeprocessor.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Shared/network/n_packetparser.h"
#include "tools/devserver/ds_handshake.h"

using namespace PROCESSING;
using DEVSERVER::cHandshake;

namespace {

struct LoopbackFixture : ::testing::Test
{
    // The server's clock callback returns 4242, which the client must take as its game clock
    // (checked below); 5.0 is the keep-alive interval that the Tick test steps across.
    LoopbackFixture() : parser(nullptr), connection(&parser), server(5.0f, [] { return 4242u; })
    {
        // The client's processing reaches the processor and loading screen through g_resource. The
        // destructor sets it back to null so that no later test sees this fixture's resource.
        g_resource = &resource;
        resource.processor_.reset(new cProcessor());
        resource.loadinit_.reset(new cLoadInit());
        // Packet type 4 goes to the state-change processor, the same type that ClientSends builds.
        parser.AddParselet(new NETWORK::cStateChangeProcessor(), 4);
    }
    ~LoopbackFixture() { g_resource = nullptr; }

    void ToClient(const cHandshake::tPackets& packets)
    {
        for (const auto& p : packets) {
            // Each packet reaches the client framed by one length byte, followed by its data.
            const BYTE length = static_cast<BYTE>(p.length_);
            connection.Feed(&length, 1);
            connection.Feed(p.data_, p.length_);
        }
        connection.Split();
        parser.Parse(&connection);
    }

    // Passes packets both ways until neither side has anything to say.
    void Pump()
    {
        // At most ten exchanges. If the client is still talking after that, the check after the
        // loop fails.
        for (int round = 0; round < 10 && !connection.outgoing_.empty(); ++round) {
            cHandshake::tPackets replies;
            for (const auto& p : connection.outgoing_)
                EXPECT_TRUE(server.Receive(p, replies));
            // Outgoing is cleared before the replies are parsed, so anything the client sends in
            // answer is kept for the next round.
            connection.outgoing_.clear();
            ToClient(replies);
        }
        EXPECT_TRUE(connection.outgoing_.empty());
    }

    void ClientSends(std::initializer_list<DWORD> ints, BYTE sub)
    {
        // The body is a sub-type byte followed by each value as an int, e.g. {1, 7} with sub 0 for
        // docking at station 7.
        NETWORK::cPacket p(4);
        p.AppendByte(sub);
        for (DWORD v : ints)
            p.AppendInt(v);
        connection.Send(p);
    }

    cResource resource;
    NETWORK::cPacketParser parser;
    NETWORK::cClientConnection connection;
    cHandshake server;
};

} // namespace

TEST_F(LoopbackFixture, LoadsIntoSpaceDocksAndLaunches)
{
    int worldcalls = 0;
    // The hook only counts calls and adds no packets, so by the end it must have run exactly three
    // times.
    server.worldpackets_ = [&](DWORD, cHandshake::tPackets&) { ++worldcalls; };
    NETWORK::cStateChangeProcessor::SendFirstLoadingPacket(&connection);
    Pump();
    EXPECT_EQ(server.Error(), "");
    EXPECT_EQ(server.Step(), cHandshake::STEP_PLAYING);
    EXPECT_EQ(resource.loadinit_->handshake_, cLoadInit::HANDSHAKE_DONE);
    EXPECT_EQ(resource.gameclock_, 4242u);
    EXPECT_NE(SpaceState(), nullptr);

    ClientSends({1, 7}, 0);   // dock at station 7
    Pump();
    EXPECT_NE(DockedState(), nullptr);
    EXPECT_EQ(resource.loadinit_->handshake_, cLoadInit::HANDSHAKE_DONE);

    ClientSends({1, 7}, 0);   // already docked: refused, nothing sent back
    Pump();
    // The refused dock leaves an error on the server, and the client stays docked.
    EXPECT_NE(server.Error(), "");
    EXPECT_NE(DockedState(), nullptr);

    ClientSends({0}, 0);   // launch
    Pump();
    EXPECT_NE(SpaceState(), nullptr);
    EXPECT_EQ(worldcalls, 3);
}

TEST_F(LoopbackFixture, KeepAlivesUntilTheServerGoesSilent)
{
    cHandshake::tPackets out;
    // 4.9 s is short of the 5 s interval, so nothing is sent; another 0.2 s crosses it and exactly
    // one keep-alive goes out.
    server.Tick(4.9f, out);
    EXPECT_TRUE(out.empty());
    server.Tick(0.2f, out);
    ASSERT_EQ(out.size(), 1u);

    // Idle time is set above zero first, so that a reading of zero shows the keep-alive reset it.
    connection.idleseconds_ = 5.1f;
    ToClient(out);
    EXPECT_EQ(connection.idleseconds_, 0.0f);
    Pump();
    EXPECT_EQ(server.KeepAliveReplies(), 1u);

    // Once silenced, even 100 s of ticks produce no keep-alive.
    server.SetSilent(true);
    out.clear();
    for (int i = 0; i < 20; ++i)
        server.Tick(5.0f, out);
    EXPECT_TRUE(out.empty());
}
