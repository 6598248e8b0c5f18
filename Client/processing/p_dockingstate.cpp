#include "Client/processing/p_dockingstate.h"

#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_menubackround.h"

namespace PROCESSING {

// Filing order, with the step that waits for its class kept in place:
// the star-base interface U12/R12 (kept).
cDockingState::cDockingState()
    : cStateBase(KIND_DOCKED)
{
    if (!g_resource || !g_resource->processor_)
        return;
    // The scheduler alone holds the menu background.
    boost::shared_ptr<USERINTERFACE::cMenuBackround> background(new USERINTERFACE::cMenuBackround());
    g_resource->processor_->renderlist_.Add(background, cProcessor::PRIORITY_MENUBACKGROUND);
}

cDockingState::~cDockingState()
{
    starbase_.reset();
}

cDockingState* DockedState()
{
    if (!g_resource)
        return nullptr;
    return dynamic_cast<cDockingState*>(g_resource->state_);
}

} // namespace PROCESSING
