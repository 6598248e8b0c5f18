// An empty frame (clear colour and depth, present) through the
// Direct3D-shaped device, beside a bare SDL + OpenGL loop doing the same on
// the same driver. Both run in the same benchmark, a device frame then a
// bare frame in turn, each ending with glFinish so its clears are really
// done: on a shared machine the two see the same conditions, and their
// ratio holds even when the absolute figures do not. Run with
// SDL_VIDEODRIVER=offscreen (the default here); "device_per_bare" is the
// device's wall time per frame over the bare loop's, and should stay at or
// below 1.05 (the device at least 95% of the bare frame rate).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "platform/d3d9/d3d9.h"
#include "support/b_baregl.h"
#include "support/b_benchdevice.h"
#include "support/b_framepair.h"

namespace {

const int kWidth = 800;
const int kHeight = 600;

void BM_DeviceAndBareEmptyFrame(benchmark::State& state)
{
    BENCHSUPPORT::UseOffscreenDriver();
    BENCHSUPPORT::cBenchDevice bench(kWidth, kHeight);
    if (!bench.ok()) {
        state.SkipWithError("no device");
        return;
    }
    BENCHSUPPORT::cBareGL bare(kWidth, kHeight);
    if (bare.error()) {
        state.SkipWithError(bare.error());
        return;
    }
    IDirect3DDevice9* device = bench.device();
    BENCHSUPPORT::cFramePair pair;
    for (auto _ : state) {
        pair.Run(
            [&] {
                // The frame of the renderer: test, scene, clear, present
                // (each call makes the device's context current).
                device->TestCooperativeLevel();
                device->BeginScene();
                device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
                device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
                device->EndScene();
                device->Present(nullptr, nullptr, nullptr, nullptr);
                glFinish();
            },
            [&] {
                bare.MakeCurrent();
                glClearColor(0, 0, 0, 0);
                glClearDepth(1.0);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                glClear(GL_DEPTH_BUFFER_BIT);
                bare.Swap();
                glFinish();
            });
    }
    pair.Report(state, "device", "bare");
}

} // namespace

BENCHMARK(BM_DeviceAndBareEmptyFrame)->MinTime(3.0)->UseRealTime();
