#include "t_gfxapp.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Client/processing/p_log.h"

namespace GFXTEST {

namespace fs = std::filesystem;

cGfxApp::cGfxApp() : folder_("gfx")
{
    if (!folder_.entered())
        return;

    PROCESSING::g_resource = &resource_;
    resource_.log_.reset(new PROCESSING::cLog("client.log"));
    resource_.render_.reset(new GRAPHICS::cRender());
    if (!device_.ok())
        return;
    device_.device()->AddRef();   // the renderer releases its own reference
    resource_.render_->device_ = device_.device();
    resource_.render_->texturestate_.reset(new GRAPHICS::cTextureState(D3DFMT_A8R8G8B8));
    resource_.render_->SetOrthographic();
    resource_.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
    resource_.shaders_.reset(new GRAPHICS::cShaderManager());
}

cGfxApp::~cGfxApp()
{
    resource_.shaders_.reset();
    resource_.vertexbuffers_.reset();
    resource_.render_.reset();
    resource_.log_.reset();
    PROCESSING::g_resource = nullptr;
}

std::string cGfxApp::Log() const
{
    std::ifstream in(folder_.dir() + "/client.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int cGfxApp::LogCount(const std::string& text) const
{
    std::istringstream in(Log());
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

void cGfxApp::WriteTexture(const std::string& file, int width, int height, uint32_t argb)
{
    std::string tga(18, '\0');
    tga[2] = 2;   // uncompressed true colour
    tga[12] = char(width & 0xFF);
    tga[13] = char(width >> 8);
    tga[14] = char(height & 0xFF);
    tga[15] = char(height >> 8);
    tga[16] = 32;
    tga[17] = 8 | 0x20;   // 8 alpha bits, rows top first
    for (int i = 0; i < width * height; ++i) {
        tga += char(argb & 0xFF);
        tga += char((argb >> 8) & 0xFF);
        tga += char((argb >> 16) & 0xFF);
        tga += char(argb >> 24);
    }
    WriteFile(file, tga);
}

void cGfxApp::WriteFile(const std::string& file, const std::string& bytes)
{
    std::ofstream out(folder_.dir() + "/data/texture/" + file, std::ios::binary);
    out << bytes;
}

void cGfxApp::WriteShader(const std::string& file, const std::string& text)
{
    std::ofstream out(folder_.dir() + "/data/shader/" + file, std::ios::binary);
    out << text;
}

void cGfxApp::RemoveFile(const std::string& file)
{
    fs::remove(folder_.dir() + "/data/texture/" + file);
}

} // namespace GFXTEST
