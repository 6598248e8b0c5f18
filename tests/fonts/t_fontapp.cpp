#include "t_fontapp.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_log.h"
#include "platform/win32/w32_window.h"

namespace FONTTEST {

namespace fs = std::filesystem;

namespace {
LRESULT CALLBACK TestProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
} // namespace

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

cFontApp::cFontApp(bool device) : device_(device)
{
    char buffer[4096];
    olddir_ = getcwd(buffer, sizeof buffer) ? buffer : ".";
    char pattern[] = "/tmp/kestrelon_fonts_XXXXXX";
    dir_ = mkdtemp(pattern);
    fs::create_directories(dir_ + "/data/shader");
    fs::create_directories(dir_ + "/data/texture");
    for (const fs::directory_entry& e :
         fs::directory_iterator(std::string(KESTRELON_SOURCE_DIR) + "/runtime/data/shader"))
        fs::copy_file(e.path(), dir_ + "/data/shader/" + e.path().filename().string());
    if (chdir(dir_.c_str()) != 0)
        return;

    PROCESSING::g_resource = &resource_;
    resource_.log_.reset(new PROCESSING::cLog("client.log"));
    if (device_) {
        WNDCLASS wc = {};
        wc.lpfnWndProc = TestProc;
        wc.lpszClassName = "FontTest";
        RegisterClass(&wc);
        window_ = CreateWindow("FontTest", "fonts", WS_OVERLAPPED, 0, 0, kDeviceWidth, kDeviceHeight, nullptr,
                               nullptr, nullptr, nullptr);
        d3d_ = window_ ? Direct3DCreate9(D3D_SDK_VERSION) : nullptr;
        if (!d3d_)
            return;
        resource_.render_.reset(new GRAPHICS::cRender());
        D3DPRESENT_PARAMETERS& pp = resource_.render_->presentparameters_;
        pp = D3DPRESENT_PARAMETERS{};
        pp.BackBufferWidth = kDeviceWidth;
        pp.BackBufferHeight = kDeviceHeight;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.BackBufferCount = 1;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.hDeviceWindow = window_;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D16;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        IDirect3DDevice9* dev = nullptr;
        if (FAILED(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &dev)))
            return;
        resource_.render_->device_ = dev;
        resource_.render_->texturestate_.reset(new GRAPHICS::cTextureState(D3DFMT_A8R8G8B8));
        resource_.render_->SetOrthographic();
        resource_.shaders_.reset(new GRAPHICS::cShaderManager());
        devicecreated_ = true;
    }
    resource_.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
}

cFontApp::~cFontApp()
{
    resource_.fonts_.reset();
    resource_.shaders_.reset();
    resource_.vertexbuffers_.reset();
    resource_.render_.reset();   // releases the device
    if (d3d_)
        d3d_->Release();
    if (window_)
        DestroyWindow(window_);
    resource_.log_.reset();
    PROCESSING::g_resource = nullptr;
    if (chdir(olddir_.c_str()) != 0)
        return;
    std::error_code ec;
    fs::remove_all(dir_, ec);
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
    std::ifstream in(dir_ + "/client.log");
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

std::vector<uint8_t> cFontApp::ReadBackBuffer()
{
    std::vector<uint8_t> out(size_t(kDeviceWidth) * kDeviceHeight * 4);
    IDirect3DDevice9* device = resource_.render_ ? resource_.render_->device_ : nullptr;
    if (!device)
        return out;
    IDirect3DTexture9* copy = nullptr;
    IDirect3DSurface9* dst = nullptr;
    IDirect3DSurface9* src = nullptr;
    if (FAILED(device->CreateTexture(kDeviceWidth, kDeviceHeight, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                     nullptr)))
        return out;
    copy->GetSurfaceLevel(0, &dst);
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &src);
    if (SUCCEEDED(device->GetRenderTargetData(src, dst))) {
        D3DLOCKED_RECT r;
        if (SUCCEEDED(dst->LockRect(&r, nullptr, 0))) {
            std::memcpy(out.data(), r.pBits, out.size());
            dst->UnlockRect();
        }
    }
    src->Release();
    dst->Release();
    copy->Release();
    return out;
}

} // namespace FONTTEST
