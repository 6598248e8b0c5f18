// A busy sector, frame by frame: the space state with N other players'
// ships (all four hull types, engines burning), the station, two planets (or
// none) and the HUD gauges, on a real device of the game's size. One iteration is one
// frame of the main loop: every update process, the renderer's frame with
// its present, and glFinish, so the GPU work of the frame is done before
// the next one starts.
//
// Counters: "main_us" is the main thread's CPU time per frame (the figure
// the game's frame rate hangs on); the benchmark's own CPU column is the
// whole process's (it includes llvmpipe's rasteriser threads); the real
// time column is wall time per frame. CPU per extra ship is
// (main_us(N) - main_us(2)) / (N - 2) between rows of the same run.
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <time.h>
#include <unistd.h>

#include "support/b_benchdevice.h"
#include "support/b_spacescene.h"

namespace {

const float kFrame = 1.0f / 60.0f;
// Frames before timing: effects compiled, textures loaded, every exhaust at
// its steady state (a particle lives 0.2 s).
const int kWarmFrames = 60;

double ThreadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_SpaceFrame(benchmark::State& state)
{
    BENCHSUPPORT::UseOffscreenDriver();
    const std::string run = BENCHSUPPORT::RunFolder();
    if (run.empty() || chdir(run.c_str()) != 0) {
        state.SkipWithError("no runtime folder");
        return;
    }
    BENCHSUPPORT::sSceneOptions options;
    options.ships = unsigned(state.range(0));
    options.planets = unsigned(state.range(1));
    BENCHSUPPORT::cSpaceScene scene(options);
    if (!scene.error().empty()) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    for (int i = 0; i < kWarmFrames; ++i)
        scene.Frame(kFrame);
    double main = 0.0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        scene.Frame(kFrame);
        main += ThreadSeconds() - start;
    }
    state.counters["main_us"] = benchmark::Counter(main * 1e6 / double(state.iterations()));
    state.counters["particles"] = double(scene.Particles());
}
// Ships, planets; the last row shows what the two planets cost a small frame.
BENCHMARK(BM_SpaceFrame)->Args({2, 2})->Args({200, 2})->Args({1000, 2})->Args({5000, 2})->Args({2, 0})
    ->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3.0);

// The scene of BM_SpaceFrame ready to time, or null (the error given).
std::unique_ptr<BENCHSUPPORT::cSpaceScene> WarmScene(benchmark::State& state, unsigned ships, unsigned planets = 2)
{
    BENCHSUPPORT::UseOffscreenDriver();
    const std::string run = BENCHSUPPORT::RunFolder();
    if (run.empty() || chdir(run.c_str()) != 0) {
        state.SkipWithError("no runtime folder");
        return nullptr;
    }
    BENCHSUPPORT::sSceneOptions options;
    options.ships = ships;
    options.planets = planets;
    auto scene = std::make_unique<BENCHSUPPORT::cSpaceScene>(options);
    if (!scene->error().empty()) {
        state.SkipWithError(scene->error().c_str());
        return nullptr;
    }
    for (int i = 0; i < kWarmFrames; ++i)
        scene->Frame(kFrame);
    return scene;
}

// Wall time until the ships are seen: `arrive` (the ships made as their
// announcements come in), then the first frame that draws them; and main_us,
// the main thread's share of it.
template <class tArrive>
void TimeArrival(benchmark::State& state, tArrive arrive, double& main)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpu = ThreadSeconds();
    arrive();
    main += ThreadSeconds() - cpu;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// Many ships announced at once in a small sector: all are made in one
// frame's packets and drawn in the next frame.
void BM_Arrival(benchmark::State& state)
{
    const unsigned ships = unsigned(state.range(0));
    std::unique_ptr<BENCHSUPPORT::cSpaceScene> scene = WarmScene(state, 2);
    if (!scene)
        return;
    double main = 0.0;
    for (auto _ : state) {
        TimeArrival(state, [&] {
            scene->AddShips(ships);
            scene->Frame(kFrame);
        }, main);
        // Gone again, and their exhaust with them, before the next round.
        scene->RemoveShips();
        for (int i = 0; i < 20; ++i)
            scene->Frame(kFrame);
    }
    state.counters["main_us"] = benchmark::Counter(main * 1e6 / double(state.iterations()));
}
BENCHMARK(BM_Arrival)->Arg(5000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

// A launch from the star base into a sector of N ships and K planets: the
// new in-space state with its station, planets and ships, then its first
// frame. The row without planets shows what the planets take of it.
void BM_Launch(benchmark::State& state)
{
    const unsigned ships = unsigned(state.range(0));
    std::unique_ptr<BENCHSUPPORT::cSpaceScene> scene = WarmScene(state, ships, unsigned(state.range(1)));
    if (!scene)
        return;
    double main = 0.0;
    for (auto _ : state) {
        scene->LeaveSpace();
        TimeArrival(state, [&] {
            scene->EnterSpace(ships);
            scene->Frame(kFrame);
        }, main);
        for (int i = 0; i < 20; ++i)
            scene->Frame(kFrame);
    }
    state.counters["main_us"] = benchmark::Counter(main * 1e6 / double(state.iterations()));
}
BENCHMARK(BM_Launch)->Args({1000, 2})->Args({1000, 0})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

} // namespace
