// What the planets cost when the player enters space: the test server's
// world (a location with two planets, the station, two ships) handled by the
// packet processors as the game wires them, then the first frame drawn and
// finished; the memory a planet holds; and the main thread's time for a
// frame of the two planets. A frame ends with glFinish, so the GPU work is
// in it. An empty frame on the same device is the in-run reference.
// Needs the runtime folder (build/run/data).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "Client/graphics/g_gpuperlin.h"
#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_shipprocessor.h"
#include "Client/network/n_statechangeprocessor.h"
#include "Client/network/n_statusprocessor.h"
#include "Client/network/n_weaponprocessor.h"
#include "Client/objects/o_planet.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_starnavgauge.h"
#include "Client/userinterface/u_guimanager.h"
#include "Shared/network/n_packetparser.h"
#include "platform/d3d9/d3d9_res.h"
#include "support/b_benchdevice.h"
#include "tools/devserver/ds_world.h"

namespace {

const int kWidth = 800;
const int kHeight = 600;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Resident bytes of this process, with freed memory handed back first.
double ResidentBytes()
{
    malloc_trim(0);
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// The game's managers on a device of the game's size, the packet processors
// wired as the game wires them. Made fresh for each entry, so every entry
// loads its textures and compiles its effects as the game's first one does.
class cGame
{
public:
    explicit cGame(benchmark::State& state) : bench_((BENCHSUPPORT::UseOffscreenDriver(), kWidth), kHeight),
                                              parser_(nullptr), connection_(&parser_)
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
        resource_.log_.reset(new PROCESSING::cLog("b_spaceentry.log"));
        resource_.render_.reset(new GRAPHICS::cRender());
        device_ = bench_.Detach();   // the renderer releases it
        resource_.render_->device_ = device_;
        resource_.render_->presentparameters_.BackBufferWidth = kWidth;
        resource_.render_->presentparameters_.BackBufferHeight = kHeight;
        resource_.render_->texturestate_.reset(new GRAPHICS::cTextureState(D3DFMT_A8R8G8B8));
        parser_.AddParselet(new NETWORK::cStatusProcessor(), 2);
        parser_.AddParselet(new NETWORK::cWeaponProcessor(), 3);
        parser_.AddParselet(new NETWORK::cStateChangeProcessor(), 4);
        parser_.AddParselet(new NETWORK::cShipProcessor(), 6);
    }
    ~cGame()
    {
        Managers(false);
        resource_.render_.reset();
        resource_.log_.reset();
        PROCESSING::g_resource = nullptr;
    }
    IDirect3DDevice9* device() const { return device_; }
    PROCESSING::cResource& resource() { return resource_; }

    // The managers the game makes at start-up (true), or none (false).
    void Managers(bool make)
    {
        delete resource_.state_;
        resource_.state_ = nullptr;
        resource_.guimanager_.reset();
        resource_.processor_.reset();
        resource_.particles_.reset();
        resource_.perlin_.reset();
        resource_.models_.reset();
        resource_.shaders_.reset();
        resource_.vertexbuffers_.reset();
        if (!make)
            return;
        resource_.processor_.reset(new PROCESSING::cProcessor());
        resource_.particles_.reset(new GRAPHICS::cParticleManager());
        resource_.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
        resource_.shaders_.reset(new GRAPHICS::cShaderManager());
        resource_.models_.reset(new GRAPHICS::cModelManager());
        resource_.guimanager_.reset(new USERINTERFACE::cGuiManager());
        resource_.perlin_.reset(new GRAPHICS::cGpuPerlin());
    }

    void Server(const NETWORK::cPacket& sent)
    {
        NETWORK::cPacket received;
        received.Fill(sent.data_, sent.length_);
        connection_.incoming_.push_back(received);
        parser_.Parse(&connection_);
        connection_.outgoing_.clear();
    }

    // The switch to space, then the test server's world.
    void EnterSpace()
    {
        NETWORK::cPacket space(4);
        space.AppendByte(0);
        space.AppendInt(0);
        Server(space);
        PROCESSING::cSpaceState* state = PROCESSING::SpaceState();
        if (state && !state->usership_)
            state->usership_.reset(new OBJECTS::cUserShip());
    }
    void World()
    {
        DEVSERVER::cWorld world([] { return 0u; });
        DEVSERVER::cWorld::tPackets out;
        world.Enter(out);
        for (const NETWORK::cPacket& p : out)
            Server(p);
    }
    // A frame as the renderer draws it, finished.
    void Frame()
    {
        resource_.render_->RenderFrame();
        glFinish();
    }

private:
    BENCHSUPPORT::cBenchDevice bench_;
    PROCESSING::cResource resource_;
    NETWORK::cPacketParser parser_;
    NETWORK::cClientConnection connection_;
    IDirect3DDevice9* device_ = nullptr;
};

// Switch to space, the world's packets, the first frame: the stall a player
// sees. The world's packets make its two planets and, once they name the
// player's place, the navigation panel's planets of that system. Counters
// split it.
void BM_EnterSpace(benchmark::State& state)
{
    cGame game(state);
    if (!game.device())
        return;
    double switching = 0.0, world = 0.0, frame = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Managers(true);
        state.ResumeTiming();
        auto t = std::chrono::steady_clock::now();
        game.EnterSpace();
        switching += Seconds(t);
        t = std::chrono::steady_clock::now();
        game.World();
        world += Seconds(t);
        t = std::chrono::steady_clock::now();
        game.Frame();
        frame += Seconds(t);
        state.PauseTiming();
        if (PROCESSING::SpaceState()->universe_->planets_.size() != 2)
            state.SkipWithError("the world did not bring two planets");
        game.Managers(false);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["switch_ms"] = switching * 1000.0 / n;
    state.counters["world_ms"] = world * 1000.0 / n;
    state.counters["frame_ms"] = frame * 1000.0 / n;
}
BENCHMARK(BM_EnterSpace)->Iterations(5)->Unit(benchmark::kMillisecond);

// The navigation panel's planets are made whole when the world names the
// player's place (on entering space, in BM_EnterSpace): the first frame with
// the panel open (its planet view) only draws them; opening the current
// system in it makes the system view's planets anew, then draws them.
void BM_OpenNavigationPanel(benchmark::State& state)
{
    cGame game(state);
    if (!game.device())
        return;
    double planetview = 0.0, systemview = 0.0, later = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Managers(true);
        game.EnterSpace();
        game.World();
        game.Frame();
        USERINTERFACE::GAUGES::cStarNavGauge* nav = PROCESSING::SpaceState()->starnav_;
        if (!nav || !nav->PlanetView()) {
            state.SkipWithError("no navigation panel");
            break;
        }
        state.ResumeTiming();
        auto t = std::chrono::steady_clock::now();
        nav->hidden = 0;
        game.Frame();
        planetview += Seconds(t);
        t = std::chrono::steady_clock::now();
        nav->OpenSystem(PROCESSING::SpaceState()->universe_->traces_[0].id);
        game.Frame();
        systemview += Seconds(t);
        t = std::chrono::steady_clock::now();
        game.Frame();
        later += Seconds(t);
        state.PauseTiming();
        game.Managers(false);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["planet_view_ms"] = planetview * 1000.0 / n;
    state.counters["system_view_ms"] = systemview * 1000.0 / n;
    state.counters["next_frame_ms"] = later * 1000.0 / n;
}
BENCHMARK(BM_OpenNavigationPanel)->Iterations(5)->Unit(benchmark::kMillisecond);

// Memory added by K planets as the status processor makes them (face
// textures 512, maps 256, grid 40), per planet: the texture bytes the device
// holds in GL and in CPU copies, and the process's resident memory (which
// with a software driver also holds the GL textures).
void BM_PlanetMemory(benchmark::State& state)
{
    cGame game(state);
    if (!game.device())
        return;
    game.Managers(true);
    const int k = int(state.range(0));
    double resident = 0.0, gl = 0.0, cpu = 0.0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<OBJECTS::cPlanet>> planets;
        // One of each kind first, so that the shaders, the noise tables and
        // what planets share are in place.
        planets.emplace_back(new OBJECTS::cPlanet(0, 0, 99, 0.2f));
        planets.emplace_back(new OBJECTS::cPlanet(0, 1, 98, 0.2f));
        glFinish();
        const double before = ResidentBytes();
        const D3D9::sTextureBytes held = D3D9::TextureBytes(game.device());
        for (int i = 1; i <= k; ++i)
            planets.emplace_back(new OBJECTS::cPlanet(unsigned(i), unsigned(i) & 1, unsigned(i) * 7919u, 0.2f));
        glFinish();
        resident = (ResidentBytes() - before) / double(k);
        const D3D9::sTextureBytes now = D3D9::TextureBytes(game.device());
        gl = double(now.gl - held.gl) / double(k);
        cpu = double(now.cpu - held.cpu) / double(k);
    }
    state.counters["resident_MB_per_planet"] = resident / 1e6;
    state.counters["gl_MB_per_planet"] = gl / 1e6;
    state.counters["cpu_MB_per_planet"] = cpu / 1e6;
}
BENCHMARK(BM_PlanetMemory)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

// The space camera at the player's place facing the test server's planets,
// lit as the sky box lights them.
void FacePlanets(GRAPHICS::cRender& render, const PROCESSING::cUniverse& universe)
{
    render.SetPerspective(30.0f, 3.0f, 50000.0f);
    MATH::cVector3 ahead = -universe.traces_.back().position;
    ahead.Normalize();
    MATH::cVector3 right = MATH::cVector3(0, 1, 0).Cross(ahead);
    right.Normalize();
    const MATH::cVector3 up = ahead.Cross(right);
    MATH::cMatrix view;
    const MATH::cVector3 axes[3] = {right, up, ahead};
    for (int k = 0; k < 3; ++k) {
        view.m[0 + k] = axes[k].x;
        view.m[4 + k] = axes[k].y;
        view.m[8 + k] = axes[k].z;
    }
    render.SetViewMatrix(view);
    MATH::cVector3 light = universe.traces_[1].position;
    light.Normalize();
    render.light_ = light;
}

// One frame: clear, the planets (or nothing, the reference), present,
// finish; the camera facing the planets, or at the start's heading, which
// has them behind it.
void PlanetFrames(benchmark::State& state, bool planets, bool facing = true)
{
    cGame game(state);
    if (!game.device())
        return;
    game.Managers(true);
    game.EnterSpace();
    game.World();
    PROCESSING::cUniverse& universe = *PROCESSING::SpaceState()->universe_;
    GRAPHICS::cRender& render = *game.resource().render_;
    IDirect3DDevice9* device = game.device();
    FacePlanets(render, universe);
    if (!facing)
        render.SetViewMatrix(MATH::cMatrix());
    // The faces and triangles the planets send, as the universe places them.
    int faces = 0, triangles = 0;
    const MATH::cVector3 offset = -universe.traces_.back().position * 1000.0f;
    for (const OBJECTS::cPlanet* planet : universe.planets_) {
        MATH::cMatrix world = planet->WorldMatrix();
        world.SetTranslation(offset);
        const OBJECTS::cPlanet::sView view(world, planet->size_ * 1000.0f, planet->grid_);
        for (UINT f = 0; f < OBJECTS::cPlanet::kFaces && view.seen && planets; ++f) {
            const MATH::cMatrix face = OBJECTS::cPlanet::FaceRotation(f) * view.modelview;
            if (!view.Faces(face))
                continue;
            ++faces;
            for (const OBJECTS::cPlanet::sBand& band : planet->bands_)
                triangles += view.Shows(face, band) ? int(band.triangles) : 0;
        }
    }
    state.counters["faces"] = faces;
    state.counters["triangles"] = triangles;
    for (auto _ : state) {
        render.BeginRender();
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        if (planets)
            universe.RenderPlanets();
        render.EndRender();
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        glFinish();
    }
}

void BM_EmptyFrameReference(benchmark::State& state)
{
    PlanetFrames(state, false);
}
BENCHMARK(BM_EmptyFrameReference)->Unit(benchmark::kMicrosecond);

void BM_TwoPlanetFrame(benchmark::State& state)
{
    PlanetFrames(state, true);
}
BENCHMARK(BM_TwoPlanetFrame)->Unit(benchmark::kMicrosecond);

void BM_TwoPlanetFrameFromTheStart(benchmark::State& state)
{
    PlanetFrames(state, true, false);
}
BENCHMARK(BM_TwoPlanetFrameFromTheStart)->Unit(benchmark::kMicrosecond);

} // namespace
