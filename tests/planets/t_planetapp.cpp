#include "t_planetapp.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "Client/graphics/g_gpuperlin.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_log.h"

namespace PLANETTEST {

cPlanetApp::cPlanetApp() : folder_("planets"), device_(kWidth, kHeight)
{
    if (!ok())
        return;
    PROCESSING::g_resource = &resource_;
    resource_.log_.reset(new PROCESSING::cLog("client.log"));
    resource_.render_.reset(new GRAPHICS::cRender());
    device_.device()->AddRef();   // the renderer releases its own reference
    resource_.render_->device_ = device_.device();
    resource_.render_->presentparameters_.BackBufferWidth = kWidth;
    resource_.render_->presentparameters_.BackBufferHeight = kHeight;
    resource_.render_->texturestate_.reset(new GRAPHICS::cTextureState(D3DFMT_A8R8G8B8));
    resource_.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
    resource_.shaders_.reset(new GRAPHICS::cShaderManager());
    resource_.perlin_.reset(new GRAPHICS::cGpuPerlin());
}

cPlanetApp::~cPlanetApp()
{
    resource_.perlin_.reset();
    resource_.shaders_.reset();
    resource_.vertexbuffers_.reset();
    resource_.render_.reset();
    resource_.log_.reset();
    PROCESSING::g_resource = nullptr;
}

std::string cPlanetApp::Log() const
{
    std::ifstream in(folder_.dir() + "/client.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int cPlanetApp::LogCount(const std::string& text) const
{
    std::istringstream in(Log());
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

std::vector<uint8_t> ReadTexels(GRAPHICS::cTextureObject& texture, UINT bytespertexel)
{
    std::vector<uint8_t> out(size_t(texture.width_) * texture.height_ * bytespertexel);
    void* bits = nullptr;
    texture.Lock(&bits);
    std::memcpy(out.data(), bits, out.size());
    texture.Unlock();
    return out;
}

} // namespace PLANETTEST
