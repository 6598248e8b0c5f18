/*
 * Sets up the planet tests' environment. It creates the temporary folder and test device, then
 * attaches the log and renderer to that device with a kWidth by kHeight back buffer, and adds a
 * GPU Perlin object.
 */
#include "t_planetapp.h"


#include "Client/graphics/g_gpuperlin.h"
#include "Client/graphics/g_render.h"
#include "support/t_testapp.h"

namespace PLANETTEST {

cPlanetApp::cPlanetApp() : folder_("planets"), device_(kWidth, kHeight)
{
    if (!ok())
        return;
    TESTSUPPORT::StartLogAndRender(resource_);
    TESTSUPPORT::AttachDevice(resource_, device_);
    resource_.render_->presentparameters_.BackBufferWidth = kWidth;
    resource_.render_->presentparameters_.BackBufferHeight = kHeight;
    resource_.perlin_.reset(new GRAPHICS::cGpuPerlin());
}

cPlanetApp::~cPlanetApp()
{
    // The noise object is released before the log and renderer stop.
    resource_.perlin_.reset();
    TESTSUPPORT::StopLogAndRender(resource_);
}

std::string cPlanetApp::Log() const
{
    // The log is read from inside the temporary folder that the constructor created.
    return TESTSUPPORT::ReadTextFile(folder_.dir() + "/client.log");
}

int cPlanetApp::LogCount(const std::string& text) const
{
    return TESTSUPPORT::CountLinesWith(Log(), text);
}

} // namespace PLANETTEST
