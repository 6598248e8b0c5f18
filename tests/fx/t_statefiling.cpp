// The in-space state files the skybox and the particle manager; the end of
// any state deletes every particle system, while the manager (the
// application's) lives on to be filed by the next state.
#include <gtest/gtest.h>

#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_particlesystem.h"
#include "Client/graphics/g_skybox.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_spacestate.h"
#include "t_fxapp.h"

using namespace PROCESSING;

TEST(StateFiling, SkyboxAndParticlesInSpaceSystemsGoWithTheState)
{
    FXTEST::cFxLogic app;
    cResource& r = app.resource_;
    r.processor_.reset(new cProcessor());
    r.particles_.reset(new GRAPHICS::cParticleManager());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        r.state_ = new cSpaceState();
        EXPECT_EQ(r.processor_->mathlist_.Occurrences(r.particles_.get()), 1u);
        EXPECT_EQ(r.processor_->renderlist_.Occurrences(r.particles_.get()), 1u);
        EXPECT_EQ(r.particles_->UpdatePriority(), cProcessor::PRIORITY_PARTICLES);
        EXPECT_EQ(r.particles_->RenderPriority(), cProcessor::PRIORITY_PARTICLES);
        int skyboxes = 0;
        for (const auto& p : r.processor_->renderlist_.Filed()) {
            if (auto* sky = dynamic_cast<GRAPHICS::cSkybox*>(p.get())) {
                ++skyboxes;
                EXPECT_EQ(sky->RenderPriority(), cProcessor::PRIORITY_SKYBOX);
                EXPECT_EQ(sky->UpdatePriority(), cProcessor::PRIORITY_SKYBOX);
                EXPECT_EQ(r.processor_->mathlist_.Occurrences(sky), 1u);
                EXPECT_TRUE(sky->cube_);
            }
        }
        EXPECT_EQ(skyboxes, 1);

        r.particles_->Add(new GRAPHICS::cParticleSystem());
        delete r.state_;
        r.state_ = nullptr;
        EXPECT_TRUE(r.particles_->systems_.empty());
        EXPECT_EQ(r.processor_->renderlist_.Count(), 0u);
    }

    // Docked: neither is filed; its end clears the systems too.
    r.state_ = new cDockingState();
    EXPECT_EQ(r.processor_->mathlist_.Occurrences(r.particles_.get()), 0u);
    r.particles_->Add(new GRAPHICS::cParticleSystem());
    delete r.state_;
    r.state_ = nullptr;
    EXPECT_TRUE(r.particles_->systems_.empty());
    r.processor_.reset();
}
