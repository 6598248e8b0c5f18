/*
 * Frames the navigation views and switches between them with Show, which sets each view's hidden
 * flag. The star map is made in the constructor. Init uses the world's position traces to build
 * the system and planet views once through MakeViews. OpenSystem, ShowStarMap, OpenPlanet and
 * CloseSystemPlanet move between the views and are called by the views themselves. The panel draws
 * only its dark frame, and its key flips its own hidden flag together with the mouse cursor.
 */
#include "Client/userinterface/Gauges/ug_starnavgauge.h"

#include <iterator>

#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/objects/o_planet.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_planetdisplaygauge.h"
#include "Client/userinterface/Gauges/ug_stardisplaygauge.h"
#include "Client/userinterface/Gauges/ug_starsystemdisplaygauge.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Client/userinterface/u_mousejoystickin.h"

namespace USERINTERFACE {
namespace GAUGES {

cStarNavGauge::cStarNavGauge()
    : cGuiElement(nullptr, 0, MATH::cVector2(cStarDisplayGauge::kLeft, cStarDisplayGauge::kTop),
                  MATH::cVector2(cStarDisplayGauge::kRight, cStarDisplayGauge::kBottom)),
      initialised_(0)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->keycontrol_)
        res->keycontrol_->Bind(sKeyBinding(this, kToggleKey, ACTION_TOGGLE));
    if (res && res->vertexbuffers_)
        frame_ = res->vertexbuffers_->AddObject(false, GRAPHICS::VERTEX_D, 6);
    if (frame_) {
        frame_->alpha_ = 1;
        frame_->SetColoredQuad(0, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, 0x9F000000, 0.09f);
    }
    // The star map is a child from the start. The panel and the map are both hidden until the
    // toggle key is pressed.
    starmap_.reset(new cStarDisplayGauge(this));
    AddChild(starmap_);
    hidden = 1;
    if (res && res->guimanager_)
        res->guimanager_->AddElement(ptr(this));
}

cStarNavGauge::~cStarNavGauge()
{
}

bool cStarNavGauge::OnKey(DWORD action, DWORD state)
{
    // Only a press of the toggle key counts, and a release is ignored.
    if (action != ACTION_TOGGLE || state != cKeyControl::STATE_PRESSED)
        return false;
    PROCESSING::cResource* res = PROCESSING::g_resource;
    cMouseJoystickIn* pointer = res ? res->pointer_.get() : nullptr;
    if (hidden) {
        hidden = 0;
        if (pointer)
            pointer->ShowCursor();
    } else {
        hidden = 1;
        if (pointer)
            pointer->HideCursor();
    }
    return false;
}

void cStarNavGauge::Render()
{
    if (frame_)
        frame_->Render(nullptr);
}

void cStarNavGauge::Update(float /*dt*/)
{
}

void cStarNavGauge::ReplacePlanetView(const boost::shared_ptr<cPlanetDisplayGauge>& view)
{
    // The old view leaves the child list before the pointer is replaced, and an empty view only
    // removes it. Dropping planetview_ may release the last reference to the view, which is why
    // CloseSystemPlanet comes last in the view's handler.
    if (planetview_)
        RemoveChild(planetview_);
    planetview_ = view;
    if (planetview_)
        AddChild(planetview_);
}

void cStarNavGauge::Init()
{
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    const PROCESSING::cUniverse* universe = space ? space->universe_.get() : nullptr;
    // Both the system and the planet entry are needed; a world without them
    // names no place to show.
    const bool place = universe && universe->traces_.size() >= 2;
    // The first call makes the views; later ones only show them again.
    if (!initialised_) {
        // Before the first success a call without both traces logs, returns and shows nothing.
        // Once initialised, later calls skip this check.
        if (!place) {
            PROCESSING::LogLine(__FILE__, __LINE__, "Nav guage init without a system and planet position");
            return;
        }
        MakeViews(universe->traces_[0].id, universe->traces_[1].id);
    }
    // The panel shows a view it has: the planet view, else the system view.
    Show(starmap_, false);
    Show(systemview_, !planetview_);
    Show(planetview_, true);
}

void cStarNavGauge::MakeViews(DWORD system, DWORD planet)
{
    // Setting the star map's selectedstar_ to the current system is what lets the system view's
    // Update show the current-planet marker.
    starmap_->selectedstar_ = system;
    if (systemview_)
        RemoveChild(systemview_);
    systemview_.reset(new cStarSystemDisplayGauge(this, system));
    systemview_->selectedplanet_ = planet;
    // Only the choice is recorded: the selection marker stays where the view
    // made it until a click picks a planet.
    systemview_->hasselection_ = 1;
    AddChild(systemview_);
    initialised_ = 1;
    const auto& planets = systemview_->planets_;
    // An out-of-range planet index leaves no planet view, so Init then shows the system view.
    if (planet >= planets.size()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Planet not found for nav guage init");
        return;
    }
    ReplacePlanetView(boost::shared_ptr<cPlanetDisplayGauge>(
        new cPlanetDisplayGauge(this, std::next(planets.begin(), planet)->get())));
}

void cStarNavGauge::OpenSystem(DWORD system)
{
    // Before the first initialisation there is no system view yet.
    if (!systemview_) {
        systemview_.reset(new cStarSystemDisplayGauge(this, system));
        AddChild(systemview_);
    } else {
        // Rebuilds the planets in the existing view and keeps it as a child. The planet view, if
        // any, is left as it is.
        systemview_->Generate(system);
    }
    Show(starmap_, false);
    Show(systemview_, true);
}

void cStarNavGauge::ShowStarMap()
{
    Show(starmap_, true);
    Show(systemview_, false);
}

void cStarNavGauge::OpenPlanet(OBJECTS::cPlanet* planet)
{
    if (!planet)
        return;
    ReplacePlanetView(boost::shared_ptr<cPlanetDisplayGauge>(new cPlanetDisplayGauge(this, planet)));
    // The new view replaces any earlier one through ReplacePlanetView.
    Show(systemview_, false);
    Show(planetview_, true);
}

void cStarNavGauge::CloseSystemPlanet()
{
    Show(starmap_, false);
    Show(systemview_, true);
    // Shows the system view before dropping the planet view.
    ReplacePlanetView(boost::shared_ptr<cPlanetDisplayGauge>());
}

} // namespace GAUGES
} // namespace USERINTERFACE
