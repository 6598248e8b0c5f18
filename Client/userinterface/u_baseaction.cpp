/*
 * Implements the release half of the intrusive count; the action deletes itself when the last
 * holder lets go.
 */
#include "Client/userinterface/u_baseaction.h"

#include "Client/processing/p_log.h"

namespace USERINTERFACE {

cBaseAction::~cBaseAction()
{
}

bool cBaseAction::ReleaseReference()
{
    if (refcount_ == 0) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Action released more often than it was taken; kept", 0);
        return false;
    }
    if (--refcount_ != 0)
        return false;
    delete this;
    return true;
}

} // namespace USERINTERFACE
