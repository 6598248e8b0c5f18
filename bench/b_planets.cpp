// What a planet costs: generating one (the status processor's 512/256 with
// grid 40, the planet display's 256/128 and the star-system display's 64/32,
// both grid 10), which happens once per planet and stalls the frame it is
// made in; and drawing one, six draw calls with no texture work, every
// frame. Needs the runtime folder (build/run/data/shader/shader6.fx, 7).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <memory>

#include "Client/graphics/g_gpuperlin.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/objects/o_planet.h"
#include "Client/processing/p_resource.h"
#include "support/b_benchdevice.h"

namespace {

const int kWidth = 800;
const int kHeight = 600;

// The driver is chosen before the bench device makes its window.
int OffscreenWidth()
{
    BENCHSUPPORT::UseOffscreenDriver();
    return kWidth;
}

// The managers a planet uses, on a device of the game's size; null device
// when the runtime folder or the device is missing.
class cPlanetBench
{
public:
    explicit cPlanetBench(benchmark::State& state) : bench_(OffscreenWidth(), kHeight)
    {
        const std::string run = BENCHSUPPORT::RunFolder();
        if (run.empty() || chdir(run.c_str()) != 0) {
            state.SkipWithError("no runtime folder");
            return;
        }
        if (!bench_.ok()) {
            state.SkipWithError("no device");
            return;
        }
        PROCESSING::g_resource = &resource_;
        resource_.render_.reset(new GRAPHICS::cRender());
        device_ = bench_.Detach();   // the renderer releases it
        resource_.render_->device_ = device_;
        resource_.render_->texturestate_.reset(new GRAPHICS::cTextureState(D3DFMT_A8R8G8B8));
        resource_.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
        resource_.shaders_.reset(new GRAPHICS::cShaderManager());
        resource_.perlin_.reset(new GRAPHICS::cGpuPerlin());
        if (!resource_.shaders_->GetShader(OBJECTS::cPlanet::kShader)->effect_) {
            state.SkipWithError("shader7.fx did not load");
            device_ = nullptr;
        }
    }
    ~cPlanetBench()
    {
        resource_.perlin_.reset();
        resource_.shaders_.reset();
        resource_.vertexbuffers_.reset();
        resource_.render_.reset();
        PROCESSING::g_resource = nullptr;
    }
    IDirect3DDevice9* device() const { return device_; }
    GRAPHICS::cRender& render() { return *resource_.render_; }

private:
    BENCHSUPPORT::cBenchDevice bench_;
    PROCESSING::cResource resource_;
    IDirect3DDevice9* device_ = nullptr;
};

void BM_PlanetGeneration(benchmark::State& state)
{
    cPlanetBench app(state);
    if (!app.device())
        return;
    const unsigned face = unsigned(state.range(0)), map = unsigned(state.range(1)), grid = unsigned(state.range(2));
    unsigned seed = 1;
    for (auto _ : state) {
        OBJECTS::cPlanet planet(1, seed & 1, seed, face, map, 0.5f, grid);
        benchmark::DoNotOptimize(planet.normalmaps_.data());
        ++seed;
    }
}
BENCHMARK(BM_PlanetGeneration)->Args({512, 256, 40})->Args({256, 128, 10})->Args({64, 32, 10})
    ->Unit(benchmark::kMillisecond);

void BM_PlanetDraw(benchmark::State& state)
{
    cPlanetBench app(state);
    if (!app.device())
        return;
    std::unique_ptr<OBJECTS::cPlanet> planet(new OBJECTS::cPlanet(1, 0, 7, 1.0f));
    app.render().SetPerspective(30.0f, 3.0f, 50000.0f);
    app.render().light_ = MATH::cVector3(0.0f, 0.0f, -1.0f);
    MATH::cMatrix world;
    world.SetTranslation(MATH::cVector3(0.0f, 0.0f, 2500.0f));
    for (auto _ : state) {
        app.render().BeginRender();
        app.device()->BeginScene();
        app.device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        planet->Draw(&world, 1000.0f);
        app.render().EndRender();
        app.device()->EndScene();
        app.device()->Present(nullptr, nullptr, nullptr, nullptr);
        glFinish();   // the frame's drawing is done before the next one
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlanetDraw)->Unit(benchmark::kMicrosecond);

} // namespace
