// Frames per second of an empty frame (clear colour and depth, present)
// through the Direct3D-shaped device, beside a bare SDL + OpenGL loop doing
// the same on the same driver. Every frame ends with glFinish, so the clears
// are really done before the next frame starts. Run with
// SDL_VIDEODRIVER=offscreen (the default here) and compare the two "fps"
// counters: the device should reach at least 95% of the bare loop.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "platform/d3d9/d3d9.h"
#include "support/b_baregl.h"
#include "support/b_benchdevice.h"

namespace {

const int kWidth = 800;
const int kHeight = 600;

void BM_DeviceEmptyFrame(benchmark::State& state)
{
    BENCHSUPPORT::UseOffscreenDriver();
    BENCHSUPPORT::cBenchDevice bench(kWidth, kHeight);
    if (!bench.ok()) {
        state.SkipWithError("no device");
        return;
    }
    IDirect3DDevice9* device = bench.device();
    for (auto _ : state) {
        // The frame of the renderer: test, scene, clear, present.
        device->TestCooperativeLevel();
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
        device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BareGLEmptyFrame(benchmark::State& state)
{
    BENCHSUPPORT::UseOffscreenDriver();
    BENCHSUPPORT::cBareGL bare(kWidth, kHeight);
    if (bare.error()) {
        state.SkipWithError(bare.error());
        return;
    }
    for (auto _ : state) {
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClear(GL_DEPTH_BUFFER_BIT);
        bare.Swap();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Alternating order evens out warm-up effects of the driver.
BENCHMARK(BM_BareGLEmptyFrame)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_DeviceEmptyFrame)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_BareGLEmptyFrame)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_DeviceEmptyFrame)->MinTime(2.0)->UseRealTime();
