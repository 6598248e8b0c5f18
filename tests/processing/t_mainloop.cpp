/*
 * Runs MainLoop against scripted hooks in place of the real clock, sleep, message box and
 * start-up. Each read of the performance counter advances time by the next scripted step and sets
 * quit_ once the script ends; sleeps are counted and boxes recorded. SetUp resets all of this
 * shared state and installs the hooks, and TearDown removes them, so loop tests must use the
 * fixture. The tests check the game clock's tick arithmetic, how each way of ending the loop
 * chooses its return value and box, and a ping timeout against a server that never answers.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include "Client/network/n_clientconnection.h"
#include <stdexcept>
#include <string>
#include <vector>
#include "Client/processing/p_log.h"
#include "Client/processing/p_mainloop.h"
#include "Client/processing/p_renderexception.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_timer.h"
#include "Client/window/w_window.h"
#include "platform/win32/w32_keyboard.h"
#include "platform/win32/w32_message.h"
#include "platform/win32/w32_msgbox.h"
#include "platform/win32/w32_time.h"

using PROCESSING::g_resource;

namespace {

// The frame timer reads a scripted counter: each read after the first moves
// it by the next step (in nanoseconds). When the script is used up the quit
// flag is set, so the loop ends at its next test.
std::vector<LONGLONG> g_steps;
// Counts the reads so far; the first, read 0, is the timer's start.
size_t g_reads = 0;
LONGLONG g_now = 0;
std::vector<DWORD> g_clockAtRead;   // game clock seen at each read
int g_sleeps = 0;
// Called with each read's index before the step is taken, so a test can act at a chosen frame.
void (*g_onRead)(size_t read) = nullptr;

struct sBox {
    std::string text;
    std::string caption;
    UINT type;
    bool running;   // the application object still existed
};
std::vector<sBox> g_boxes;

LONGLONG ScriptedCounter()
{
    // The clock is recorded only while the resource exists.
    if (g_resource)
        g_clockAtRead.push_back(g_resource->gameclock_);
    const size_t read = g_reads++;
    if (g_onRead)
        g_onRead(read);
    if (read == 0)
        return g_now;
    // Read k adds g_steps[k - 1]. With three steps, reads 1 to 3 advance time, and read 4 sets
    // quit_ and leaves the time unchanged.
    if (read - 1 < g_steps.size())
        g_now += g_steps[read - 1];
    else if (g_resource)
        g_resource->quit_ = 1;
    return g_now;
}

void CountSleep(DWORD) { ++g_sleeps; }

int RecordBox(LPCSTR text, LPCSTR caption, UINT type)
{
    g_boxes.push_back({text, caption, type, g_resource != nullptr});
    // Returns as if OK were pressed, so the loop never waits on a box.
    return IDOK;
}

// A start-up with only a log and a timer, so frames run without a window or device.
bool TimerOnly(PROCESSING::cResource& resource)
{
    resource.log_.reset(new PROCESSING::cLog("t_mainloop.log"));
    resource.timer_.reset(new PROCESSING::cTimer(true));
    return true;
}

struct MainLoopTest : ::testing::Test {
    void SetUp() override
    {
        g_steps.clear();
        g_reads = 0;
        g_now = 1000;
        g_clockAtRead.clear();
        g_sleeps = 0;
        g_onRead = nullptr;
        g_boxes.clear();
        W32_ClearMessageQueue();
        W32_SetTestClock(&ScriptedCounter, nullptr);
        W32_SetTestSleep(&CountSleep);
        W32_SetMessageBoxHook(&RecordBox);
        PROCESSING::SetMainLoopInit(&TimerOnly);
    }
    void TearDown() override
    {
        // Every hook is removed and the held key released, so a failed test leaves nothing behind
        // for the next one.
        W32_SetTestClock(nullptr, nullptr);
        W32_SetTestSleep(nullptr);
        W32_SetMessageBoxHook(nullptr);
        W32_SetTestKeyDown(0);
        W32_ClearMessageQueue();
        PROCESSING::SetMainLoopInit(nullptr);
    }
};

} // namespace

TEST(GameClock, KeepsTheFractionAndWraps)
{
    double fraction = 0.0;
    DWORD clock = 0;
    // The clock counts 10000 ticks a second: 10 000 steps of 0.15 ms make 1.5 s, which is 15 000
    // ticks.
    for (int i = 0; i < 10000; ++i)
        clock = PROCESSING::AdvanceGameClock(clock, 0.00015f, fraction);
    EXPECT_NEAR(static_cast<double>(clock), 15000.0, 1.0);
    // Frames shorter than one tick still add up.
    fraction = 0.0;
    clock = 0;
    for (int i = 0; i < 1000; ++i)
        clock = PROCESSING::AdvanceGameClock(clock, 0.00005f, fraction);
    EXPECT_NEAR(static_cast<double>(clock), 500.0, 1.0);
    // The 32-bit wrap, including a step of more than 2^32 ticks.
    fraction = 0.0;
    // 0.00390625 s is 39.0625 ticks. 0xFFFFFFF0 plus 39 wraps to 0x17, and the 0.0625 stays in the
    // fraction.
    EXPECT_EQ(PROCESSING::AdvanceGameClock(0xFFFFFFF0u, 0.00390625f, fraction), 0x17u);   // 39.0625 ticks
    EXPECT_DOUBLE_EQ(fraction, 0.0625);
    fraction = 0.0;
    // A step near 2^33 ticks moves the clock by only the low 32 bits of its tick count.
    EXPECT_EQ(PROCESSING::AdvanceGameClock(5, 429496.7296f * 2.0f, fraction) - 5u,
              static_cast<DWORD>(static_cast<uint64_t>(429496.7296f * 2.0f * 10000.0) & 0xFFFFFFFFu));
    fraction = 0.0;
    EXPECT_EQ(PROCESSING::AdvanceGameClock(77, 0.0f, fraction), 77u);
}

TEST_F(MainLoopTest, ClockFollowsTheFrameTimer)
{
    g_steps.assign(10000, 150000);   // 10 000 frames of 0.15 ms
    EXPECT_EQ(MainLoop(), 0);
    EXPECT_TRUE(g_boxes.empty());
    ASSERT_FALSE(g_clockAtRead.empty());
    // 10 000 frames of 0.15 ms reach the same 15 000 ticks as the direct sum.
    EXPECT_NEAR(static_cast<double>(g_clockAtRead.back()), 15000.0, 1.0);
}

TEST_F(MainLoopTest, FrameWithoutTimeOnlySleeps)
{
    g_steps = {0, 0, 0};
    EXPECT_EQ(MainLoop(), 0);
    EXPECT_EQ(g_sleeps, 4);   // the three frames and the one that sets the quit flag
    // Zero-length frames never move the game clock.
    for (DWORD clock : g_clockAtRead)
        EXPECT_EQ(clock, 0u);
}

TEST_F(MainLoopTest, EndsOnEscapeQuitMessageAndErrorText)
{
    W32_SetTestKeyDown(VK_ESCAPE);
    g_steps.assign(5, 1000000);
    EXPECT_EQ(MainLoop(), 0);
    EXPECT_EQ(g_reads, 1u);   // only the timer's start: no frame ran
    EXPECT_TRUE(g_boxes.empty());
    W32_SetTestKeyDown(0);

    g_reads = 0;
    PostQuitMessage(7);
    // The code of a posted quit message becomes the return value.
    EXPECT_EQ(MainLoop(), 7);
    EXPECT_TRUE(g_boxes.empty());

    g_reads = 0;
    g_onRead = [](size_t read) {
        if (read == 2) {
            g_resource->errortext_ = "Connection to server lost (ping timeout)";
            g_resource->quit_ = 1;
        }
    };
    // Error text set during a frame ends the loop with 3 and shows an "Error" box.
    EXPECT_EQ(MainLoop(), 3);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].caption, "Error");
    EXPECT_EQ(g_boxes[0].text, "Connection to server lost (ping timeout)");
    EXPECT_EQ(g_boxes[0].type, 0x30u);
    EXPECT_FALSE(g_boxes[0].running);   // shut down (settings saved) first
    // MainLoop leaves g_resource null when it returns.
    EXPECT_EQ(g_resource, nullptr);
}

TEST_F(MainLoopTest, CloseBoxEndsTheLoopWithoutABox)
{
    PROCESSING::SetMainLoopInit([](PROCESSING::cResource& resource) {
        TimerOnly(resource);
        resource.window_.reset(new WINDOW::cWindow());
        if (!resource.window_->Create(400, 300, nullptr))
            return false;
        // WM_CLOSE is queued before the first frame, so the loop ends after only the timer's start
        // read.
        PostMessage(resource.window_->GetHandle(), WM_CLOSE, 0, 0);
        return true;
    });
    g_steps.assign(1000, 1000000);
    EXPECT_EQ(MainLoop(), 0);
    EXPECT_EQ(g_reads, 1u);
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(MainLoopTest, FailedStartUp)
{
    PROCESSING::SetMainLoopInit([](PROCESSING::cResource&) { return false; });
    // A start-up failure without error text returns 0 and shows nothing.
    EXPECT_EQ(MainLoop(), 0);
    EXPECT_TRUE(g_boxes.empty());

    PROCESSING::SetMainLoopInit([](PROCESSING::cResource& resource) {
        resource.errortext_ = "Video card does not support PS2.0, Check min specs";
        return false;
    });
    // With error text set, it returns 2 and shows a "Fatal error" box.
    EXPECT_EQ(MainLoop(), 2);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].caption, "Fatal error");
    EXPECT_EQ(g_boxes[0].text, "Video card does not support PS2.0, Check min specs");
    EXPECT_EQ(g_boxes[0].type, 0x30u);
    EXPECT_TRUE(g_boxes[0].running);    // shown before the shut-down
    EXPECT_EQ(g_resource, nullptr);
}

TEST_F(MainLoopTest, ErrorsEndTheProgramWithABox)
{
    // A rendering failure during start-up: message, line break, call stack.
    PROCESSING::SetMainLoopInit([](PROCESSING::cResource&) -> bool {
        throw cRenderException(static_cast<HRESULT>(0x8876086C), 0);
    });
    // An exception gives 1 and a "Critical Error!" box whose text is the message, then a line
    // break, then the call stack.
    EXPECT_EQ(MainLoop(), 1);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].caption, "Critical Error!");
    EXPECT_EQ(g_boxes[0].type, 0x42000u);
    const std::string head = "Render Failure, Error Code: D3DERR_INVALIDCALL\n";
    EXPECT_EQ(g_boxes[0].text.compare(0, head.size(), head), 0) << g_boxes[0].text;
    EXPECT_GT(g_boxes[0].text.size(), head.size());
    EXPECT_TRUE(g_boxes[0].running);    // shown before the shut-down
    EXPECT_EQ(g_resource, nullptr);

    // Any other exception thrown inside the loop also ends with a box.
    PROCESSING::SetMainLoopInit(&TimerOnly);
    g_boxes.clear();
    g_reads = 0;
    g_steps.assign(10, 1000000);
    // Thrown from the counter during the third frame.
    g_onRead = [](size_t read) {
        if (read == 3)
            throw std::out_of_range("index 9 out of range");
    };
    EXPECT_EQ(MainLoop(), 1);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].caption, "Critical Error!");
    // For this exception the box text is only what(), with no stack appended.
    EXPECT_EQ(g_boxes[0].text, "index 9 out of range");
    EXPECT_TRUE(g_boxes[0].running);
    EXPECT_EQ(g_resource, nullptr);
}

// A local server that accepts the connection and then says nothing
// (t_silentserver.cpp).
int OpenSilentServer(unsigned short* port);
void CloseSilentServer(int listener);

namespace {

int g_listener = -1;
WORD g_port = 0;

// Start-up succeeds only if the connection to the silent server was made.
bool ConnectedToSilentServer(PROCESSING::cResource& resource)
{
    TimerOnly(resource);
    resource.connection_.reset(new NETWORK::cClientConnection(nullptr));
    resource.connection_->Connect("127.0.0.1", g_port);
    return resource.connection_->EverConnected();
}

} // namespace

TEST_F(MainLoopTest, ServerSilentForMoreThanThirtySeconds)
{
    g_listener = OpenSilentServer(&g_port);
    ASSERT_GE(g_listener, 0);
    // The old log is removed first, so the log searched below holds only this run.
    std::remove("t_mainloop.log");

    PROCESSING::SetMainLoopInit(&ConnectedToSilentServer);
    g_steps.assign(100, 500000000);   // half-second frames
    EXPECT_EQ(MainLoop(), 3);
    CloseSilentServer(g_listener);
    // Exactly 30.0 idle seconds (60 frames) go on; the frame after ends the loop.
    EXPECT_EQ(g_reads, 62u);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].caption, "Error");
    EXPECT_EQ(g_boxes[0].text, "Connection to server lost (ping timeout)");
    std::ifstream in("t_mainloop.log");
    std::stringstream log;
    log << in.rdbuf();
    const std::string text = log.str();
    // The timeout is logged before the lost-connection message.
    const size_t ping = text.find(" Server ping timeout (30 seconds)\n");
    ASSERT_NE(ping, std::string::npos) << text;
    EXPECT_NE(text.find(" Connection to server lost (ping timeout)\n", ping), std::string::npos) << text;
}
