/*
 * Helpers for graphics tests that build the application object in steps. StartLogAndRender
 * installs the resource with a log and a device-less renderer, AttachDevice then shares a test
 * device with the renderer and adds texture state and managers, and StopLogAndRender tears them
 * down in reverse. The remaining functions read a file back, count matching lines, build TGA
 * images in memory and copy a texture's contents out.
 */
#include "support/t_testapp.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_log.h"

namespace TESTSUPPORT {

void StartLogAndRender(PROCESSING::cResource& resource)
{
    PROCESSING::g_resource = &resource;
    resource.log_.reset(new PROCESSING::cLog("client.log"));
    resource.render_.reset(new GRAPHICS::cRender());
}

void AttachDevice(PROCESSING::cResource& resource, cTestDevice& device)
{
    // The cTestDevice still releases its own reference in its destructor, so both owners can go in
    // either order.
    device.device()->AddRef();   // the renderer releases its own reference
    resource.render_->device_ = device.device();
    resource.render_->texturestate_.reset(new GRAPHICS::cTextureState(D3DFMT_A8R8G8B8));
    resource.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
    resource.shaders_.reset(new GRAPHICS::cShaderManager());
}

void StopLogAndRender(PROCESSING::cResource& resource)
{
    // Managers are released before the renderer that holds the device, and the log last.
    resource.shaders_.reset();
    resource.vertexbuffers_.reset();
    resource.render_.reset();
    resource.log_.reset();
    PROCESSING::g_resource = nullptr;
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int CountLinesWith(const std::string& text, const std::string& needle)
{
    std::istringstream in(text);
    int n = 0;
    // getline splits on newlines, and a last line without one still counts. A line counts once
    // however often the needle appears in it, and an empty needle matches every line.
    for (std::string line; std::getline(in, line);)
        if (line.find(needle) != std::string::npos)
            ++n;
    return n;
}

std::string TgaBytes(int width, int height, const std::vector<uint32_t>& argb)
{
    // An 18-byte header with every other field zero, meaning no image ID, no colour map and origin
    // 0,0.
    std::string tga(18, '\0');
    tga[2] = 2;   // uncompressed true colour
    // Width and height are 16-bit little-endian; for example, width 300 (0x12C) is stored as 0x2C,
    // 0x01.
    tga[12] = char(width & 0xFF);
    tga[13] = char(width >> 8);
    tga[14] = char(height & 0xFF);
    tga[15] = char(height >> 8);
    tga[16] = 32;
    tga[17] = 8 | 0x20;   // 8 alpha bits, rows top first
    // Each 0xAARRGGBB texel is written as B, G, R, A; for example, 0x80FF0000 becomes 00 00 FF 80.
    for (uint32_t c : argb) {
        tga += char(c & 0xFF);
        tga += char((c >> 8) & 0xFF);
        tga += char((c >> 16) & 0xFF);
        tga += char(c >> 24);
    }
    return tga;
}

std::vector<uint8_t> ReadTexels(GRAPHICS::cTextureObject& texture, UINT bytespertexel)
{
    // The size is cast to size_t before multiplying; for example, 64 x 32 x 4 gives 8192 bytes,
    // copied from the locked level in one block with rows taken back to back.
    std::vector<uint8_t> out(size_t(texture.width_) * texture.height_ * bytespertexel);
    void* bits = nullptr;
    texture.Lock(&bits);
    std::memcpy(out.data(), bits, out.size());
    texture.Unlock();
    return out;
}

} // namespace TESTSUPPORT
