// The particle step of one frame: a near exhaust at its steady state (500
// new particles an update at 60 frames a second, each living 0.2 s: about
// 6000 live), aged, emitted and written as quads into its vertex object;
// and the largest burst (an explosion of 1000) emitted at once.
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "Client/graphics/g_particleburst.h"
#include "Client/graphics/g_particlesystem.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_resource.h"

namespace {

const float kFrame = 1.0f / 60.0f;

// Renderer (for the view matrix) and vertex-buffer manager, no device.
struct sApp
{
    sApp()
    {
        PROCESSING::g_resource = &resource;
        resource.render_.reset(new GRAPHICS::cRender());
        resource.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
    }
    ~sApp()
    {
        resource.vertexbuffers_.reset();
        resource.render_.reset();
        PROCESSING::g_resource = nullptr;
    }
    PROCESSING::cResource resource;
};

void NearExhaust(benchmark::State& state)
{
    sApp app;
    std::srand(1);
    GRAPHICS::cParticleSystem exhaust;
    exhaust.origin_ = MATH::cVector3(0.5f, 0.0f, 0.0f);   // next to the player: the cap rules
    for (int i = 0; i < 30; ++i)
        exhaust.Update(kFrame);
    for (auto _ : state)
        exhaust.Update(kFrame);
    state.counters["particles"] = double(exhaust.particles_.size());
    state.SetItemsProcessed(state.iterations() * int64_t(exhaust.particles_.size()));
}
BENCHMARK(NearExhaust)->Unit(benchmark::kMicrosecond);

void ExplosionBurst(benchmark::State& state)
{
    sApp app;
    std::srand(1);
    for (auto _ : state) {
        GRAPHICS::cParticleBurst burst;
        burst.lifetime_ = 10.0f;
        burst.lifetimevariation_ = 25.0f;
        burst.velocitymode_ = 1;
        burst.Emit(1000, true, true);
        burst.Update(kFrame);
        benchmark::DoNotOptimize(burst.particles_.data());
    }
}
BENCHMARK(ExplosionBurst)->Unit(benchmark::kMicrosecond);

} // namespace
