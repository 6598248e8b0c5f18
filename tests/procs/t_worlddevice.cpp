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
#include "Client/userinterface/Gauges/ug_starsystemdisplaygauge.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "support/t_tempfolder.h"
#include "support/t_testdevice.h"
#include "tests/procs/t_procs.h"
#include "tools/devserver/ds_world.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

using namespace PROCSTEST;

namespace {

struct DeviceFixture : ProcsFixture
{
    explicit DeviceFixture(UINT width = 96, UINT height = 72) : folder("procs"), device(width, height)
    {
        if (!device.ok() || !folder.entered())
            return;
        resource.render_.reset(new GRAPHICS::cRender());
        device.device()->AddRef();   // the renderer releases its own reference
        resource.render_->device_ = device.device();
        resource.render_->presentparameters_.BackBufferWidth = width;
        resource.render_->presentparameters_.BackBufferHeight = height;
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
    // Every size and kind makes a planet with them as sent: no size, less
    // than none, one that is no number (drawn nowhere), an unknown kind
    // (drawn earth-like). Each oddity is logged once.
    TakeLog();
    struct { DWORD kind; float size; const char* logged; } odd[] = {
        {0, 0.0f, nullptr},
        {1, -2.0f, nullptr},
        {1, std::nanf(""), "Planet size is not a finite number"},
        {1, -INFINITY, "Planet size is not a finite number"},
        {7, 0.25f, "Planet kind 7 unknown, drawn earth-like"},
    };
    for (const auto& o : odd) {
        SCOPED_TRACE(o.size);
        Server(Out(2, 4).i(9).i(o.kind).i(5).f(o.size).m(Movement(MATH::cVector3(4, 0, 0))));
        OBJECTS::cPlanet* made = Universe().planets_.back();
        ASSERT_NE(made, planet);
        planet = made;
        EXPECT_EQ(made->kind_, o.kind);
        EXPECT_EQ(std::memcmp(&made->size_, &o.size, sizeof o.size), 0);
        EXPECT_EQ(made->WorldMatrix().GetTranslation().x, 4.0f);
        EXPECT_EQ(made->normalmaps_.size(), OBJECTS::cPlanet::kFaces);
        const auto lines = TakeLog();
        ASSERT_EQ(lines.size(), o.logged ? 1u : 0u);
        if (o.logged) {
            EXPECT_NE(lines[0].find(o.logged), std::string::npos) << lines[0];
        }
    }
    EXPECT_EQ(Universe().planets_.size(), 1u + std::size(odd));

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

// A place for the planet display whose position is no number is kept as
// sent: the display neither draws it nor lets a click pick it.
TEST_F(DeviceFixture, PlanetDisplayEntriesAreKeptAsSent)
{
    ASSERT_TRUE(device.ok() && folder.entered());
    USERINTERFACE::GAUGES::cStarNavGauge* nav = PROCESSING::SpaceState()->starnav_;
    ASSERT_NE(nav, nullptr);
    Server(Out(2, 2).i(2).b(0).i(3).f(0).f(0).f(0).b(1).i(0).f(1).f(0).f(3));
    ASSERT_NE(nav->PlanetView(), nullptr);
    USERINTERFACE::GAUGES::cPlanetDisplayGauge& view = *nav->PlanetView();
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    Server(Out(2, 9).i(0).i(0).i(6).f(nan).f(0).f(0));
    Server(Out(2, 9).i(0).i(0).i(7).f(0).f(0).f(-inf));
    Server(Out(2, 9).i(0).i(0).i(8).f(0).f(inf).f(0));
    EXPECT_TRUE(TakeLog().empty());
    ASSERT_EQ(view.entries_.size(), 3u);
    auto entry = view.entries_.begin();
    EXPECT_EQ(entry->id, 6u);
    EXPECT_TRUE(std::isnan(entry->position.x));
    EXPECT_EQ((++entry)->position.z, -inf);
    EXPECT_EQ((++entry)->position.y, inf);
    EXPECT_EQ(entry->id, 8u);

    // Drawn: the same picture as with none of them.
    IDirect3DDevice9* d = device.device();
    auto Picture = [&] {
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        d->BeginScene();
        view.Render();
        d->EndScene();
        return device.ReadBackBuffer();
    };
    const std::vector<uint8_t> with = Picture();
    const auto kept = view.entries_;
    view.entries_.clear();
    EXPECT_EQ(Picture(), with);
    view.entries_ = kept;

    // A click at the middle of the view, where the entries at 0 in a usable
    // coordinate would be: none of them is picked.
    view.OnMouseDown(0, MATH::cVector2(0.5f, 0.375f));
    EXPECT_FALSE(view.entryselected_);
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

// The panel's planets are whole as soon as the world has made them: showing
// the panel (N) and opening a system in it draw frames that make no
// texture, so nothing is added to the vertex buffers while a frame is drawn.
TEST_F(DeviceFixture, TheNavigationPanelsPlanetsAreWholeBeforeItIsShown)
{
    ASSERT_TRUE(device.ok() && folder.entered());
    DEVSERVER::cWorld world([] { return 0u; });
    DEVSERVER::cWorld::tPackets out;
    world.Enter(out);
    for (const NETWORK::cPacket& p : out)
        Server(p);
    USERINTERFACE::GAUGES::cStarNavGauge* nav = PROCESSING::SpaceState()->starnav_;
    ASSERT_TRUE(nav && nav->SystemView() && nav->PlanetView() && nav->PlanetView()->planet_);
    auto expectWhole = [nav] {
        std::vector<const OBJECTS::cPlanet*> planets = {nav->PlanetView()->planet_.get()};
        for (const auto& planet : nav->SystemView()->planets_)
            planets.push_back(planet.get());
        for (const OBJECTS::cPlanet* planet : planets) {
            SCOPED_TRACE(planet->id_);
            EXPECT_EQ(planet->noisemaps_.size(), OBJECTS::cPlanet::kFaces);
            EXPECT_EQ(planet->weathermaps_.size(), OBJECTS::cPlanet::kFaces);
            EXPECT_EQ(planet->normalmaps_.size(), OBJECTS::cPlanet::kFaces);
            EXPECT_TRUE(planet->colourlookup_);
        }
    };
    expectWhole();
    TakeLog();

    nav->OnKey(USERINTERFACE::GAUGES::cStarNavGauge::ACTION_TOGGLE, USERINTERFACE::cKeyControl::STATE_PRESSED);
    ASSERT_EQ(nav->hidden, 0);
    ASSERT_EQ(nav->PlanetView()->hidden, 0);
    GRAPHICS::cRender& render = *resource.render_;
    render.RenderFrame();
    // The star map's choice of the current system makes its planets anew.
    nav->OpenSystem(Universe().traces_[0].id);
    ASSERT_EQ(nav->SystemView()->hidden, 0);
    expectWhole();
    render.RenderFrame();
    render.RenderFrame();

    int added = 0;
    for (const std::string& line : TakeLog())
        added += line.find("Object add at rendertime") != std::string::npos;
    EXPECT_EQ(added, 0);
    EXPECT_FALSE(device.device()->InScene());
    EXPECT_EQ(render.rendering_, 0);
}

// The pictures the planets make, kept as the mean colour of each block of a
// grid over the frame: the space around the player's start with the test
// server's two planets, and the navigation panel's system and planet views,
// also after a device reset. Regenerate a table with
// KESTRELON_PRINT_PICTURES=1 (it is printed) when a change is meant to alter
// what is drawn.
namespace {

const UINT kPictureWidth = 240;
const UINT kPictureHeight = 180;
const UINT kBlocksAcross = 40;
const UINT kBlocksDown = 30;
// Block means may move this much, per channel, before a picture counts as
// changed: rounding in the drivers, not a missing face or a wrong colour.
const int kBlockTolerance = 2;

const char* const kSpaceFacing =
    "z497;0204031e372b1f4c432350461d332d020403z34;2633300f204e010371010470122354253d39z34;3b556200004f2323862"
    "8288f01015238545ez34;3c546400004528287b2c2c83010143324861z34;2a413f141f5101026f01026f1320582a4140z34;020"
    "403243c3626454826494c1f352c020202z497;";
const char* const kSpaceEdge =
    "z452;050403060606z36;070f0b254b3c20504827514b1e3732020503z33;040403324b450a155601067501047112215929443fz"
    "33;19252631466201015824248a25258c010155395465040705z32;1a2527344866010146333384343488010146314565060a0az"
    "32;0609093e6063060a5601016f0101740c1359365153z34;0d161332535025435926475929463a050a08z35;010000050c08040"
    "908z466;";
const char* const kSpaceStart =
    "z1200;";
const char* const kSystemView =
    "z258;020303040505z75;000004z38;000001020209z92;000006030310z25;010101131a19z36;050707040606z6;000008z31;"
    "030505z127;020209z39;000001z458;";
const char* const kPlanetView =
    "z498;00000203032c000023000002z35;000002181972484eaf040950000022z35;00001704084d091e3d020c19000108000002z"
    "34;00000a000215010409010408000106000002z35;000005000106000106000005z37;000002000002z499;";

struct PictureFixture : DeviceFixture
{
    PictureFixture() : DeviceFixture(kPictureWidth, kPictureHeight) {}

    // The test server's world, entered as the client enters it, with the
    // planets turned a little so that face edges run across the picture.
    void EnterWorld()
    {
        DEVSERVER::cWorld world([] { return 0u; });
        DEVSERVER::cWorld::tPackets out;
        world.Enter(out);
        for (const NETWORK::cPacket& p : out)
            Server(p);
        for (OBJECTS::cPlanet* planet : Universe().planets_)
            planet->Update(3.0f);
    }

    // The space camera at the player's place looking along `ahead`, lit as
    // the sky box lights it, the planets drawn as the sky box draws them.
    std::string Space(MATH::cVector3 ahead)
    {
        GRAPHICS::cRender& render = *resource.render_;
        render.SetPerspective(30.0f, 3.0f, 50000.0f);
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
        MATH::cVector3 light = Universe().traces_[1].position;
        light.Normalize();
        render.light_ = light;
        return Frame([this] { Universe().RenderPlanets(); });
    }

    template <class DRAW>
    std::string Frame(DRAW draw)
    {
        IDirect3DDevice9* d = device.device();
        GRAPHICS::cRender& render = *resource.render_;
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        d->BeginScene();
        render.BeginRender();
        draw();
        render.EndRender();
        d->EndScene();
        return Blocks(device.ReadBackBuffer());
    }

    // Each block's mean blue, green and red, two hex digits each; a run of
    // black blocks is written "z<count>;".
    static std::string Blocks(const std::vector<uint8_t>& pixels)
    {
        const UINT bw = kPictureWidth / kBlocksAcross, bh = kPictureHeight / kBlocksDown;
        const bool whole = pixels.size() == size_t(kPictureWidth) * kPictureHeight * 4;
        std::string out;
        unsigned black = 0;
        for (UINT by = 0; by < kBlocksDown; ++by)
            for (UINT bx = 0; bx < kBlocksAcross; ++bx) {
                unsigned mean[3];
                for (UINT c = 0; c < 3; ++c) {
                    unsigned sum = 0;
                    for (UINT y = by * bh; y < (by + 1) * bh && whole; ++y)
                        for (UINT x = bx * bw; x < (bx + 1) * bw; ++x)
                            sum += pixels[4 * (size_t(y) * kPictureWidth + x) + c];
                    mean[c] = (sum + bw * bh / 2) / (bw * bh) & 0xFF;
                }
                if (!mean[0] && !mean[1] && !mean[2]) {
                    ++black;
                    continue;
                }
                char text[16];
                if (black)
                    out += "z" + std::to_string(black) + ";";
                black = 0;
                std::snprintf(text, sizeof text, "%02x%02x%02x", mean[0], mean[1], mean[2]);
                out += text;
            }
        if (black)
            out += "z" + std::to_string(black) + ";";
        return out;
    }

    // The block means back from Blocks' text.
    static std::vector<int> Means(const std::string& text)
    {
        std::vector<int> means;
        for (size_t i = 0; i < text.size();) {
            if (text[i] == 'z') {
                const size_t end = text.find(';', i);
                means.insert(means.end(), 3 * std::stoul(text.substr(i + 1, end - i - 1)), 0);
                i = end + 1;
            } else {
                means.push_back(std::stoi(text.substr(i, 2), nullptr, 16));
                i += 2;
            }
        }
        return means;
    }

    static void ExpectPicture(const char* name, const std::string& got, const char* expected)
    {
        if (std::getenv("KESTRELON_PRINT_PICTURES"))
            std::printf("const char* const %s =\n    \"%s\";\n", name, got.c_str());
        const std::vector<int> have = Means(got), want = Means(expected);
        ASSERT_EQ(have.size(), want.size()) << name;
        int worst = 0;
        size_t at = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            if (std::abs(have[i] - want[i]) > worst) {
                worst = std::abs(have[i] - want[i]);
                at = i / 3;
            }
        }
        EXPECT_LE(worst, kBlockTolerance) << name << ": block " << at % kBlocksAcross << ", " << at / kBlocksAcross;
    }

    std::string SystemView()
    {
        resource.render_->SetViewMatrix(MATH::cMatrix());
        return Frame([this] { PROCESSING::SpaceState()->starnav_->SystemView()->Render(); });
    }
    std::string PlanetView()
    {
        resource.render_->SetViewMatrix(MATH::cMatrix());
        return Frame([this] { PROCESSING::SpaceState()->starnav_->PlanetView()->Render(); });
    }
};

// Towards the planets, which the test server places behind and below the
// player's start; turned so that they sit on the picture's edge; and the
// start's own heading, which does not see them.
const MATH::cVector3 kFacing(-500.0f, -100.0f, -1500.0f);
const MATH::cVector3 kEdge(-900.0f, -100.0f, -1300.0f);
const MATH::cVector3 kStart(0.0f, 0.0f, 1.0f);

} // namespace

TEST_F(PictureFixture, SpaceAndTheNavigationPanelShowThePlanetsAsBefore)
{
    ASSERT_TRUE(device.ok() && folder.entered());
    EnterWorld();
    ASSERT_EQ(Universe().planets_.size(), 2u);
    USERINTERFACE::GAUGES::cStarNavGauge* nav = PROCESSING::SpaceState()->starnav_;
    ASSERT_TRUE(nav && nav->SystemView() && nav->PlanetView());
    nav->PlanetView()->Update(3.0f);

    ExpectPicture("kSpaceFacing", Space(kFacing), kSpaceFacing);
    ExpectPicture("kSpaceEdge", Space(kEdge), kSpaceEdge);
    ExpectPicture("kSpaceStart", Space(kStart), kSpaceStart);
    ExpectPicture("kSystemView", SystemView(), kSystemView);
    ExpectPicture("kPlanetView", PlanetView(), kPlanetView);
}

// A reset leaves the contents of default-pool textures undefined; every
// planet map must come through it.
TEST_F(PictureFixture, TheSamePicturesAfterADeviceReset)
{
    ASSERT_TRUE(device.ok() && folder.entered());
    EnterWorld();
    ASSERT_EQ(Universe().planets_.size(), 2u);
    USERINTERFACE::GAUGES::cStarNavGauge* nav = PROCESSING::SpaceState()->starnav_;
    ASSERT_TRUE(nav && nav->SystemView() && nav->PlanetView());
    nav->PlanetView()->Update(3.0f);

    // As the renderer resets: effects and the dynamic buffer let go first.
    resource.shaders_->OnLostDevice();
    resource.vertexbuffers_->ReleaseDynamicBuffer();
    D3DPRESENT_PARAMETERS pp = TESTSUPPORT::WindowedParameters(device.window(), kPictureWidth, kPictureHeight);
    ASSERT_EQ(device.device()->Reset(&pp), D3D_OK);
    resource.shaders_->OnResetDevice();

    ExpectPicture("kSpaceFacing", Space(kFacing), kSpaceFacing);
    ExpectPicture("kSystemView", SystemView(), kSystemView);
    ExpectPicture("kPlanetView", PlanetView(), kPlanetView);
}
