/*
 * Measures elapsed time from the performance counter, using a frequency read once and shared by
 * every timer, or from the 32-bit millisecond clock.
 */
#include "Client/processing/p_timer.h"

#include "platform/win32/w32_time.h"

namespace PROCESSING {

// Zero means not yet queried; the first counter-based timer fills it in.
LONGLONG cTimer::frequency_ = 0;

cTimer::cTimer(bool perfCounter)
    : perfcounter_(perfCounter ? 1 : 0), start_(0)
{
    if (perfcounter_) {
        if (frequency_ == 0) {
            LARGE_INTEGER frequency {};
            QueryPerformanceFrequency(&frequency);
            frequency_ = frequency.QuadPart;
        }
        LARGE_INTEGER now {};
        QueryPerformanceCounter(&now);
        start_ = static_cast<UINT64>(now.QuadPart);
    } else {
        start_ = timeGetTime();
    }
}

float cTimer::Elapsed(bool restart)
{
    if (perfcounter_) {
        LARGE_INTEGER now {};
        QueryPerformanceCounter(&now);
        const UINT64 counter = static_cast<UINT64>(now.QuadPart);
        // A counter without a frequency cannot be converted; report no time.
        long double seconds = 0.0L;
        if (frequency_ > 0)
            seconds = static_cast<long double>(static_cast<LONGLONG>(counter - start_)) / frequency_;
        if (restart)
            start_ = counter;
        return static_cast<float>(seconds);
    }
    const DWORD now = timeGetTime();
    // Only the low 32 bits are kept, the width timeGetTime returns.
    const DWORD start = static_cast<DWORD>(start_);
    if (now == start)
        return 0.0f;
    // Unsigned difference: correct across the 32-bit wrap.
    const float seconds = static_cast<float>(static_cast<DWORD>(now - start) * 0.001);
    if (restart)
        start_ = now;
    return seconds;
}

} // namespace PROCESSING
