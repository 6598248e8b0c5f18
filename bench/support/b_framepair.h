#pragma once
// Two kinds of frame timed in turn within one benchmark (the device's and a
// bare reference's), so that both see the same conditions of a shared
// machine: their ratio holds when the absolute figures swing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace BENCHSUPPORT {

class cFramePair
{
public:
    // One frame of each, in this order; each must finish its GPU work.
    template <class A, class B>
    void Run(A first, B second)
    {
        const tClock::time_point start = tClock::now();
        first();
        const tClock::time_point middle = tClock::now();
        second();
        const tClock::time_point end = tClock::now();
        first_ += std::chrono::duration<double>(middle - start).count();
        second_ += std::chrono::duration<double>(end - middle).count();
    }

    // "<first>_us" and "<second>_us" per frame, and "<first>_per_<second>".
    void Report(benchmark::State& state, const std::string& first, const std::string& second) const
    {
        const double frames = double(state.iterations());
        state.counters[first + "_us"] = first_ * 1e6 / frames;
        state.counters[second + "_us"] = second_ * 1e6 / frames;
        state.counters[first + "_per_" + second] = second_ > 0.0 ? first_ / second_ : 0.0;
    }

private:
    using tClock = std::chrono::steady_clock;
    double first_ = 0.0;
    double second_ = 0.0;
};

} // namespace BENCHSUPPORT
