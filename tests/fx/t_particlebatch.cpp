// The particle manager's drawing: systems that follow one another in the
// shared buffer are drawn together, a system wholly out of view is left out
// of the buffer, and it is drawn again as soon as it comes back into view.
#include <gtest/gtest.h>

#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_particlesystem.h"
#include "Client/graphics/g_rendertargettexture.h"
#include "t_fxapp.h"

using namespace GRAPHICS;

namespace {

cParticleSystem* SystemWithOneParticle(cParticleManager& manager, const MATH::cVector3& at)
{
    cParticleSystem* system = new cParticleSystem();
    cParticle p = {};
    p.position = at;
    p.size = 1.5f;
    p.lifetime = 100.0f;
    p.inverselifetime = 0.01f;
    p.color = 0xFFFFFFFFu;
    system->particles_.push_back(p);
    system->startsize_ = system->endsize_ = p.size;
    system->startcolor_[0] = system->startcolor_[1] = system->startcolor_[2] = system->startcolor_[3] = 255;
    system->endcolor_[0] = system->endcolor_[1] = system->endcolor_[2] = system->endcolor_[3] = 255;
    manager.Add(system);
    return system;
}

} // namespace

TEST(ParticleBatch, SystemsOutOfViewLeaveTheBufferAndComeBack)
{
    FXTEST::cFxApp app;
    ASSERT_TRUE(app.ok());
    app.ParticleView();

    cParticleManager manager;
    cParticleSystem* left = SystemWithOneParticle(manager, MATH::cVector3(-4.0f, 0.0f, 20.0f));
    cParticleSystem* behind = SystemWithOneParticle(manager, MATH::cVector3(0.0f, 0.0f, -20.0f));
    cParticleSystem* right = SystemWithOneParticle(manager, MATH::cVector3(4.0f, 0.0f, 20.0f));
    cRenderTargetTexture target(FXTEST::cFxApp::kWidth, FXTEST::cFxApp::kHeight, D3DFMT_A8R8G8B8);
    auto frame = [&] {
        manager.Process(0.0f);   // no time passes: the particles stay, their quads are rewritten
        target.BeginRender();
        manager.Render();
        target.EndRender();
        return FXTEST::ReadTarget(target);
    };
    auto lit = [](const std::vector<uint8_t>& px, UINT x, UINT y) {
        return px[4 * (y * FXTEST::cFxApp::kWidth + x) + 2] > 200;
    };

    // Until a first drawing shows the projection, nothing is left out.
    frame();
    std::vector<uint8_t> px = frame();
    EXPECT_EQ(left->vertices_->count_, cParticleSystem::kVerticesPerParticle);
    EXPECT_EQ(behind->vertices_->count_, 0u);
    EXPECT_EQ(right->vertices_->count_, cParticleSystem::kVerticesPerParticle);
    EXPECT_TRUE(lit(px, 24, 24));
    EXPECT_TRUE(lit(px, 40, 24));
    EXPECT_FALSE(lit(px, 32, 24));

    // Brought in front of the camera, the middle one is drawn from the next
    // frame on, between the other two.
    behind->particles_[0].position = MATH::cVector3(0.0f, 0.0f, 20.0f);
    px = frame();
    EXPECT_EQ(behind->vertices_->count_, cParticleSystem::kVerticesPerParticle);
    EXPECT_TRUE(lit(px, 24, 24));
    EXPECT_TRUE(lit(px, 32, 24));
    EXPECT_TRUE(lit(px, 40, 24));
    EXPECT_EQ(app.Log().find("rror"), std::string::npos) << app.Log();
}
