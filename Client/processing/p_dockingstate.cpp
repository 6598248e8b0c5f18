#include "Client/processing/p_dockingstate.h"

#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/userinterface/u_menubackround.h"
#include "Client/userinterface/u_starbaseinterface.h"

namespace PROCESSING {

// Filing order: the menu background R11, then the star-base interface
// U12/R12.
cDockingState::cDockingState()
    : cStateBase(KIND_DOCKED)
{
    if (!g_resource || !g_resource->processor_)
        return;
    // The scheduler alone holds the menu background.
    boost::shared_ptr<USERINTERFACE::cMenuBackround> background(new USERINTERFACE::cMenuBackround());
    g_resource->processor_->renderlist_.Add(background, cProcessor::PRIORITY_MENUBACKGROUND);
    // The star-base screen: drawn and updated by the scheduler, reached by
    // the star-base processor and the GUI manager through this state.
    starbase_.reset(new USERINTERFACE::cStarBaseInterface());
    g_resource->processor_->renderlist_.Add(starbase_, cProcessor::PRIORITY_STARBASE);
    g_resource->processor_->mathlist_.Add(starbase_, cProcessor::PRIORITY_STARBASE);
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
