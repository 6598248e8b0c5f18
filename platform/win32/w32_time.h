#pragma once
// Timers and sleeping: the high-resolution counter is CLOCK_MONOTONIC in
// nanoseconds (frequency 1e9); timeGetTime is milliseconds of the same clock,
// wrapping at 32 bits.
#include "platform/win32/w32_types.h"

BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
DWORD timeGetTime();
void Sleep(DWORD milliseconds);

// Test hook: replaces the clock behind QueryPerformanceCounter (in counts of
// the reported frequency) and timeGetTime; the sleep hook replaces Sleep.
// Pass null to go back to the real clock. Tests only.
void W32_SetTestClock(LONGLONG (*counter)(), DWORD (*milliseconds)());
void W32_SetTestSleep(void (*sleeper)(DWORD milliseconds));
