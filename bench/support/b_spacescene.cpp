/*
 * Stands up the client's in-space state on the layer's device and drives it one frame at a time.
 * The constructor fills the global resource object's managers in the client's order and hands the
 * device over to the renderer. It then makes the space state and populates it. The destructor
 * tears everything down in the opposite order, but only while g_resource still points here. Ship
 * placement uses a private generator whose state is kept in lcg_ between calls, so AddShips and
 * EnterSpace continue one sequence. Frame, ReadBack, AddShips, RemoveShips and EnterSpace return
 * early once error_ is set.
 */
#include "b_spacescene.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <epoxy/gl.h>

#include "Client/fileio/f_config.h"
#include "Client/graphics/g_fontmanager.h"
#include "Client/graphics/g_gpuperlin.h"
#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_ortho.h"
#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_particlesystem.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_planet.h"
#include "Client/objects/o_spacestation.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Client/userinterface/u_mousejoystickin.h"

namespace BENCHSUPPORT {

namespace {

// The renderer's perspective in space.
const float kFov = 30.0f;
const float kNear = 3.0f;
const float kFar = 50000.0f;

// A small generator of our own, so that placing the ships does not move
// std::rand, which the particles use.
struct sLcg
{
    // The generator's whole state; AddShips copies lcg_ in and writes it back afterwards.
    unsigned x;
    float Next()
    {
        // The usual 32-bit linear congruential step; unsigned wrap-around does the modulo 2^32.
        x = x * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give a value in [0, 1): x = 0xFFFFFFFF gives
        // 16777215/16777216, just under 1.
        return float(x >> 8) / float(1u << 24);
    }
};

} // namespace

// lcg_ starts at seed * 7919 + 17, so seed 1 gives 7936 and each seed places the ships
// differently.
cSpaceScene::cSpaceScene(const sSceneOptions& options)
    : options_(options), bench_(options.width, options.height), lcg_(options.seed * 7919u + 17u)
{
    if (!bench_.ok()) {
        error_ = "no device";
        return;
    }
    // Seeded before any manager exists, so everything drawn from std::rand from here on repeats
    // for a given seed.
    std::srand(options.seed);
    // Set before the managers are made; the destructor tears down only while it still points at
    // this scene.
    PROCESSING::g_resource = &resource_;
    PROCESSING::cResource& r = resource_;
    r.log_.reset(new PROCESSING::cLog("client.log"));
    r.config_.reset(new FILEIO::cConfig());
    r.render_.reset(new GRAPHICS::cRender());
    // After Detach, bench_ no longer touches the device; its destructor still releases the
    // Direct3D object and the window.
    r.render_->device_ = bench_.Detach();   // the renderer releases it
    r.render_->presentparameters_.BackBufferWidth = options.width;
    r.render_->presentparameters_.BackBufferHeight = options.height;
    r.render_->texturestate_.reset(new GRAPHICS::cTextureState(D3DFMT_A8R8G8B8));
    r.render_->SetPerspective(kFov, kNear, kFar);
    r.models_.reset(new GRAPHICS::cModelManager());
    r.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
    // Without gauges, the fonts, GUI manager and console stay null.
    if (options.gauges)
        r.fonts_.reset(new GRAPHICS::cFontManager(options.width, "data/texture/"));
    r.shaders_.reset(new GRAPHICS::cShaderManager());
    if (options.gauges)
        r.guimanager_.reset(new USERINTERFACE::cGuiManager());
    r.perlin_.reset(new GRAPHICS::cGpuPerlin());
    r.objectlist_.reset(new OBJECTS::cObjectList());
    r.keycontrol_.reset(new USERINTERFACE::cKeyControl());
    r.processor_.reset(new PROCESSING::cProcessor());
    r.particles_.reset(new GRAPHICS::cParticleManager());
    if (options.gauges)
        r.console_.reset(new USERINTERFACE::GAUGES::cConsole());
    r.ortho_.reset(new GRAPHICS::cOrtho());
    r.state_ = new PROCESSING::cSpaceState();
    // FillSpace and AddShips reach the universe through the state made just above.
    FillSpace();
    AddShips(options.ships);
}

void cSpaceScene::FillSpace()
{
    PROCESSING::cUniverse& universe = *PROCESSING::SpaceState()->universe_;
    // The player sits at the system's edge: the planets lie ahead.
    universe.traces_.push_back({0, 1, MATH::cVector3(0.0f, 0.0f, -6.0f)});
    for (unsigned i = 0; i < options_.planets; ++i) {
        // Planet i gets id i + 1, alternates its second argument between 0 and 1, and gets 7 + i
        // as its third: with two planets that is (1, 0, 7) and (2, 1, 8).
        OBJECTS::cPlanet* planet = new OBJECTS::cPlanet(i + 1, i % 2, 7 + i, 1.0f);
        universe.planets_.push_back(planet);
    }
    OBJECTS::cSpaceStation* station = new OBJECTS::cSpaceStation();
    station->id_ = 1;
    station->movement_.world_.SetTranslation(MATH::cVector3(60.0f, -40.0f, 420.0f));
    universe.stations_.push_back(station);
}

cSpaceScene::~cSpaceScene()
{
    // A scene whose constructor failed never set the global, so it has nothing here to free.
    if (PROCESSING::g_resource != &resource_)
        return;
    // The application's order: the state, then the managers.
    delete resource_.state_;
    resource_.state_ = nullptr;
    resource_.ortho_.reset();
    resource_.console_.reset();
    resource_.keycontrol_.reset();
    resource_.perlin_.reset();
    resource_.objectlist_.reset();
    resource_.processor_.reset();
    resource_.guimanager_.reset();
    resource_.shaders_.reset();
    resource_.particles_.reset();
    resource_.fonts_.reset();
    resource_.models_.reset();
    resource_.vertexbuffers_.reset();
    resource_.render_.reset();
    resource_.log_.reset();
    // Cleared last, so no later code finds a pointer to this dead scene.
    PROCESSING::g_resource = nullptr;
}

void cSpaceScene::AddShips(unsigned count)
{
    if (!error_.empty())
        return;
    PROCESSING::cUniverse& universe = *PROCESSING::SpaceState()->universe_;
    // One generator for every ship of the scene: ships added later go on
    // where the first ones stopped.
    sLcg lcg{lcg_};
    // Ids continue from added_: with 2 ships made already, count 3 makes ids 102, 103 and 104.
    // added_ only grows, so an id never repeats and no map entry is overwritten.
    for (unsigned n = added_; n < added_ + count; ++n) {
        OBJECTS::cNetworkShip* ship = new OBJECTS::cNetworkShip(100 + n, n % OBJECTS::cNetworkShip::kShipTypes);
        // Three in four ahead within the view, the rest anywhere around.
        const float depth = options_.nearest + options_.reach * lcg.Next();
        // The spread grows with depth (±0.225 of it across, ±0.165 up and down), which keeps these
        // ships in a narrow cone ahead.
        MATH::cVector3 at((lcg.Next() - 0.5f) * 0.45f * depth, (lcg.Next() - 0.5f) * 0.33f * depth, depth);
        // Every fourth ship (n = 3, 7, ...) is moved behind the player within ±400 on x and y. It
        // takes two extra draws, so every later ship's values shift with it.
        if (n % 4 == 3)
            at = MATH::cVector3((lcg.Next() - 0.5f) * 800.0f, (lcg.Next() - 0.5f) * 800.0f, -depth);
        MATH::cThrustMovement& m = ship->movement_;
        m.world_.SetRotationY(lcg.Next() * 6.2831853f);
        m.world_.SetTranslation(at);
        m.linearthrust_ = MATH::cVector3(0.0f, 0.0f, 1.0f + 4.0f * lcg.Next());
        m.angularthrust_ = MATH::cVector3(lcg.Next() - 0.5f, lcg.Next() - 0.5f, 0.0f);
        universe.networkships_[ship->id_] = ship;
    }
    added_ += count;
    lcg_ = lcg.x;
}

void cSpaceScene::RemoveShips()
{
    if (!error_.empty())
        return;
    PROCESSING::cUniverse& universe = *PROCESSING::SpaceState()->universe_;
    // Swapped out first, so the universe's map is already empty while the ships are deleted.
    std::map<DWORD, OBJECTS::cNetworkShip*> ships;
    ships.swap(universe.networkships_);
    for (auto& entry : ships)
        delete entry.second;
}

void cSpaceScene::LeaveSpace()
{
    // A second call deletes null, which does nothing.
    delete resource_.state_;
    resource_.state_ = nullptr;
}

void cSpaceScene::EnterSpace(unsigned ships)
{
    // Refused while a state still exists, so LeaveSpace must come first. added_ is kept, so the
    // new ships' ids follow the old ones.
    if (!error_.empty() || resource_.state_)
        return;
    resource_.state_ = new PROCESSING::cSpaceState();
    FillSpace();
    AddShips(ships);
}

void cSpaceScene::Frame(float dt)
{
    if (!error_.empty())
        return;
    resource_.processor_->mathlist_.UpdateAll(dt);
    resource_.render_->RenderFrame();
    glFinish();
}

std::vector<unsigned char> cSpaceScene::ReadBack()
{
    // Four bytes a pixel: 800 x 600 gives 1,920,000 bytes. The vector comes back zero-filled on
    // any failure.
    const size_t bytes = size_t(options_.width) * options_.height * 4;
    std::vector<unsigned char> out(bytes);
    if (!error_.empty())
        return out;
    // The frame again, kept in the back buffer (a present leaves it
    // undefined), then read through a system-memory copy.
    GRAPHICS::cRender& render = *resource_.render_;
    IDirect3DDevice9* device = render.device_;
    // Redrawn with the orthographic set-up and an identity frustum through the render list, with
    // no present afterwards, so the back buffer still holds the frame when it is read.
    render.BeginRender();
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
    render.SetOrthographic();
    render.UpdateFrustum(MATH::cMatrix());
    resource_.processor_->renderlist_.RenderAll();
    render.EndRender();
    device->EndScene();
    IDirect3DTexture9* copy = nullptr;
    // GetRenderTargetData copies into a system-memory surface, hence this one-level texture of the
    // back buffer's size.
    if (FAILED(device->CreateTexture(options_.width, options_.height, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                     &copy, nullptr)))
        return out;
    IDirect3DSurface9* dst = nullptr;
    IDirect3DSurface9* src = nullptr;
    copy->GetSurfaceLevel(0, &dst);
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &src);
    D3DLOCKED_RECT locked;
    if (src && dst && SUCCEEDED(device->GetRenderTargetData(src, dst)) &&
        SUCCEEDED(dst->LockRect(&locked, nullptr, 0))) {
        std::memcpy(out.data(), locked.pBits, bytes);
        dst->UnlockRect();
    }
    // Each surface is released whether or not the copy succeeded, and the texture last.
    if (src)
        src->Release();
    if (dst)
        dst->Release();
    copy->Release();
    return out;
}

size_t cSpaceScene::Particles() const
{
    // Counts only while the particle manager exists, so the result is 0 after a failed
    // construction or a teardown.
    size_t n = 0;
    if (resource_.particles_)
        for (const GRAPHICS::cParticleSystem* system : resource_.particles_->systems_)
            n += system->particles_.size();
    return n;
}

} // namespace BENCHSUPPORT
