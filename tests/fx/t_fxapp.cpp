#include "t_fxapp.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "Client/graphics/g_textureobject.h"
#include "Client/graphics/g_gpuperlin.h"
#include "Client/graphics/g_particlemanager.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_statebase.h"

namespace FXTEST {

cFxLogic::cFxLogic()
{
    PROCESSING::g_resource = &resource_;
    resource_.render_.reset(new GRAPHICS::cRender());
    resource_.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
}

cFxLogic::~cFxLogic()
{
    resource_.particles_.reset();
    resource_.vertexbuffers_.reset();
    resource_.render_.reset();
    PROCESSING::g_resource = nullptr;
}

cFxApp::cFxApp() : folder_("fx"), device_(kWidth, kHeight)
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
}

cFxApp::~cFxApp()
{
    delete resource_.state_;
    resource_.state_ = nullptr;
    resource_.perlin_.reset();
    resource_.particles_.reset();
    resource_.processor_.reset();
    resource_.shaders_.reset();
    resource_.vertexbuffers_.reset();
    resource_.render_.reset();
    resource_.log_.reset();
    PROCESSING::g_resource = nullptr;
}

std::string cFxApp::Log() const
{
    std::ifstream in(folder_.dir() + "/client.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void cFxApp::WriteTexture(const std::string& file, int width, int height, const std::vector<uint32_t>& argb)
{
    std::string tga(18, '\0');
    tga[2] = 2;   // uncompressed true colour
    tga[12] = char(width & 0xFF);
    tga[13] = char(width >> 8);
    tga[14] = char(height & 0xFF);
    tga[15] = char(height >> 8);
    tga[16] = 32;
    tga[17] = 8 | 0x20;   // 8 alpha bits, rows top first
    for (uint32_t c : argb) {
        tga += char(c & 0xFF);
        tga += char((c >> 8) & 0xFF);
        tga += char((c >> 16) & 0xFF);
        tga += char(c >> 24);
    }
    std::ofstream out(folder_.dir() + "/data/texture/" + file, std::ios::binary);
    out << tga;
}

std::vector<uint8_t> ReadTarget(GRAPHICS::cTextureObject& target)
{
    std::vector<uint8_t> out(size_t(target.width_) * target.height_ * 4);
    void* bits = nullptr;
    target.Lock(&bits);
    std::memcpy(out.data(), bits, out.size());
    target.Unlock();
    return out;
}

} // namespace FXTEST
