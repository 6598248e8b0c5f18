// The parts of the world that need a render device: planets, and the
// navigation panel whose views make planets of their own.
#include "Client/graphics/g_gpuperlin.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/objects/o_planet.h"
#include "Client/userinterface/Gauges/ug_planetdisplaygauge.h"
#include "Client/userinterface/Gauges/ug_starnavgauge.h"
#include "Client/userinterface/u_guimanager.h"
#include "support/t_tempfolder.h"
#include "support/t_testdevice.h"
#include "tests/procs/t_procs.h"
#include "tools/devserver/ds_world.h"

using namespace PROCSTEST;

namespace {

struct DeviceFixture : ProcsFixture
{
    DeviceFixture() : folder("procs"), device(96, 72)
    {
        if (!device.ok() || !folder.entered())
            return;
        resource.render_.reset(new GRAPHICS::cRender());
        device.device()->AddRef();   // the renderer releases its own reference
        resource.render_->device_ = device.device();
        resource.render_->presentparameters_.BackBufferWidth = 96;
        resource.render_->presentparameters_.BackBufferHeight = 72;
        resource.render_->texturestate_.reset(new GRAPHICS::cTextureState(D3DFMT_A8R8G8B8));
        resource.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
        resource.shaders_.reset(new GRAPHICS::cShaderManager());
        resource.perlin_.reset(new GRAPHICS::cGpuPerlin());
        resource.guimanager_.reset(new USERINTERFACE::cGuiManager());
        EnterSpace();   // again, now with the HUD
    }
    ~DeviceFixture() override
    {
        // Everything holding device objects goes while the device is there.
        delete resource.state_;
        resource.state_ = nullptr;
        resource.guimanager_.reset();
        resource.perlin_.reset();
        resource.shaders_.reset();
        resource.vertexbuffers_.reset();
        resource.render_.reset();
    }

    TESTSUPPORT::cTempFolder folder;
    TESTSUPPORT::cTestDevice device;
};

} // namespace

TEST_F(DeviceFixture, PlanetsAreMadeAndTheNavigationPanelFollowsTheLocation)
{
    ASSERT_TRUE(device.ok() && folder.entered());
    USERINTERFACE::GAUGES::cStarNavGauge* nav = PROCESSING::SpaceState()->starnav_;
    ASSERT_NE(nav, nullptr);

    Server(Out(2, 4).i(8).i(1).i(777).f(0.5f).m(Movement(MATH::cVector3(1, 2, 3))));
    ASSERT_EQ(Universe().planets_.size(), 1u);
    OBJECTS::cPlanet* planet = Universe().planets_.front();
    EXPECT_EQ(planet->id_, 8u);
    EXPECT_EQ(planet->kind_, 1u);
    EXPECT_EQ(planet->seed_, 777u);
    EXPECT_EQ(planet->size_, 0.5f);
    EXPECT_EQ(planet->WorldMatrix().GetTranslation().z, 3.0f);

    // A place for the planet display before there is one: nowhere to go.
    Server(Out(2, 9).i(0).i(0).i(5).f(1).f(2).f(3));
    Server(Out(2, 2).i(2).b(0).i(3).f(0).f(0).f(0).b(1).i(0).f(1).f(0).f(3));
    EXPECT_TRUE(Universe().planets_.empty());
    EXPECT_TRUE(nav->Initialised());
    ASSERT_NE(nav->PlanetView(), nullptr);
    EXPECT_EQ(nav->PlanetView()->hidden, 0);
    Server(Out(2, 9).i(0).i(0).i(5).f(1).f(2).f(3));
    ASSERT_EQ(nav->PlanetView()->entries_.size(), 1u);
    EXPECT_EQ(nav->PlanetView()->entries_.front().id, 5u);
    EXPECT_EQ(nav->PlanetView()->entries_.front().position.y, 2.0f);

    // The test server answers the planet view's request for places.
    DEVSERVER::cWorld world([] { return 0u; });
    DEVSERVER::cWorld::tPackets out;
    NETWORK::cPacket request(2);
    request.AppendByte(9);
    request.AppendInt(3);
    request.AppendInt(0);
    EXPECT_TRUE(world.Receive(request, out));
    ASSERT_EQ(out.size(), 3u);
    for (const NETWORK::cPacket& p : out)
        Server(p);
    EXPECT_EQ(nav->PlanetView()->entries_.size(), 4u);
    EXPECT_EQ(nav->PlanetView()->entries_.back().id, 3u);
}

// The panel's frame is drawn at overlay depth just before the planet view;
// the view's planet must still show.
TEST_F(DeviceFixture, ThePlanetViewShowsItsPlanetBehindThePanelFrame)
{
    ASSERT_TRUE(device.ok() && folder.entered());
    USERINTERFACE::GAUGES::cStarNavGauge* nav = PROCESSING::SpaceState()->starnav_;
    ASSERT_NE(nav, nullptr);
    Server(Out(2, 2).i(2).b(0).i(3).f(0).f(0).f(0).b(1).i(0).f(1).f(0).f(3));
    ASSERT_NE(nav->PlanetView(), nullptr);

    IDirect3DDevice9* d = device.device();
    // Depth 0: everything already nearer than the planet, as the frame leaves it.
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 0.0f, 0);
    d->BeginScene();
    nav->PlanetView()->Render();
    d->EndScene();
    const std::vector<uint8_t> pixels = device.ReadBackBuffer();
    int lit = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        if (int(pixels[i]) + pixels[i + 1] + pixels[i + 2] > 30)
            ++lit;
    EXPECT_GT(lit, 3);
}
