#include "Client/processing/p_spacestate.h"

#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_skybox.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_universe.h"

namespace PROCESSING {

// Filing order, lower priorities first, with the steps that wait for their
// classes kept in place: user ship R2 (the universe updates it); skybox
// U3/R3; universe U4/R4; particle manager U5/R5; ship controller (keys,
// U10); the gauges help, main HUD, sphere, power (kept), targeting (kept),
// star navigation (kept).
cSpaceState::cSpaceState()
    : cStateBase(KIND_SPACE), starnav_(nullptr), powergauge_(nullptr), targeting_(nullptr)
{
    cProcessor* processor = g_resource ? g_resource->processor_.get() : nullptr;

    // Drawn only: the universe updates it with the other ships.
    usership_.reset(new OBJECTS::cUserShip());
    if (processor)
        processor->renderlist_.Add(usership_, cProcessor::PRIORITY_USERSHIP);

    // The scheduler alone keeps the skybox: it goes with the state.
    if (processor) {
        boost::shared_ptr<GRAPHICS::cSkybox> skybox(new GRAPHICS::cSkybox());
        processor->renderlist_.Add(skybox, cProcessor::PRIORITY_SKYBOX);
        processor->mathlist_.Add(skybox, cProcessor::PRIORITY_SKYBOX);
    }

    universe_.reset(new cUniverse());
    if (processor) {
        processor->renderlist_.Add(universe_, cProcessor::PRIORITY_UNIVERSE);
        processor->mathlist_.Add(universe_, cProcessor::PRIORITY_UNIVERSE);
    }

    if (processor && g_resource->particles_) {
        processor->renderlist_.Add(g_resource->particles_, cProcessor::PRIORITY_PARTICLES);
        processor->mathlist_.Add(g_resource->particles_, cProcessor::PRIORITY_PARTICLES);
    }
}

cSpaceState::~cSpaceState()
{
    // The universe goes first: its ships may still look at the user ship.
    universe_.reset();
    controler_.reset();
    usership_.reset();
}

cSpaceState* SpaceState()
{
    if (!g_resource)
        return nullptr;
    return dynamic_cast<cSpaceState*>(g_resource->state_);
}

} // namespace PROCESSING
