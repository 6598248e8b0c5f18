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
BENCHMARK(BM_SpaceFrame)->Args({2, 2})->Args({200, 2})->Args({1000, 2})->Args({2, 0})
    ->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3.0);

} // namespace
