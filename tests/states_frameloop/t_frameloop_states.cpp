// The whole client frame loop against the local test server on 127.0.0.1:
// the loading screen is drawn, the second start-up stage runs and sends the
// first loading packet, the handshake completes, the client reaches space
// and plays while keep-alives arrive; when the server falls silent the game
// ends after 30 seconds with the ping time-out box. Frame times are
// scripted (50 ms a frame) and the server steps with them, in this thread.
// Its own program: the second start-up stage runs once per process.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <thread>
#include <string>
#include <vector>
#include "Client/fileio/f_config.h"
#include "Client/graphics/g_render.h"
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_loginprocessor.h"
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_mainloop.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_timer.h"
#include "Client/window/w_window.h"
#include "Shared/math/m_md5.h"
#include "Shared/network/n_packetparser.h"
#include "platform/win32/w32_message.h"
#include "platform/win32/w32_msgbox.h"
#include "platform/win32/w32_time.h"
#include "platform/winsock/ws_winsock.h"
#include "tools/devserver/ds_server.h"

using namespace PROCESSING;
using Bytes = std::vector<BYTE>;

namespace {

const LONGLONG kFrameNs = 50000000;     // 50 ms
const float kFrameSeconds = 0.05f;
const int kPlayFrames = 800;            // 40 s of play with keep-alives
const int kMaxFrames = 4000;

DEVSERVER::cDevServer* g_server = nullptr;
LONGLONG g_now = 0;
int g_frame = 0;
int g_spaceframe = -1;      // first frame seen in space with loading done
int g_silentframe = -1;
size_t g_filedinspace = 0;
std::vector<BYTE> g_flags;  // every change of the handshake flag seen between frames
std::vector<std::string> g_boxes;

// Called for every timer reading, once per frame: the server's round and
// what the client looks like between two frames.
LONGLONG ScriptedCounter()
{
    g_now += kFrameNs;
    ++g_frame;
    // Some real time per frame too: small packets on the loopback may wait
    // for the peer's delayed acknowledgement (tens of milliseconds), which
    // must stay short against the scripted keep-alive period.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (g_server)
        g_server->Step(kFrameSeconds);
    if (!g_resource || !g_resource->loadinit_)
        return g_now;
    const BYTE flag = g_resource->loadinit_->handshake_;
    if (g_flags.empty() || g_flags.back() != flag)
        g_flags.push_back(flag);
    if (g_spaceframe < 0 && flag == cLoadInit::HANDSHAKE_DONE && SpaceState()) {
        g_spaceframe = g_frame;
        g_filedinspace = g_resource->processor_->mathlist_.Count();
    }
    if (g_spaceframe >= 0 && g_silentframe < 0 && g_frame - g_spaceframe >= kPlayFrames) {
        g_server->Session(0).handshake_->SetSilent(true);
        g_silentframe = g_frame;
    }
    if (g_frame > kMaxFrames)
        g_resource->quit_ = 1;
    return g_now;
}

int RecordBox(LPCSTR text, LPCSTR caption, UINT type)
{
    g_boxes.push_back(std::string(text) + "|" + caption + "|" + std::to_string(type));
    return IDOK;
}

void NoSleep(DWORD) {}

// Runs server rounds and client polls (as the launcher does) until done.
template <class F>
bool LauncherPump(cResource& r, F done)
{
    for (int i = 0; i < 2000; ++i) {
        g_server->Step(0.01f);
        r.connection_->Poll();
        if (done())
            return true;
    }
    return false;
}

// The first start-up stage as far as this test needs it, with the
// launcher's connection and login done by hand (the launcher needs a
// display).
bool StartWithoutLauncher(cResource& r)
{
    r.log_.reset(new cLog("t_frameloop_states.log"));
    r.config_.reset(new FILEIO::cConfig());
    WINSOCK::WSADATA data;
    if (WINSOCK::WSAStartup(0x0101, &data) != 0)
        return false;
    r.parser_.reset(new NETWORK::cPacketParser(r.log_.get()));
    r.loginprocessor_ = new NETWORK::cLoginProcessor();
    r.parser_->AddParselet(r.loginprocessor_, 0);
    r.connection_.reset(new NETWORK::cClientConnection(r.parser_.get()));

    r.connection_->Connect("127.0.0.1", g_server->Port());
    if (!r.connection_->connected_)
        return false;
    NETWORK::cPacket version(0);
    version.AppendByte(0);
    const BYTE ours[4] = {0, 0, 1, 50};
    version.AppendBytes(ours, 4);
    r.connection_->Send(version);
    if (!LauncherPump(r, [&] { return r.loginprocessor_->verifyresult_ != 0; }))
        return false;
    NETWORK::cPacket login(0);
    login.AppendByte(1);
    login.AppendString("demo");
    login.AppendString(MATH::Md5Hex(MATH::Md5Hex("demo") + std::to_string(r.loginprocessor_->challenge_)));
    r.connection_->Send(login);
    if (!LauncherPump(r, [&] { return r.loginprocessor_->loginresult_ == 1; }))
        return false;

    r.timer_.reset(new cTimer(true));
    r.window_.reset(new WINDOW::cWindow());
    if (!r.window_->Create(64, 48, nullptr))
        return false;
    r.render_.reset(new GRAPHICS::cRender());
    if (!r.render_->CreateDirect3D() || !r.render_->CreateDevice())
        return false;
    r.loadinit_.reset(new cLoadInit());
    // No settings file is to be written by this test's shut-down.
    r.config_.reset();
    return true;
}

} // namespace

TEST(FrameLoopStates, LoadsPlaysWithKeepAlivesAndTimesOutWhenTheServerFallsSilent)
{
    DEVSERVER::sConfig config;
    config.port = 0;
    config.accounts = "t_frameloop_states_accounts.txt";
    std::remove(config.accounts.c_str());
    config.keepalive = 4.0f;
    DEVSERVER::cDevServer server(config);
    ASSERT_TRUE(server.Start()) << server.Error();
    g_server = &server;

    W32_ClearMessageQueue();
    W32_SetTestClock(&ScriptedCounter, nullptr);
    W32_SetTestSleep(&NoSleep);
    W32_SetMessageBoxHook(&RecordBox);
    SetMainLoopInit(&StartWithoutLauncher);
    MainLoop();
    SetMainLoopInit(nullptr);
    W32_SetTestClock(nullptr, nullptr);
    W32_SetTestSleep(nullptr);
    W32_SetMessageBoxHook(nullptr);
    g_server = nullptr;

    EXPECT_EQ(g_resource, nullptr);
    ASSERT_GE(g_spaceframe, 0) << "never reached space with loading done";
    // The universe, the frame-rate display, the skybox, the particle
    // manager, the ship controller, and the console and pointer of the
    // second start-up stage (this start-up makes no font manager and no GUI
    // manager, so no gauges); the user ship is drawn only.
    EXPECT_EQ(g_filedinspace, 7u);
    ASSERT_GE(g_silentframe, 0) << "ended at frame " << g_frame << " after space at " << g_spaceframe
                                << ", client sent " << server.Session(0).received_.size();

    // The flag only moves forward through the handshake to "done".
    ASSERT_GE(g_flags.size(), 2u);
    EXPECT_EQ(g_flags.front(), cLoadInit::HANDSHAKE_NONE);
    EXPECT_EQ(g_flags.back(), cLoadInit::HANDSHAKE_DONE);
    for (size_t i = 1; i < g_flags.size(); ++i)
        EXPECT_LT(g_flags[i - 1], g_flags[i]);

    // Exactly what the client sent after its login.
    ASSERT_EQ(server.SessionCount(), 1u);
    const std::vector<Bytes>& got = server.Session(0).received_;
    ASSERT_GE(got.size(), 5u + 4u);
    EXPECT_EQ(got[2], (Bytes{4, 4, 1}));
    ASSERT_EQ(got[3].size(), 6u);
    EXPECT_EQ(Bytes(got[3].begin(), got[3].begin() + 2), (Bytes{4, 3}));
    EXPECT_EQ(got[4], (Bytes{4, 4, 3, 0, 0, 0}));
    // In space the player's ship reports its movement with its hull (type 2,
    // sub-types 0 and 6, every 0.2 s) and its fuel tanks (sub-type 1, every
    // 0.5 s, one per tank); everything else is a keep-alive reply.
    size_t keepalives = 0;
    size_t reports = 0;
    for (size_t i = 5; i < got.size(); ++i) {
        if (got[i].size() >= 2 && got[i][0] == 2 && got[i][1] == 0) {
            EXPECT_EQ(got[i].size(), 82u);
            ++reports;
        } else if (got[i].size() >= 2 && got[i][0] == 2 && got[i][1] == 6) {
            EXPECT_EQ(got[i].size(), 18u);
        } else if (got[i].size() >= 2 && got[i][0] == 2 && got[i][1] == 1) {
            EXPECT_EQ(got[i].size(), 10u);
        } else {
            EXPECT_EQ(got[i], (Bytes{2, 5}));
            ++keepalives;
        }
    }
    // 40 s of play at one keep-alive every 4 s kept the game alive.
    EXPECT_GE(keepalives, 9u);
    EXPECT_GE(reports, 100u);

    // Silence: the game ends 30 s after the last keep-alive it got, which
    // came at most one period before the silence (plus a little transit).
    const float silentseconds = (g_frame - g_silentframe) * kFrameSeconds;
    EXPECT_GT(silentseconds, 30.0f - 4.0f);
    EXPECT_LE(silentseconds, 30.0f + 2.0f);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Connection to server lost (ping timeout)|Error|48");
}
