/*
 * Ages of game-clock stamps, with stale or future ones counting as zero.
 */
#include "Shared/network/n_timestamp.h"

#include "Client/processing/p_resource.h"

namespace NETWORK {

DWORD cTimeStamp::Elapsed() const
{
    const PROCESSING::cResource* app = PROCESSING::g_resource;
    return Elapsed(app ? app->gameclock_ : 0);
}

DWORD cTimeStamp::Elapsed(DWORD clock) const
{
    const DWORD d = clock - stamp_;
    // Stamp 100 at clock 50 wraps to 4294967246, so 0.
    return d < kMaxAge ? d : 0;
}

} // namespace NETWORK
