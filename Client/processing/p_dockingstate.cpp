#include "Client/processing/p_dockingstate.h"

#include "Client/processing/p_resource.h"

namespace PROCESSING {

// Filing order, with the steps that wait for their classes kept in place:
// a new menu background R11; the star-base interface U12/R12 (kept).
cDockingState::cDockingState()
    : cStateBase(KIND_DOCKED)
{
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
