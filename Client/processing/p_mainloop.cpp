#include "Client/processing/p_mainloop.h"

#include "Client/processing/p_resource.h"

using PROCESSING::g_resource;

int MainLoop()
{
    g_resource = nullptr;
    g_resource = new PROCESSING::cResource();
    if (!g_resource->Init(nullptr)) {
        delete g_resource;
        return 0;
    }
    delete g_resource;
    return 0;
}
