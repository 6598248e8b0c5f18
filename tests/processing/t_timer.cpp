/*
 * Tests cTimer against a fake clock that SetUp installs through W32_SetTestClock and TearDown
 * removes. The cases cover the counter mode, the millisecond mode across its 32-bit wrap, and one
 * check against the real clock.
 */
#include <gtest/gtest.h>
#include "Client/processing/p_timer.h"
#include "platform/win32/w32_time.h"

namespace {
LONGLONG g_counter = 0;
DWORD g_milliseconds = 0;
LONGLONG FakeCounter() { return g_counter; }
DWORD FakeMilliseconds() { return g_milliseconds; }

struct TimerTest : ::testing::Test {
    void SetUp() override { W32_SetTestClock(&FakeCounter, &FakeMilliseconds); }
    void TearDown() override { W32_SetTestClock(nullptr, nullptr); }
};
} // namespace

TEST_F(TimerTest, CounterModeMeasuresAndRestarts)
{
    g_counter = 5000000000LL;
    PROCESSING::cTimer timer(true);
    g_counter += 250000000LL;   // 0.25 s at 1e9 counts per second
    EXPECT_FLOAT_EQ(timer.Elapsed(false), 0.25f);
    EXPECT_FLOAT_EQ(timer.Elapsed(true), 0.25f);
    // Elapsed(true) restarted the timer and the fake counter has not moved, so the result is
    // exactly zero.
    EXPECT_EQ(timer.Elapsed(true), 0.0f);   // no tick in between
    g_counter += 1000;
    // 1000 counts at 1e9 per second is 1e-6 s.
    EXPECT_FLOAT_EQ(timer.Elapsed(true), 1e-6f);
}

TEST_F(TimerTest, MillisecondModeWrapsAndReportsNoChange)
{
    g_milliseconds = 0xFFFFFFF0u;
    PROCESSING::cTimer timer(false);
    EXPECT_EQ(timer.Elapsed(true), 0.0f);
    // Unsigned subtraction across the wrap: 0x10 - 0xFFFFFFF0 is 0x20, which is 32 ms, or 0.032 s.
    g_milliseconds = 0x10;
    EXPECT_FLOAT_EQ(timer.Elapsed(false), 0.032f);
    EXPECT_FLOAT_EQ(timer.Elapsed(true), 0.032f);
    EXPECT_EQ(timer.Elapsed(true), 0.0f);
}

TEST(Timer, RealClockMoves)
{
    PROCESSING::cTimer timer(true);
    // Sleep(2) guarantees more than 1 ms has passed; the 5 s bound only catches a wrong scale.
    Sleep(2);
    const float seconds = timer.Elapsed(true);
    EXPECT_GT(seconds, 0.001f);
    EXPECT_LT(seconds, 5.0f);
}
