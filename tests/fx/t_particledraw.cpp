// Particles drawn through the particle effect (shader 5) into an offscreen
// target: a particle lights its own square and nothing else; a system
// without particles sets no shader at all.
#include <gtest/gtest.h>

#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_particlesystem.h"
#include "Client/graphics/g_rendertargettexture.h"
#include "t_fxapp.h"

using namespace GRAPHICS;

TEST(ParticleDraw, AParticleLightsItsSquare)
{
    FXTEST::cFxApp app;
    ASSERT_TRUE(app.ok());
    app.ParticleView();

    cParticleManager manager;
    cParticleSystem* empty = new cParticleSystem();
    cParticleSystem* lit = new cParticleSystem();
    manager.Add(empty);
    manager.Add(lit);
    cParticle p = {};
    p.position = MATH::cVector3(0.0f, 0.0f, 20.0f);
    p.size = 2.0f;
    p.lifetime = 1.0f;
    p.inverselifetime = 1.0f;
    p.color = 0xFFFF8000u;
    lit->particles_.push_back(p);
    lit->FillVertices();

    cRenderTargetTexture target(FXTEST::cFxApp::kWidth, FXTEST::cFxApp::kHeight, D3DFMT_A8R8G8B8);
    target.BeginRender();
    empty->Render();
    EXPECT_EQ(app.resource().shaders_->current_, GRAPHICS::cShaderManager::kNone);
    manager.Render();
    target.EndRender();
    const std::vector<uint8_t> px = FXTEST::ReadTarget(target);
    auto at = [&](UINT x, UINT y) { return &px[4 * (y * FXTEST::cFxApp::kWidth + x)]; };
    const uint8_t* centre = at(32, 24);
    EXPECT_EQ(centre[2], 255);
    EXPECT_NEAR(centre[1], 128, 1);
    EXPECT_EQ(centre[0], 0);
    const uint8_t* corner = at(2, 2);
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
}
