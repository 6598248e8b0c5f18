#include "Client/processing/p_spacestate.h"

#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_skybox.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_help.h"
#include "Client/userinterface/Gauges/ug_mainhud.h"
#include "Client/userinterface/Gauges/ug_powergauge.h"
#include "Client/userinterface/Gauges/ug_sphererothud.h"
#include "Client/userinterface/Gauges/ug_starnavgauge.h"
#include "Client/userinterface/Gauges/ug_targeting.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_usershipcontroler.h"

namespace PROCESSING {

// Filing order, lower priorities first: user ship R2 (the universe updates
// it); skybox U3/R3; universe U4/R4; particle manager U5/R5; ship controller
// (keys, U10); the gauges help, main HUD, sphere, power (kept), targeting
// (kept), star navigation (kept).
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

    controler_.reset(new USERINTERFACE::cUserShipControler());
    controler_->RegisterKeys();
    if (processor)
        processor->mathlist_.Add(controler_, cProcessor::PRIORITY_SHIPCONTROLER);

    // The gauges file themselves with the GUI manager, which owns them;
    // without one nothing would.
    if (g_resource && g_resource->guimanager_) {
        new USERINTERFACE::GAUGES::cHelp();
        new USERINTERFACE::GAUGES::cMainHud();
        new USERINTERFACE::GAUGES::cSphereRotHud();
        powergauge_ = new USERINTERFACE::GAUGES::cPowerGauge();
        targeting_ = new USERINTERFACE::GAUGES::cTargeting();
        starnav_ = new USERINTERFACE::GAUGES::cStarNavGauge();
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
