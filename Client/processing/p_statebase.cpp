#include "Client/processing/p_statebase.h"

#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"

namespace PROCESSING {

// The shared processes belong to the application object and survive every
// switch; each state files them again. The steps whose manager is not part
// of the program yet are kept in their place so that order is preserved
// when they arrive:
//   overlay R10; pointer SetMode(kind), U1, R15; GUI manager U12/R12;
//   a new frame-rate display U12/R12; console U13/R13 and its keys;
//   font manager U20; the music player's keys; flush mouse 0.
cStateBase::cStateBase(DWORD kind)
{
    if (!g_resource)
        return;
    g_resource->statekind_ = kind;
}

// Members of the derived state are gone by now. Then: the GUI manager's
// elements (gauges, menus), the scheduler, every particle system, every key
// binding. Only the scheduler exists so far.
cStateBase::~cStateBase()
{
    if (!g_resource)
        return;
    if (g_resource->processor_)
        g_resource->processor_->Clear();
}

} // namespace PROCESSING
