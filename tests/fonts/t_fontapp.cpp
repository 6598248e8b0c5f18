/*
 * Sets up a small client resource set for font tests: once its "fonts" folder is entered, it
 * points the global resource at its own, opens client.log, and, if asked, creates a Direct3D
 * device with render state, texture cache and shaders. Tests place font pages and descriptors in
 * the texture folder, copied from the build or written by hand, then build a font manager, which
 * replaces any earlier one. The destructor tears everything down in a fixed order and clears the
 * global pointer. LogCount and ReadBackBuffer let tests inspect the log and the drawn image.
 */
#include "t_fontapp.h"

#include <filesystem>
#include <fstream>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_log.h"

namespace FONTTEST {

namespace fs = std::filesystem;

// Builds a short descriptor with four characters (65, 66, 67, 233), uneven spacing between fields,
// and the kerning pair 65→66 given twice with different amounts; withcommon false leaves out the
// common line entirely.
std::string SyntheticDescriptor(bool withcommon)
{
    std::string s = "info face=\"test\" size=10\n";
    if (withcommon)
        s += "common lineHeight=14 base=11 scaleW=256 scaleH=64 pages=1 packed=0\n";
    s += "page id=0 file=\"txt0.png\"\n"
         "chars count=4\n"
         "char id=65   x=0     y=0     width=10    height=12    xoffset=1     yoffset=2     xadvance=8     page=0  chnl=15\n"
         "char id=66 x=10 y=0 width=10 height=12 xoffset=0 yoffset=1 xadvance=9 page=0 chnl=15\n"
         "char id=67 x=20 y=0 width=8 height=12 xoffset=0 yoffset=1 xadvance=7 page=0 chnl=15\n"
         "char id=233 x=30 y=20 width=6 height=6 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
         "kernings count=2\n"
         "kerning first=65  second=66  amount=-1\n"
         "kerning first=65  second=66  amount=-2\n";
    return s;
}

cFontApp::cFontApp(bool device) : folder_("fonts"), device_(device)
{
    // If the folder cannot be entered, nothing is set up, not even the global resource pointer.
    if (!folder_.entered())
        return;

    PROCESSING::g_resource = &resource_;
    resource_.log_.reset(new PROCESSING::cLog("client.log"));
    if (device_) {
        testdevice_.reset(new TESTSUPPORT::cTestDevice(kDeviceWidth, kDeviceHeight));
        // Each early return leaves devicecreated_ false and also skips the vertex buffer manager
        // made at the end.
        if (!testdevice_->d3d())
            return;
        resource_.render_.reset(new GRAPHICS::cRender());
        resource_.render_->presentparameters_ =
            TESTSUPPORT::WindowedParameters(testdevice_->window(), kDeviceWidth, kDeviceHeight);
        if (!testdevice_->ok())
            return;
        // The device leaves the test device here and render_ owns it from now on, which is why the
        // destructor frees render_ before testdevice_.
        resource_.render_->device_ = testdevice_->Detach();
        resource_.render_->texturestate_.reset(new GRAPHICS::cTextureState(D3DFMT_A8R8G8B8));
        resource_.render_->SetOrthographic();
        resource_.shaders_.reset(new GRAPHICS::cShaderManager());
        devicecreated_ = true;
    }
    resource_.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
}

cFontApp::~cFontApp()
{
    // Fonts, shaders and vertex buffers go before render_ releases the device, and the global
    // pointer is cleared last so nothing reaches a destroyed resource set.
    resource_.fonts_.reset();
    resource_.shaders_.reset();
    resource_.vertexbuffers_.reset();
    resource_.render_.reset();   // releases the device
    testdevice_.reset();         // then the Direct3D object and the window
    resource_.log_.reset();
    PROCESSING::g_resource = nullptr;
}

void cFontApp::WriteTexture(const std::string& name, const std::string& bytes)
{
    std::ofstream out(TextureDir() + name, std::ios::binary);
    out << bytes;
}

void cFontApp::CopyGeneratedFonts()
{
    const std::string from = std::string(KESTRELON_RUN_DIR) + "/data/texture/";
    for (int i = 0; i < 4; ++i)
        for (const std::string& name : {"txt" + std::to_string(i) + ".png", "txt" + std::to_string(i) + "font.fnt"})
            fs::copy_file(from + name, TextureDir() + name, fs::copy_options::overwrite_existing);
}

void cFontApp::CopyGeneratedBackground()
{
    fs::copy_file(std::string(KESTRELON_RUN_DIR) + "/data/texture/effect4.png", TextureDir() + "effect4.png",
                  fs::copy_options::overwrite_existing);
}

GRAPHICS::cFontManager& cFontApp::MakeFonts(DWORD width)
{
    // Resetting fonts_ destroys any earlier font manager; the width picks which font is loaded.
    resource_.fonts_.reset(new GRAPHICS::cFontManager(width, "data/texture/"));
    return *resource_.fonts_;
}

GRAPHICS::cFontManager& cFontApp::MakeGameFonts()
{
    resource_.fonts_.reset(new GRAPHICS::cFontManager());
    return *resource_.fonts_;
}

void cFontApp::DropFonts()
{
    resource_.fonts_.reset();
}

int cFontApp::LogCount(const std::string& text) const
{
    // A missing log reads as no lines, so the count is zero.
    std::ifstream in(dir() + "/client.log");
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

std::vector<uint8_t> cFontApp::ReadBackBuffer()
{
    // Without a render object a null device is passed on.
    IDirect3DDevice9* device = resource_.render_ ? resource_.render_->device_ : nullptr;
    return TESTSUPPORT::ReadBackBuffer(device, kDeviceWidth, kDeviceHeight);
}

} // namespace FONTTEST
