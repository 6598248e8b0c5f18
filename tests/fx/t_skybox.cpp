// The sky cube: its geometry, the light source's scrolling, and what it
// draws into an offscreen target for a turned, moved or missing ship.
#include <gtest/gtest.h>

#include <limits>

#include <boost/scoped_ptr.hpp>

#include "Client/graphics/g_modelbase.h"
#include "Client/graphics/g_rendertargettexture.h"
#include "Client/graphics/g_skybox.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/objects/o_planet.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "t_fxapp.h"

using namespace GRAPHICS;

namespace {

class cTestShip : public OBJECTS::cUserShip
{
public:
    void Render() override {}
    void Update(float) override {}
    void UpdateTurrets(float) override {}
};

class cTestPlanet : public OBJECTS::cPlanet
{
public:
    void Render() override {}
    void Update(float) override {}
    const MATH::cMatrix& WorldMatrix() const override { return world_; }
    void Draw(const MATH::cMatrix*, float) override { ++draws_; }
    MATH::cMatrix world_;
    int draws_ = 0;
};

// Records how the light source is drawn.
class cTestModel : public GRAPHICS::cModelBase
{
public:
    void Render(const MATH::cMatrix* world, const std::vector<cShaderPramItem>* prams,
                const std::vector<cShaderTextureItem>* textures) override
    {
        ++renders_;
        world_ = *world;
        prams_ = prams ? prams->size() : 0;
        textures_ = textures != nullptr;
    }
    int renders_ = 0;
    MATH::cMatrix world_;
    size_t prams_ = 0;
    bool textures_ = false;
};

// Quadrant colours of the 4 x 4 star field written for the pixel tests.
const uint32_t kTopLeft = 0xFFFF0000, kTopRight = 0xFF00FF00, kBottomLeft = 0xFF0000FF, kBottomRight = 0xFFFFFF00;

uint32_t Rgb(const std::vector<uint8_t>& bgra, UINT x, UINT y)
{
    const uint8_t* p = &bgra[4 * (y * FXTEST::cFxApp::kWidth + x)];
    return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// The camera of a ship at `position` with rotation `world` (the inverse of
// its rigid world matrix).
MATH::cMatrix CameraOf(MATH::cMatrix world, const MATH::cVector3& position)
{
    MATH::cMatrix view = world.TransposeRotation();
    view.SetTranslation(-(position * view));
    return view;
}

struct SkyFixture : ::testing::Test
{
    SkyFixture()
    {
        if (!app.ok())
            return;
        std::vector<uint32_t> texels(16);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                texels[y * 4 + x] = y < 2 ? (x < 2 ? kTopLeft : kTopRight) : (x < 2 ? kBottomLeft : kBottomRight);
        app.WriteTexture("skybox0.tga", 4, 4, texels);
        app.render().SetPerspective(30.0f, 3.0f, 50000.0f);
        state = new PROCESSING::cSpaceState();
        app.resource().state_ = state;
        state->usership_.reset(new cTestShip());
        planet = new cTestPlanet();
        state->universe_->planets_.push_back(planet);
        sky.reset(new cSkybox());
    }

    // Draws the sky with the camera of the ship into a fresh target.
    std::vector<uint8_t> Draw(const MATH::cMatrix& camera)
    {
        cRenderTargetTexture target(FXTEST::cFxApp::kWidth, FXTEST::cFxApp::kHeight, D3DFMT_A8R8G8B8);
        app.render().SetViewMatrix(camera);
        target.BeginRender();
        sky->Render();
        target.EndRender();
        return FXTEST::ReadTarget(target);
    }

    FXTEST::cFxApp app;
    PROCESSING::cSpaceState* state = nullptr;   // the application object deletes it
    cTestPlanet* planet = nullptr;              // the universe deletes it
    boost::scoped_ptr<cSkybox> sky;
};

} // namespace

// Each face lies in its plane at the half size and spans its whole square
// and the whole texture.
TEST(SkyboxGeometry, FacesCoverTheCube)
{
    const sSkyboxVertexs cube(cSkybox::kHalfSize);
    const int axis[6] = {2, 0, 1, 2, 0, 1};
    const float side[6] = {-1, -1, -1, 1, 1, 1};
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        float uv[2][2] = {{1, 1}, {0, 0}};
        for (int k = 0; k < 6; ++k) {
            const cVertex_T& v = cube.v[6 * f + k];
            const float p[3] = {v.x, v.y, v.z};
            EXPECT_EQ(p[axis[f]], side[f] * 3000.0f);
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], p[i]);
                hi[i] = std::max(hi[i], p[i]);
            }
            uv[0][0] = std::min(uv[0][0], v.tu);
            uv[0][1] = std::min(uv[0][1], v.tv);
            uv[1][0] = std::max(uv[1][0], v.tu);
            uv[1][1] = std::max(uv[1][1], v.tv);
        }
        for (int i = 0; i < 3; ++i) {
            if (i != axis[f]) {
                EXPECT_EQ(hi[i] - lo[i], 6000.0f);
            }
        }
        EXPECT_EQ(uv[0][0] + uv[0][1], 0.0f);
        EXPECT_EQ(uv[1][0] + uv[1][1], 2.0f);
    }
}

// The 36 vertices in their order, position and texture coordinate: the order
// fixes each triangle's winding, the coordinates how the stars lie on a face.
TEST(SkyboxGeometry, VerticesInTheirOrder)
{
    const float h = 3000.0f;
    const struct { float x, y, z, u, v; } expected[36] = {
        // z = -h
        {-h, -h, -h, 0, 0}, {h, -h, -h, 1, 0}, {h, h, -h, 1, 1},
        {-h, h, -h, 0, 1}, {-h, -h, -h, 0, 0}, {h, h, -h, 1, 1},
        // x = -h
        {-h, h, h, 1, 1}, {-h, -h, h, 1, 0}, {-h, -h, -h, 0, 0},
        {-h, h, h, 1, 1}, {-h, -h, -h, 0, 0}, {-h, h, -h, 0, 1},
        // y = -h
        {-h, -h, -h, 0, 0}, {-h, -h, h, 1, 0}, {h, -h, h, 1, 1},
        {h, -h, -h, 0, 1}, {-h, -h, -h, 0, 0}, {h, -h, h, 1, 1},
        // z = +h
        {-h, -h, h, 1, 1}, {-h, h, h, 1, 0}, {h, h, h, 0, 0},
        {-h, -h, h, 1, 1}, {h, h, h, 0, 0}, {h, -h, h, 0, 1},
        // x = +h
        {h, h, h, 0, 0}, {h, h, -h, 1, 0}, {h, -h, -h, 1, 1},
        {h, -h, h, 0, 1}, {h, h, h, 0, 0}, {h, -h, -h, 1, 1},
        // y = +h
        {-h, h, -h, 1, 1}, {h, h, -h, 1, 0}, {h, h, h, 0, 0},
        {-h, h, -h, 1, 1}, {h, h, h, 0, 0}, {-h, h, h, 0, 1},
    };
    const sSkyboxVertexs cube(cSkybox::kHalfSize);
    for (int i = 0; i < 36; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cube.v[i].x, expected[i].x);
        EXPECT_EQ(cube.v[i].y, expected[i].y);
        EXPECT_EQ(cube.v[i].z, expected[i].z);
        EXPECT_EQ(cube.v[i].tu, expected[i].u);
        EXPECT_EQ(cube.v[i].tv, expected[i].v);
    }
}

TEST(SkyboxLight, TexturesScrollWithTime)
{
    std::vector<cShaderPramItem> at142 = cSkybox::TextureTransforms(142.0f);
    ASSERT_EQ(at142.size(), 3u);
    EXPECT_EQ(at142[0].pram_.name_, "Tex0Transform");
    EXPECT_EQ(at142[0].pram_.type_, DWORD(cShaderPram::TYPE_MATRIX));
    EXPECT_FLOAT_EQ(at142[0].pram_.value_[12], 1.0f);
    EXPECT_FLOAT_EQ(at142[0].pram_.value_[0], 1.0f);   // otherwise the identity
    std::vector<cShaderPramItem> at240 = cSkybox::TextureTransforms(240.0f);
    EXPECT_EQ(at240[2].pram_.name_, "Tex2Transform");
    EXPECT_FLOAT_EQ(at240[2].pram_.value_[12], -2.0f);
    EXPECT_FLOAT_EQ(at240[2].pram_.value_[13], -240.0f / 114.0f);
    EXPECT_FLOAT_EQ(at240[1].pram_.value_[13], 240.0f / 129.0f);

    const MATH::cMatrix w = cSkybox::LightSourceWorld(MATH::cVector3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(w(3, 0), 500.0f);
    EXPECT_FLOAT_EQ(w(3, 2), 1500.0f);
    EXPECT_NEAR(w(1, 2), 1.0f, 1e-6f);   // turned upright about x
}

// The cube turns with the inverse of the ship's rotation; the ship's
// position does not move it; the camera is the ship's again afterwards.
TEST_F(SkyFixture, DrawnWithTheShipsRotationOnly)
{
    ASSERT_TRUE(app.ok());
    MATH::cMatrix ahead;
    const std::vector<uint8_t> a = Draw(CameraOf(ahead, MATH::cVector3()));
    EXPECT_EQ(Rgb(a, 4, 3), kTopRight) << std::hex << Rgb(a, 4, 3);   // seen from inside: mirrored
    EXPECT_EQ(Rgb(a, 59, 3), kTopLeft);
    EXPECT_EQ(Rgb(a, 4, 44), kBottomRight);

    const MATH::cMatrix moved = CameraOf(ahead, MATH::cVector3(2500.0f, -900.0f, 4000.0f));
    EXPECT_EQ(Draw(moved), a);
    EXPECT_EQ(app.render().view_.m[12], moved.m[12]);   // the ship's camera is back
    EXPECT_EQ(app.render().view_.m[14], moved.m[14]);

    MATH::cMatrix behind;
    behind.SetRotationY(3.1415927f);
    const std::vector<uint8_t> b = Draw(CameraOf(behind, MATH::cVector3(10.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Rgb(b, 4, 3), kBottomRight) << std::hex << Rgb(b, 4, 3);
    EXPECT_EQ(Rgb(b, 59, 3), kBottomLeft);
}

// Each texture transform of the sky's effect moves the star field; the
// sky itself sets none of them, so they stay as a caller left them.
TEST_F(SkyFixture, EachTextureTransformMovesTheStarField)
{
    ASSERT_TRUE(app.ok());
    GRAPHICS::cShader* shader = app.resource().shaders_->GetShader(3);
    ASSERT_NE(shader->effect_, nullptr);
    MATH::cMatrix half;   // half the texture towards u = 0
    half.SetTranslation(MATH::cVector3(-0.5f, 0.0f, 0.0f));
    const MATH::cMatrix identity;
    const MATH::cMatrix ahead = CameraOf(MATH::cMatrix(), MATH::cVector3());
    for (const char* name : {"Tex0Transform", "Tex1Transform", "Tex2Transform"}) {
        SCOPED_TRACE(name);
        shader->SetMatrix(name, half);
        const std::vector<uint8_t> moved = Draw(ahead);
        EXPECT_EQ(Rgb(moved, 4, 3), kTopLeft) << std::hex << Rgb(moved, 4, 3);
        EXPECT_EQ(Rgb(moved, 59, 3), kTopLeft);
        shader->SetMatrix(name, identity);
        EXPECT_EQ(Rgb(Draw(ahead), 4, 3), kTopRight);
    }
}

TEST_F(SkyFixture, NothingWithoutAUserShip)
{
    ASSERT_TRUE(app.ok());
    state->usership_.reset();
    const std::vector<uint8_t> pixels = Draw(MATH::cMatrix());
    EXPECT_EQ(pixels, std::vector<uint8_t>(pixels.size(), 0));
    EXPECT_EQ(planet->draws_, 0);
}

// The light follows entry 1 of the position traces; without that entry it
// is left alone (nothing is read past the list). The light source is drawn
// far out in that direction when the frustum may hold it; the planets are
// drawn either way.
TEST_F(SkyFixture, LightAndPlanets)
{
    ASSERT_TRUE(app.ok());
    GRAPHICS::cRender& render = app.render();
    render.light_ = MATH::cVector3(0.0f, 1.0f, 0.0f);
    cTestModel sun;
    sky->lightsource_ = &sun;
    PROCESSING::cUniverse& universe = *state->universe_;
    universe.traces_.push_back({0, 1, MATH::cVector3(0.0f, 0.0f, 0.0f)});
    Draw(MATH::cMatrix());
    EXPECT_EQ(render.light_.y, 1.0f);
    EXPECT_EQ(planet->draws_, 1);

    // Behind the camera: not visible, but the light and the planets still.
    universe.traces_.push_back({1, 2, MATH::cVector3(0.0f, 0.0f, -2.0f)});
    EXPECT_FALSE(cSkybox::LightSourceVisible(cSkybox::LightSourceWorld(universe.traces_[1].position)));
    Draw(MATH::cMatrix());
    EXPECT_FLOAT_EQ(render.light_.z, -1.0f);
    EXPECT_FLOAT_EQ(render.light_.y, 0.0f);
    EXPECT_EQ(planet->draws_, 2);
    EXPECT_EQ(sun.renders_, 0);

    // Ahead: visible, drawn 500 times farther out with the three transforms.
    universe.traces_[1].position = MATH::cVector3(0.0f, 0.0f, 2.0f);
    sky->Update(142.0f);
    Draw(MATH::cMatrix());
    EXPECT_EQ(sun.renders_, 1);
    EXPECT_FLOAT_EQ(sun.world_(3, 2), 1000.0f);
    EXPECT_EQ(sun.prams_, 3u);
    EXPECT_FALSE(sun.textures_);
    EXPECT_EQ(planet->draws_, 3);

    // A place that is no number tells nothing: the light stays where it was
    // and the light source is not drawn; nor are the planets, placed around
    // the last trace (this one).
    universe.traces_[1].position = MATH::cVector3(0.0f, std::numeric_limits<float>::quiet_NaN(), 2.0f);
    Draw(MATH::cMatrix());
    EXPECT_FLOAT_EQ(render.light_.z, 1.0f);
    EXPECT_EQ(sun.renders_, 1);
    EXPECT_EQ(planet->draws_, 3);
}
