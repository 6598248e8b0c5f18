/*
 * Serves the Windows timing calls from CLOCK_MONOTONIC. Tests can install function pointers that
 * replace the counter, the millisecond clock and Sleep. Each call checks its hook first, and a
 * null hook falls through to the real clock.
 */
#include "platform/win32/w32_time.h"

#include <time.h>
#include <chrono>
#include <thread>

namespace {
LONGLONG (*g_testCounter)() = nullptr;
DWORD (*g_testMilliseconds)() = nullptr;
void (*g_testSleep)(DWORD) = nullptr;

LONGLONG MonotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<LONGLONG>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}
} // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (!count)
        return FALSE;
    count->QuadPart = g_testCounter ? g_testCounter() : MonotonicNanoseconds();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!frequency)
        return FALSE;
    frequency->QuadPart = 1000000000LL;
    return TRUE;
}

DWORD timeGetTime()
{
    if (g_testMilliseconds)
        return g_testMilliseconds();
    // Nanoseconds divided by one million are cut to 32 bits, so the value wraps after 2^32 ms,
    // about 49.7 days.
    return static_cast<DWORD>(static_cast<uint64_t>(MonotonicNanoseconds()) / 1000000ULL);
}

void Sleep(DWORD milliseconds)
{
    if (g_testSleep) {
        g_testSleep(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void W32_SetTestClock(LONGLONG (*counter)(), DWORD (*milliseconds)())
{
    // Both clock hooks are set together; the counter must count nanoseconds, since
    // QueryPerformanceFrequency always reports 1e9.
    g_testCounter = counter;
    g_testMilliseconds = milliseconds;
}

void W32_SetTestSleep(void (*sleeper)(DWORD))
{
    g_testSleep = sleeper;
}
