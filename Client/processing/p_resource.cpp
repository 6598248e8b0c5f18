#include "Client/processing/p_resource.h"

#include "Client/processing/p_log.h"

namespace PROCESSING {

cResource* g_resource = nullptr;

cResource::cResource()
    : quit_(0), statekind_(0), gameclock_(0), state_(nullptr), loginprocessor_(nullptr)
{
}

bool cResource::Init(HINSTANCE /*instance*/)
{
    // 1. Log.
    log_.reset(new cLog("client.log"));
    return true;
}

bool cResource::InitGame()
{
    static BYTE guard = 0;
    if (guard)
        return false;
    guard = 1;
    return true;
}

cResource::~cResource()
{
    log_.reset();
    g_resource = nullptr;
}

} // namespace PROCESSING
