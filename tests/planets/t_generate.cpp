// Planets generated and drawn on a real device: the textures read back and
// checked against what they are made from, bad construction values, and the
// planet drawn into the back buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "Client/graphics/g_basicmodel.h"
#include "Client/graphics/g_render.h"
#include "Client/processing/p_outofvideoramexception.h"
#include "Client/processing/p_renderexception.h"
#include "platform/d3d9/d3d9_fault.h"
#include "platform/d3d9/d3d9_res.h"
#include "t_planetapp.h"

using OBJECTS::cPlanet;
using PLANETTEST::ReadTexels;

namespace {

const UINT kFace = 64;
const UINT kMap = 32;
const DWORD kSeed = 11259375u;

std::unique_ptr<cPlanet> Small(DWORD kind, DWORD seed = kSeed)
{
    return std::unique_ptr<cPlanet>(new cPlanet(3, kind, seed, kFace, kMap, 0.5f, 10));
}

double Mean(const std::vector<uint8_t>& texels, UINT side, UINT row0, UINT row1, UINT col0, UINT col1)
{
    double sum = 0.0;
    for (UINT y = row0; y < row1; ++y)
        for (UINT x = col0; x < col1; ++x)
            sum += texels[y * side + x];
    return sum / double((row1 - row0) * (col1 - col0));
}

} // namespace

TEST(PlanetGeneration, EveryFaceGetsItsMapsAndTheNormalMapsFollowFromThem)
{
    PLANETTEST::cPlanetApp app;
    ASSERT_TRUE(app.ok());
    std::unique_ptr<cPlanet> planet = Small(cPlanet::KIND_EARTH);
    EXPECT_EQ(planet->id_, 3u);
    EXPECT_EQ(planet->seed_, kSeed);
    EXPECT_EQ(planet->grid_, 10u);
    EXPECT_FLOAT_EQ(planet->size_, 0.5f);
    ASSERT_TRUE(planet->facemesh_);
    EXPECT_EQ(planet->facemesh_->vertexcount_, 121u);
    ASSERT_EQ(planet->noisemaps_.size(), 6u);
    ASSERT_EQ(planet->weathermaps_.size(), 6u);
    ASSERT_EQ(planet->normalmaps_.size(), 6u);
    ASSERT_TRUE(planet->colourlookup_);

    // The lookup holds the colour table as built.
    std::vector<DWORD> colour(256 * 256);
    std::vector<float> bump(256 * 256);
    std::vector<BYTE> alpha(256 * 256);
    planet->BuildColourGradients(colour.data(), bump.data(), alpha.data());
    const std::vector<uint8_t> lookup = ReadTexels(*planet->colourlookup_);
    ASSERT_EQ(lookup.size(), colour.size() * 4);
    EXPECT_TRUE(std::equal(colour.begin(), colour.end(), reinterpret_cast<const DWORD*>(lookup.data())));

    std::vector<uint8_t> firstnoise;
    for (UINT f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        // Height and weather keep one channel, the grey the effect reads.
        EXPECT_EQ(planet->noisemaps_[f].format_, D3DFMT_L8);
        EXPECT_EQ(planet->weathermaps_[f].format_, D3DFMT_L8);
        const std::vector<uint8_t> noise = ReadTexels(planet->noisemaps_[f], 1);
        const std::vector<uint8_t> weather = ReadTexels(planet->weathermaps_[f], 1);
        const std::vector<uint8_t> normal = ReadTexels(planet->normalmaps_[f]);
        ASSERT_EQ(noise.size(), kFace * kFace);
        ASSERT_EQ(weather.size(), kMap * kMap);
        ASSERT_EQ(normal.size(), kFace * kFace * 4);

        // A fractal height field: spread over the range and different per face.
        const auto range = std::minmax_element(noise.begin(), noise.end());
        EXPECT_LT(*range.first, 100);
        EXPECT_GT(*range.second, 150);
        if (f == 0) {
            firstnoise = noise;
        } else {
            EXPECT_NE(noise, firstnoise);
        }

        // Each normal texel, to the bit, from its height, its neighbours' and
        // the weather texel above it, with the bump and alpha of that
        // (weather, height).
        const UINT q = kFace / kMap;
        int flat = 0;
        for (UINT y = 0; y < kFace; ++y) {
            for (UINT x = 0; x < kFace; ++x) {
                const uint8_t* n = &normal[4 * (y * kFace + x)];
                const float h = noise[y * kFace + x] / 255.0f;
                float dx = x + 1 < kFace ? h - noise[y * kFace + x + 1] / 255.0f : 0.0f;
                float dy = y + 1 < kFace ? h - noise[(y + 1) * kFace + x] / 255.0f : 0.0f;
                const float w = weather[(y / q) * kMap + x / q] / 255.0f;
                const size_t i = size_t(int(w * 255.0f)) * 256 + size_t(int(h * 255.0f));
                dx = std::clamp(dx * 5.0f * kFace * bump[i], -127.0f, 127.0f);
                dy = std::clamp(dy * 5.0f * kFace * bump[i], -127.0f, 127.0f);
                const float z = std::clamp(255.0f - std::sqrt(dx * dx + dy * dy), 128.0f, 255.0f);
                ASSERT_EQ(n[2], int(dx + 128.0f)) << x << "," << y;
                ASSERT_EQ(n[1], int(dy + 128.0f)) << x << "," << y;
                ASSERT_EQ(n[0], int(z)) << x << "," << y;
                ASSERT_EQ(n[3], 226);
                if (x + 1 == kFace) {
                    ASSERT_EQ(n[2], 128) << "no slope past the last column";
                }
                if (x + 1 < kFace && y + 1 < kFace && noise[y * kFace + x] == noise[y * kFace + x + 1] &&
                    noise[y * kFace + x] == noise[(y + 1) * kFace + x]) {
                    ++flat;
                    ASSERT_EQ(n[2], 128);
                    ASSERT_EQ(n[1], 128);
                    ASSERT_EQ(n[0], 255);
                }
            }
        }
        EXPECT_GT(flat, 0);

        // The weather follows the latitude: side faces are warmer along the
        // middle rows than along the top and bottom; pole faces are coldest
        // in the middle, at the pole.
        const double middle = Mean(weather, kMap, kMap / 2 - 2, kMap / 2 + 2, 0, kMap);
        const double edges = (Mean(weather, kMap, 0, 2, 0, kMap) + Mean(weather, kMap, kMap - 2, kMap, 0, kMap)) / 2;
        const double centre = Mean(weather, kMap, kMap / 2 - 3, kMap / 2 + 3, kMap / 2 - 3, kMap / 2 + 3);
        const double corner = Mean(weather, kMap, 0, 4, 0, 4);
        if (f < 4) {
            EXPECT_GT(middle, edges + 40);
        } else {
            EXPECT_LT(centre + 40, corner);
        }
    }
}

TEST(PlanetGeneration, SameValuesSameTexturesOtherSeedOrKindOtherTextures)
{
    PLANETTEST::cPlanetApp app;
    ASSERT_TRUE(app.ok());
    std::unique_ptr<cPlanet> a = Small(cPlanet::KIND_GAS);
    std::unique_ptr<cPlanet> b = Small(cPlanet::KIND_GAS);
    std::unique_ptr<cPlanet> otherseed = Small(cPlanet::KIND_GAS, kSeed + 1);
    std::unique_ptr<cPlanet> earth = Small(cPlanet::KIND_EARTH);
    for (UINT f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(ReadTexels(a->normalmaps_[f]), ReadTexels(b->normalmaps_[f]));
        EXPECT_EQ(ReadTexels(a->weathermaps_[f], 1), ReadTexels(b->weathermaps_[f], 1));
        EXPECT_NE(ReadTexels(a->noisemaps_[f], 1), ReadTexels(otherseed->noisemaps_[f], 1));
        // The same noise, but the weather is mixed another way.
        EXPECT_EQ(ReadTexels(a->noisemaps_[f], 1), ReadTexels(earth->noisemaps_[f], 1));
        EXPECT_NE(ReadTexels(a->weathermaps_[f], 1), ReadTexels(earth->weathermaps_[f], 1));
    }
    EXPECT_EQ(ReadTexels(*a->colourlookup_), ReadTexels(*b->colourlookup_));
    // One lookup per kind, shared by its planets.
    EXPECT_EQ(a->colourlookup_, b->colourlookup_);
    EXPECT_NE(ReadTexels(*a->colourlookup_), ReadTexels(*earth->colourlookup_));
}

// Values that would divide by zero, read past the weather map or overflow the
// 16-bit indices are corrected with a log line.
TEST(PlanetGeneration, BadConstructionValuesAreCorrectedNotFollowed)
{
    PLANETTEST::cPlanetApp app;
    ASSERT_TRUE(app.ok());
    struct sCase
    {
        const char* what;
        DWORD kind; UINT face; UINT map; float size; UINT grid;
        UINT wantface; UINT wantmap; float wantsize; UINT wantgrid;
        const char* log;
    };
    const sCase cases[] = {
        {"zero sides and grid", 0, 0, 0, 1.0f, 0, 2, 2, 1.0f, 1, "Planet grid 0 out of range, using 1"},
        {"map larger than face", 0, 16, 64, 1.0f, 10, 16, 64, 1.0f, 10, nullptr},
        {"face not a multiple of map", 1, 100, 64, 1.0f, 10, 100, 64, 1.0f, 10, nullptr},
        {"odd map side", 0, 16, 9, 1.0f, 10, 16, 8, 1.0f, 10, "Planet map side 9 is odd, using 8"},
        {"grid too fine for 16-bit indices", 0, 8, 8, 1.0f, 1000, 8, 8, 1.0f, 255, "Planet grid 1000 out of range"},
        {"unknown kind", 9, 16, 8, 1.0f, 10, 16, 8, 1.0f, 10, "Planet kind 9 unknown, drawn earth-like"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = c.log ? app.LogCount(c.log) : 0;
        std::unique_ptr<cPlanet> p(new cPlanet(1, c.kind, 5, c.face, c.map, c.size, c.grid));
        EXPECT_EQ(p->facetextureside_, c.wantface);
        EXPECT_EQ(p->mapside_, c.wantmap);
        EXPECT_EQ(p->size_, c.wantsize);
        EXPECT_EQ(p->grid_, c.wantgrid);
        EXPECT_EQ(p->kind_, c.kind);
        EXPECT_EQ(p->facemesh_->materials_[0].descs_[0].prams_[0].value_[0], c.wantsize);
        ASSERT_EQ(p->normalmaps_.size(), 6u);
        ASSERT_EQ(p->weathermaps_.size(), 6u);
        EXPECT_EQ(p->normalmaps_[5].width_, c.wantface);
        EXPECT_EQ(p->weathermaps_[5].width_, c.wantmap);
        if (c.log) {
            EXPECT_EQ(app.LogCount(c.log), before + 1) << app.Log();
        }
    }
}

// The size is kept as it comes. A negative one is drawn as the vertices
// scaled by it give (the far half, turned inside out, shows); one that is no
// number is logged once when the planet is made and draws nothing.
TEST(PlanetDrawing, TheSizeIsKeptAsSentAndDrawnAsItComes)
{
    PLANETTEST::cPlanetApp app;
    ASSERT_TRUE(app.ok());
    GRAPHICS::cRender& render = *app.resource().render_;
    render.SetViewMatrix(MATH::cMatrix());
    render.SetPerspective(30.0f, 1.0f, 100.0f);
    render.light_ = MATH::cVector3(0.0f, 0.0f, -1.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const char* const logged = "Planet size is not a finite number";
    struct sCase { float size; bool shows; int logs; };
    const sCase cases[] = {{1.0f, true, 0},    {-1.0f, true, 0}, {0.0f, false, 0},
                           {std::nanf(""), false, 1}, {inf, false, 1}, {-inf, false, 1}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.size);
        const int before = app.LogCount(logged);
        std::unique_ptr<cPlanet> planet(new cPlanet(3, cPlanet::KIND_EARTH, kSeed, kFace, kMap, c.size, 10));
        EXPECT_EQ(std::memcmp(&planet->size_, &c.size, sizeof c.size), 0);
        EXPECT_EQ(app.LogCount(logged), before + c.logs);
        MATH::cMatrix world;
        world.SetTranslation(MATH::cVector3(0.0f, 0.0f, 4.0f));
        render.BeginRender();
        app.device().device()->BeginScene();
        app.device().device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        planet->Draw(&world, planet->size_);
        render.EndRender();
        app.device().device()->EndScene();
        const std::vector<uint8_t> pixels = app.device().ReadBackBuffer();
        int lit = 0;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
            lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 30 ? 1 : 0;
        if (c.shows) {
            EXPECT_GT(lit, 30);
        } else {
            EXPECT_EQ(lit, 0);
        }
    }
}

TEST(PlanetDrawing, TheLitSideFacesTheLightFromEveryDirection)
{
    PLANETTEST::cPlanetApp app;
    ASSERT_TRUE(app.ok());
    std::unique_ptr<cPlanet> planet = Small(cPlanet::KIND_EARTH);
    GRAPHICS::cRender& render = *app.resource().render_;
    render.SetViewMatrix(MATH::cMatrix());
    render.SetPerspective(30.0f, 1.0f, 100.0f);

    // Clears to black, draws the planet with `world` at size 1, and reads
    // the brightness at the centre and in a corner.
    auto draw = [&](const MATH::cMatrix* world, const MATH::cVector3& light, int* centre, int* corner) {
        render.light_ = light;
        render.BeginRender();
        app.device().device()->BeginScene();
        app.device().device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        planet->Draw(world, 1.0f);
        render.EndRender();
        app.device().device()->EndScene();
        const std::vector<uint8_t> pixels = app.device().ReadBackBuffer();
        auto bright = [&](UINT x, UINT y) {
            const uint8_t* p = &pixels[4 * (y * PLANETTEST::cPlanetApp::kWidth + x)];
            return int(p[0]) + p[1] + p[2];
        };
        *centre = bright(PLANETTEST::cPlanetApp::kWidth / 2, PLANETTEST::cPlanetApp::kHeight / 2);
        *corner = bright(2, 2);
    };

    // Turned so that each face in turn (and an edge) looks at the camera,
    // 4 units ahead: lit with the light behind the camera, dark against it.
    const float pi = 3.14159265f;
    struct sTurn { const char* what; char axis; float angle; };
    const sTurn turns[] = {{"face 0", 'y', 0.0f},     {"faces 0 and 1", 'y', pi / 4}, {"face 2", 'y', pi},
                           {"a pole", 'x', pi / 2},   {"the other pole", 'x', -pi / 2}};
    for (const sTurn& t : turns) {
        SCOPED_TRACE(t.what);
        MATH::cMatrix world;
        if (t.axis == 'x') {
            world.SetRotationX(t.angle);
        } else {
            world.SetRotationY(t.angle);
        }
        world.SetTranslation(MATH::cVector3(0.0f, 0.0f, 4.0f));
        int lit = 0, dark = 0, corner = 0;
        draw(&world, MATH::cVector3(0.0f, 0.0f, -1.0f), &lit, &corner);
        EXPECT_EQ(corner, 0);
        EXPECT_GT(lit, 30);
        draw(&world, MATH::cVector3(0.0f, 0.0f, 1.0f), &dark, &corner);
        EXPECT_LT(dark * 3, lit);
    }
    EXPECT_EQ(app.LogCount("does not declare"), 0) << app.Log();

    // Without a world matrix the planet stands around the camera, which sees
    // only the insides of its faces: all culled.
    int centre = 0, corner = 0;
    draw(nullptr, MATH::cVector3(0.0f, 0.0f, -1.0f), &centre, &corner);
    EXPECT_EQ(centre, 0);
}

// A device failure at any step ends the construction with the device's
// exception, leaves no texture or buffer behind and the device usable.
TEST(PlanetGeneration, DeviceFailuresEndConstructionAndLeaveNothingBehind)
{
    PLANETTEST::cPlanetApp app;
    ASSERT_TRUE(app.ok());
    IDirect3DDevice9* device = app.device().device();
    Small(cPlanet::KIND_EARTH).reset();   // effects loaded, vertex buffers grown
    const UINT children = device->ChildCount();
    // The weather quad's draw fails inside the weather map's own scene.
    for (const char* operation : {"CreateTexture", "CreateIndexBuffer", "LockRect", "GetRenderTargetData",
                                  "DrawPrimitive"}) {
        SCOPED_TRACE(operation);
        D3D9::FAULT::FailNext(operation, D3DERR_INVALIDCALL);
        EXPECT_THROW(Small(cPlanet::KIND_GAS), cRenderException);
        D3D9::FAULT::Clear();
        EXPECT_FALSE(device->InScene());
        EXPECT_EQ(device->ChildCount(), children);
    }
    D3D9::FAULT::FailNext("CreateTexture", D3DERR_OUTOFVIDEOMEMORY, 1);
    EXPECT_THROW(Small(cPlanet::KIND_EARTH), cOutOfVideoRamException);
    D3D9::FAULT::Clear();

    std::unique_ptr<cPlanet> after = Small(cPlanet::KIND_EARTH);
    EXPECT_EQ(ReadTexels(after->weathermaps_[0], 1).size(), kMap * kMap);
}

// The height and weather maps are drawn into render targets, whose contents
// a device reset (leaving full screen) makes undefined; the planet keeps
// copies that come through it unchanged.
TEST(PlanetGeneration, MapsSurviveADeviceReset)
{
    PLANETTEST::cPlanetApp app;
    ASSERT_TRUE(app.ok());
    std::unique_ptr<cPlanet> planet = Small(cPlanet::KIND_EARTH);
    const std::vector<uint8_t> noise = ReadTexels(planet->noisemaps_[2], 1);
    const std::vector<uint8_t> weather = ReadTexels(planet->weathermaps_[4], 1);
    D3DPRESENT_PARAMETERS pp = TESTSUPPORT::WindowedParameters(app.device().window(), PLANETTEST::cPlanetApp::kWidth,
                                                               PLANETTEST::cPlanetApp::kHeight);
    ASSERT_EQ(app.device().device()->Reset(&pp), D3D_OK);
    EXPECT_EQ(ReadTexels(planet->noisemaps_[2], 1), noise);
    EXPECT_EQ(ReadTexels(planet->weathermaps_[4], 1), weather);
}

// Every texture exists when the constructor returns; drawing the planet,
// seen or not, makes none and changes none.
TEST(PlanetGeneration, TexturesExistWhenMadeAndDrawingMakesNone)
{
    PLANETTEST::cPlanetApp app;
    ASSERT_TRUE(app.ok());
    IDirect3DDevice9* device = app.device().device();
    GRAPHICS::cRender& render = *app.resource().render_;
    render.SetViewMatrix(MATH::cMatrix());
    render.SetPerspective(30.0f, 1.0f, 100.0f);
    render.light_ = MATH::cVector3(0.0f, 0.0f, -1.0f);
    std::unique_ptr<cPlanet> planet = Small(cPlanet::KIND_EARTH);
    ASSERT_EQ(planet->noisemaps_.size(), 6u);
    ASSERT_EQ(planet->weathermaps_.size(), 6u);
    ASSERT_EQ(planet->normalmaps_.size(), 6u);
    ASSERT_TRUE(planet->colourlookup_);
    std::vector<std::vector<uint8_t>> made;
    for (UINT f = 0; f < 6; ++f) {
        made.push_back(ReadTexels(planet->noisemaps_[f], 1));
        made.push_back(ReadTexels(planet->weathermaps_[f], 1));
        made.push_back(ReadTexels(planet->normalmaps_[f]));
    }
    const D3D9::sTextureBytes before = D3D9::TextureBytes(device);

    MATH::cMatrix ahead, behind;
    ahead.SetRotationY(0.5f);
    ahead.SetTranslation(MATH::cVector3(0.0f, 0.0f, 4.0f));
    behind.SetTranslation(MATH::cVector3(0.0f, 0.0f, -4.0f));
    int lit = 0;
    for (const MATH::cMatrix* world : {&behind, &ahead}) {
        render.BeginRender();
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        planet->Draw(world, 1.0f);
        render.EndRender();
        EXPECT_EQ(device->EndScene(), D3D_OK);
        const std::vector<uint8_t> pixels = app.device().ReadBackBuffer();
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
            lit += int(pixels[i]) + pixels[i + 1] + pixels[i + 2] > 30;
    }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(app.LogCount("Object add at rendertime"), 0);
    // Drawing may let go of a texture an effect still held from the
    // generation, but holds no new one.
    const D3D9::sTextureBytes after = D3D9::TextureBytes(device);
    EXPECT_LE(after.gl, before.gl);
    EXPECT_LE(after.cpu, before.cpu);
    std::vector<std::vector<uint8_t>> kept;
    for (UINT f = 0; f < 6; ++f) {
        kept.push_back(ReadTexels(planet->noisemaps_[f], 1));
        kept.push_back(ReadTexels(planet->weathermaps_[f], 1));
        kept.push_back(ReadTexels(planet->normalmaps_[f]));
    }
    EXPECT_EQ(kept, made);
}
