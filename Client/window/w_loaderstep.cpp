#include "Client/window/w_loaderstep.h"

namespace WINDOW {

cLoaderStep::cLoaderStep(NETWORK::cClientConnection& connection, NETWORK::cLoginProcessor& login,
                         FILEIO::cConfig& config, tStatusSink status)
    : connection_(connection), login_(login), config_(config), status_(status), step_(STEP_IDLE)
{
}

bool cLoaderStep::Begin(bool /*registering*/)
{
    return false;
}

bool cLoaderStep::Step(const sLoaderFields& /*fields*/)
{
    return false;
}

} // namespace WINDOW
