// The frame loop's keep-alive time-out, with a scripted frame timer.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_statechangeprocessor.h"
#include "Shared/network/n_packetparselet.h"
#include "Shared/network/n_packetparser.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_mainloop.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_timer.h"
#include "platform/win32/w32_message.h"
#include "platform/win32/w32_msgbox.h"
#include "platform/win32/w32_time.h"
#include "t_netutil.h"
#include "t_sockreset.h"

using PROCESSING::g_resource;

namespace {

// Each timer read after the first advances by one scripted step; when the
// script is used up the quit flag ends the loop.
std::vector<LONGLONG> g_steps;
size_t g_reads = 0;
LONGLONG g_now = 0;
std::vector<std::string> g_boxes;
NETTEST::cListener* g_listener = nullptr;
bool g_connect = false;
// The server's end of the connection, and the timer read at which it closes
// it (0: never).
WINSOCK::SOCKET g_peer = WINSOCK::INVALID_SOCKET;
size_t g_closeat = 0;
// When set, the server's last packets before it closes, and the reason the
// client's processor for them ends the game with ("": the quit flag alone).
const char* g_reason = nullptr;

// When set, the connection's poll has time for one packet only (each filler
// spends its budget and answers, so there is something to send), and the
// server resets the connection instead of closing it: the answer's send
// fails while the reason still waits in the incoming list.
bool g_onepacketperpoll = false;
double g_pollnow = 0.0;
// Whether the reason was handled after the connection had already closed.
bool g_reasonafterclose = false;

// The log a run writes: a test that reads it names its own, as the tests of
// this program may run side by side.
std::string g_logname = "t_pingtimeout.log";

// What the server sends at the timer read g_sendat (0: nothing), all of it
// waiting unread on the client's socket before the read returns.
size_t g_sendat = 0;
NETTEST::Bytes g_arrivals;

const BYTE kFillerType = 1, kStateType = 4, kReasonType = 7;

// The client's packet processors, as far as these tests need them.
class cEndingProcessor : public NETWORK::cPacketParselet
{
public:
    void Process(BYTE type, NETWORK::cClientConnection* connection, NETWORK::cPacket*) override
    {
        if (type == kFillerType && g_onepacketperpoll) {
            connection->Send(NETWORK::cPacket(kFillerType));
            g_pollnow += 1.0;
        }
        if (type != kReasonType || !g_resource)
            return;
        g_reasonafterclose = !connection->connected_;
        g_resource->errortext_ = g_reason;
        g_resource->quit_ = 1;
    }
};

// Whole packets filling exactly one receive buffer, the one that ends the
// game last: the client reads them and finds the close in the same poll.
NETTEST::Bytes LastWords()
{
    std::vector<NETTEST::Bytes> packets;
    DWORD left = NETWORK::cTcpioConnection::kBufferSize - 2;
    while (left > 0) {
        const DWORD frame = left > 256 ? 256 : left;
        packets.push_back(NETTEST::Bytes(frame - 1, 0));
        packets.back()[0] = kFillerType;
        left -= frame;
    }
    packets.push_back({kReasonType});
    return NETTEST::Frames(packets);
}

LONGLONG ScriptedCounter()
{
    const size_t read = g_reads++;
    if (g_sendat != 0 && read == g_sendat && !g_arrivals.empty()) {
        NETTEST::SendAll(g_peer, g_arrivals);
        const WINSOCK::SOCKET client = g_resource->connection_->socket_;
        EXPECT_TRUE(NETTEST::WaitUnread(client, static_cast<unsigned>(g_arrivals.size())));
    }
    if (g_closeat != 0 && read == g_closeat && g_peer != WINSOCK::INVALID_SOCKET) {
        if (g_reason)
            NETTEST::SendAll(g_peer, LastWords());
        if (g_onepacketperpoll) {
            // The client has every byte before the reset reaches it.
            const WINSOCK::SOCKET client = g_resource->connection_->socket_;
            EXPECT_TRUE(NETTEST::WaitUnread(client, static_cast<unsigned>(LastWords().size())));
            NETTEST::CloseWithReset(g_peer);
            EXPECT_TRUE(NETTEST::WaitHangUp(client));
        } else {
            WINSOCK::closesocket(g_peer);
        }
        g_peer = WINSOCK::INVALID_SOCKET;
    }
    if (read > 0 && read - 1 < g_steps.size())
        g_now += g_steps[read - 1];
    else if (read > 0 && g_resource)
        g_resource->quit_ = 1;
    return g_now;
}

int RecordBox(LPCSTR text, LPCSTR caption, UINT type)
{
    g_boxes.push_back(std::string(text) + "|" + caption + "|" + std::to_string(type));
    return IDOK;
}

void NoSleep(DWORD) {}

bool ConnectionOnly(PROCESSING::cResource& resource)
{
    resource.log_.reset(new PROCESSING::cLog(g_logname.c_str()));
    resource.timer_.reset(new PROCESSING::cTimer(true));
    if (g_reason || g_sendat != 0) {
        resource.parser_.reset(new NETWORK::cPacketParser(nullptr));
        resource.parser_->AddParselet(new cEndingProcessor(), kFillerType);
        resource.parser_->AddParselet(new cEndingProcessor(), kReasonType);
        resource.parser_->AddParselet(new NETWORK::cStateChangeProcessor(), kStateType);
    }
    resource.connection_.reset(new NETWORK::cClientConnection(resource.parser_.get()));
    if (g_onepacketperpoll)
        resource.connection_->pollclock_ = [] { return g_pollnow; };
    if (g_connect)
        resource.connection_->Connect("127.0.0.1", g_listener->Port());
    if (g_connect && (g_closeat != 0 || g_sendat != 0))
        g_peer = g_listener->Accept();
    return !g_connect || resource.connection_->connected_;
}

struct PingTimeoutTest : ::testing::Test {
    void SetUp() override
    {
        g_steps.clear();
        g_reads = 0;
        g_now = 1000;
        g_boxes.clear();
        g_listener = &listener_;
        g_closeat = 0;
        g_reason = nullptr;
        g_onepacketperpoll = false;
        g_pollnow = 0.0;
        g_reasonafterclose = false;
        g_sendat = 0;
        g_arrivals.clear();
        g_logname = "t_pingtimeout.log";
        W32_ClearMessageQueue();
        W32_SetTestClock(&ScriptedCounter, nullptr);
        W32_SetTestSleep(&NoSleep);
        W32_SetMessageBoxHook(&RecordBox);
        PROCESSING::SetMainLoopInit(&ConnectionOnly);
    }
    void TearDown() override
    {
        W32_SetTestClock(nullptr, nullptr);
        W32_SetTestSleep(nullptr);
        W32_SetMessageBoxHook(nullptr);
        PROCESSING::SetMainLoopInit(nullptr);
        g_listener = nullptr;
    }
    NETTEST::cListener listener_;
};

const LONGLONG kSecond = 1000000000;

} // namespace

TEST_F(PingTimeoutTest, SilentServerEndsTheGameOnlyAboveThirtySeconds)
{
    struct Case { const char* name; bool connect; int seconds; bool timeout; };
    const Case cases[] = {
        {"exactly 30 s is still alive", true, 30, false},
        {"31 s of silence", true, 31, true},
        // Before anything connected there is no server to lose.
        {"never connected", false, 45, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_connect = c.connect;
        g_steps.assign(static_cast<size_t>(c.seconds), kSecond);
        g_reads = 0;
        g_boxes.clear();
        MainLoop();
        if (c.timeout) {
            ASSERT_EQ(g_boxes.size(), 1u);
            EXPECT_EQ(g_boxes[0], "Connection to server lost (ping timeout)|Error|48");
        } else {
            EXPECT_TRUE(g_boxes.empty());
        }
        EXPECT_EQ(g_resource, nullptr);
        if (c.connect) {
            // The connection attempt of this case is taken off the backlog.
            const WINSOCK::SOCKET s = listener_.Accept(100);
            if (s != WINSOCK::INVALID_SOCKET)
                WINSOCK::closesocket(s);
        }
    }
}

TEST_F(PingTimeoutTest, ServerThatClosesEndsTheGameWithinASecond)
{
    // Tenth-of-a-second frames; the server closes at the sixth timer read.
    g_connect = true;
    g_closeat = 6;
    g_steps.assign(600, kSecond / 10);
    EXPECT_EQ(MainLoop(), 3);
    EXPECT_LE(g_reads, g_closeat + 10) << "the game went on after the server had gone";
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Connection to server lost|Error|48");
    EXPECT_EQ(g_resource, nullptr);
    EXPECT_EQ(g_peer, WINSOCK::INVALID_SOCKET);
}

TEST_F(PingTimeoutTest, AReasonGivenJustBeforeTheServerClosesIsKept)
{
    // The server's last packet ends the game (as a texture its world names
    // but the client lacks does), then the server closes: the game ends
    // with that packet's reason, not with the lost connection.
    struct Case { const char* reason; const char* box; };
    const Case cases[] = {
        {"Unable to open texture file: ship9", "Unable to open texture file: ship9|Error|48"},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        g_connect = true;
        g_closeat = 3;
        g_reason = c.reason;
        g_steps.assign(600, kSecond / 10);
        g_reads = 0;
        g_boxes.clear();
        MainLoop();
        EXPECT_LE(g_reads, g_closeat + 10);
        EXPECT_EQ(g_peer, WINSOCK::INVALID_SOCKET);
        if (c.box) {
            ASSERT_EQ(g_boxes.size(), 1u);
            EXPECT_EQ(g_boxes[0], c.box);
        } else {
            EXPECT_TRUE(g_boxes.empty());
        }
        EXPECT_EQ(g_resource, nullptr);
    }
}

TEST_F(PingTimeoutTest, PacketsReceivedBeforeASendFailsAreStillHandled)
{
    // The poll has time for the first of the server's last packets only;
    // sending its answer then fails on the reset connection. The packets
    // still listed are handled on the next frames all the same, so the game
    // ends with the reason the server gave, not with the lost connection.
    g_connect = true;
    g_closeat = 3;
    g_reason = "Unable to open texture file: ship9";
    g_onepacketperpoll = true;
    g_steps.assign(600, kSecond / 10);
    MainLoop();
    EXPECT_TRUE(g_reasonafterclose) << "the send did not fail before the reason was handled";
    EXPECT_LE(g_reads, g_closeat + 20);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Unable to open texture file: ship9|Error|48");
    EXPECT_EQ(g_resource, nullptr);
}

TEST_F(PingTimeoutTest, ALongFrameHandlesWhatArrivedBeforeGivingTheServerUp)
{
    // One frame of 31 s, as the second start-up stage takes on a slow
    // machine; what the server sent meanwhile waits unread. A keep-alive
    // among it counts, even behind packets a poll has no time for (each
    // filler spends the poll's budget); without one the game ends at once.
    // A packet among it that ends the game keeps its own reason.
    struct Case { const char* name; int fillers; bool keepalive; const char* reason; };
    const Case cases[] = {
        {"a keep-alive waits", 0, true, nullptr},
        {"a keep-alive waits behind packets", 6, true, nullptr},
        {"nothing waits", 0, false, nullptr},
        {"only other packets wait", 6, false, nullptr},
        {"a packet that ends the game waits behind packets", 6, false, "Unable to open texture file: ship9"},
    };
    const NETTEST::Bytes keepalive = {kStateType, NETWORK::cStateChangeProcessor::kKeepAlive};
    const NETTEST::Bytes answer = {2, 2, 5};   // a frame: the keep-alive's reply
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_connect = true;
        g_onepacketperpoll = true;
        std::vector<NETTEST::Bytes> packets(static_cast<size_t>(c.fillers), NETTEST::Bytes{kFillerType});
        if (c.keepalive)
            packets.push_back(keepalive);
        g_reason = c.reason;
        if (c.reason)
            packets.push_back({kReasonType});
        g_logname = "t_pingtimeout_longframe" + std::to_string(&c - cases) + ".log";
        std::remove(g_logname.c_str());
        g_arrivals = packets.empty() ? NETTEST::Bytes() : NETTEST::Frames(packets);
        g_sendat = 3;
        g_steps = {kSecond, kSecond, 31 * kSecond, kSecond, kSecond};
        g_reads = 0;
        g_boxes.clear();
        MainLoop();
        EXPECT_EQ(g_resource, nullptr);
        const NETTEST::Bytes sent = NETTEST::ReadSome(g_peer);
        const bool answered = std::search(sent.begin(), sent.end(), answer.begin(), answer.end()) != sent.end();
        WINSOCK::closesocket(g_peer);
        g_peer = WINSOCK::INVALID_SOCKET;
        std::ifstream logFile(g_logname);
        const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
        EXPECT_EQ(log.find("Server ping timeout") == std::string::npos, c.keepalive || c.reason) << log;
        if (c.keepalive) {
            EXPECT_TRUE(g_boxes.empty());
            EXPECT_GT(g_reads, g_steps.size()) << "the game ended before its frames did";
            EXPECT_TRUE(answered);
        } else if (c.reason) {
            ASSERT_EQ(g_boxes.size(), 1u);
            EXPECT_EQ(g_boxes[0], std::string(c.reason) + "|Error|48");
            EXPECT_EQ(g_reads, g_sendat + 1) << "the game went on after the packet that ended it";
        } else {
            ASSERT_EQ(g_boxes.size(), 1u);
            EXPECT_EQ(g_boxes[0], "Connection to server lost (ping timeout)|Error|48");
            EXPECT_EQ(g_reads, g_sendat + 1) << "the game went on after the long frame";
        }
    }
}
