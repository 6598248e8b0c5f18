/*
 * Sets up Direct3D from the settings and draws each frame. CreateDirect3D must run first; it
 * captures the desktop mode, which ChooseDisplayMode either keeps or overrides. CreateDevice then
 * builds the present parameters from that mode and the window, and creates the device, or resets
 * it on later calls. While the device can draw, RenderFrame clears the screen and sets the
 * screen-unit projection. It then draws either the loading screen or the processor's render list
 * between BeginRender and EndRender. Camera state set here (view, projection, frustum, eye) lives
 * in public fields that the drawing classes read.
 */
#include "Client/graphics/g_render.h"

#include <cmath>
#include <cstring>
#include <string>

#include "Client/fileio/f_config.h"
#include "Client/graphics/g_enumeration.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_d3dcheck.h"
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/window/w_window.h"
#include "Shared/math/m_visibility.h"

using PROCESSING::g_resource;

namespace GRAPHICS {

namespace {

const char* const kDeviceFailed = "Could not create Hardware vertex processing D3D device.";
const char* const kResetFailed = "Could not reset d3d device";
const float kPi = 3.14159265358979f;

// value starts at the fallback, so without a resource or config, or when GetInt does not write it,
// the fallback is returned.
int Setting(const char* name, int fallback)
{
    int value = fallback;
    if (g_resource && g_resource->config_)
        g_resource->config_->GetInt(name, &value);
    return value;
}

// Does nothing without the global resource; the text is what the program shows as the reason it
// ended.
void SetErrorText(const char* text)
{
    if (g_resource)
        g_resource->errortext_ = text;
}

} // namespace

cRender::cRender()
    : rendering_(0), d3d_(nullptr), device_(nullptr), windowed_(1)
{
    // Zeroed so that code run before any device exists reads zeros; for example, SnapToPixel then
    // sees a width of 0 and returns.
    std::memset(frustum_, 0, sizeof frustum_);
    std::memset(&presentparameters_, 0, sizeof presentparameters_);
    std::memset(&displaymode_, 0, sizeof displaymode_);
}

cRender::~cRender()
{
    // The textures go while the device (and its GL context) still exists.
    texturestate_.reset();
    if (device_)
        device_->Release();
    device_ = nullptr;
    if (d3d_)
        d3d_->Release();
    d3d_ = nullptr;
}

// The desktop mode read here is the base for later steps: mode 1 overrides it field by field, and
// the windowed back buffer takes its Format.
bool cRender::CreateDirect3D()
{
    d3d_ = Direct3DCreate9(kSdkVersion);
    if (!d3d_)
        return false;
    d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &displaymode_);
    windowed_ = 1;
    return true;
}

void cRender::ChooseDisplayMode(const PROCESSING::cVars& settings, const cEnumeration* enumeration)
{
    int adapter = 0;
    int mode = 0;
    settings.GetInt("fullscreen adapter", &adapter);
    settings.GetInt("fullscreen mode", &mode);
    // Mode 0 keeps the desktop mode and only marks the renderer windowed.
    if (mode == 0) {
        windowed_ = 1;
        return;
    }
    if (mode == 1) {
        windowed_ = 0;
        // Taken as they are: a size the display cannot have is refused by
        // device creation, with its message.
        int value = 0;
        if (settings.GetInt("fullscreen width", &value))
            displaymode_.Width = UINT(value);
        if (settings.GetInt("fullscreen height", &value))
            displaymode_.Height = UINT(value);
        if (settings.GetInt("fullscreen refresh rate", &value) && value >= 0)
            displaymode_.RefreshRate = UINT(value);
        return;
    }
    // Enumerated modes start at 2: mode 3 on adapter 0 picks adapters_[0].modes_[1]. A negative
    // mode, or an adapter or index out of range, falls through to the log line.
    if (mode > 1 && enumeration && adapter >= 0 && DWORD(adapter) < enumeration->adaptercount_ &&
        DWORD(mode - 2) < enumeration->adapters_[adapter].modecount_) {
        windowed_ = 0;
        displaymode_ = enumeration->adapters_[adapter].modes_[mode - 2];
        return;
    }
    PROCESSING::LogLine(__FILE__, __LINE__,
                        "\"fullscreen adapter\" " + std::to_string(adapter) + " / \"fullscreen mode\" " +
                            std::to_string(mode) + " names no display mode, running in a window",
                        0);
    windowed_ = 1;
}

// Rebuilt from zero on every call, because CreateDevice also calls it before a reset, so a changed
// window size or windowed flag reaches the reset.
void cRender::FillPresentParameters()
{
    D3DPRESENT_PARAMETERS& pp = presentparameters_;
    std::memset(&pp, 0, sizeof pp);
    pp.Windowed = windowed_;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    WINDOW::cWindow* window = g_resource ? g_resource->window_.get() : nullptr;
    pp.hDeviceWindow = window ? window->GetHandle() : nullptr;
    pp.EnableAutoDepthStencil = TRUE;
    pp.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    int depthbits = Setting("depth stencil bits", 16);
    // Only 16 and 24 map to a depth format; 24 uses D24X8, which has no stencil bits.
    if (depthbits == 16) {
        pp.AutoDepthStencilFormat = D3DFMT_D16;
    } else if (depthbits == 24) {
        pp.AutoDepthStencilFormat = D3DFMT_D24X8;
    } else {
        // Device creation fails on this; say why, since its own message
        // speaks of vertex processing.
        pp.AutoDepthStencilFormat = D3DFMT_UNKNOWN;
        PROCESSING::LogLine(__FILE__, __LINE__,
                            "\"depth stencil bits\" must be 16 or 24, it is " + std::to_string(depthbits), 0);
    }
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    if (!windowed_) {
        pp.BackBufferWidth = displaymode_.Width;
        pp.BackBufferHeight = displaymode_.Height;
        pp.BackBufferFormat = displaymode_.Format;
        pp.FullScreen_RefreshRateInHz = displaymode_.RefreshRate;
    } else {
        // A windowed back buffer takes the window's client size, or 0 with no window.
        pp.BackBufferWidth = window ? window->GetWidth() : 0;
        pp.BackBufferHeight = window ? window->GetHeight() : 0;
        pp.BackBufferFormat = displaymode_.Format;
        pp.FullScreen_RefreshRateInHz = 0;
    }
}

// The present parameters are filled before the reset branch, so a reset also uses the current
// settings.
bool cRender::CreateDevice()
{
    FillPresentParameters();
    if (device_)
        return ResetDevice();
    if (!d3d_) {
        SetErrorText(kDeviceFailed);
        return false;
    }
    HRESULT hr = d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, presentparameters_.hDeviceWindow,
                                    D3DCREATE_HARDWARE_VERTEXPROCESSING, &presentparameters_, &device_);
    if (FAILED(hr) || !device_) {
        device_ = nullptr;
        PROCESSING::LogLine(__FILE__, __LINE__, std::string("CreateDevice failed: ") + DXGetErrorString9A(hr),
                            DWORD(hr));
        SetErrorText(kDeviceFailed);
        return false;
    }
    // Reached only on first creation, since a reset returns above: the texture format is chosen
    // once. "texture bits" 32 gives A8R8G8B8, and any other value gives A4R4G4B4.
    texturestate_.reset(
        new cTextureState(Setting("texture bits", 16) == 32 ? D3DFMT_A8R8G8B8 : D3DFMT_A4R4G4B4));
    if (g_resource && g_resource->window_)
        g_resource->window_->UpdateStyle(windowed_ != 0);
    return true;
}

// Direct3D 9 refuses Reset while default-pool resources are alive, so shader state and the dynamic
// vertex buffer are let go first and restored only after a reset that succeeds.
bool cRender::ResetDevice()
{
    if (g_resource && g_resource->shaders_)
        g_resource->shaders_->OnLostDevice();
    if (g_resource && g_resource->vertexbuffers_)
        g_resource->vertexbuffers_->ReleaseDynamicBuffer();
    HRESULT hr = device_->Reset(&presentparameters_);
    if (FAILED(hr)) {
        PROCESSING::LogLine(__FILE__, __LINE__, std::string("Reset failed: ") + DXGetErrorString9A(hr), DWORD(hr));
        SetErrorText(kResetFailed);
        return false;
    }
    // A reset that failed before and works now must not leave its text
    // behind: it would be shown as the reason the program ended.
    if (g_resource && g_resource->errortext_ == kResetFailed)
        g_resource->errortext_.clear();
    if (g_resource && g_resource->shaders_)
        g_resource->shaders_->OnResetDevice();
    return true;
}

// A lost device returns false until it can be reset. When it is ready to reset, it is recreated
// here, but this frame still returns false.
bool cRender::CheckDevice()
{
    if (!device_)
        return false;
    HRESULT hr = device_->TestCooperativeLevel();
    if (SUCCEEDED(hr))
        return true;
    if (hr == D3DERR_DEVICENOTRESET)
        CreateDevice();
    return false;
}

void cRender::RenderFrame()
{
    if (!device_)
        return;
    BeginRender();
    if (FAILED(device_->BeginScene())) {
        // Leave no frame half open: objects made before the next frame
        // must not count as made while drawing.
        EndRender();
        return;
    }
    D3DCheck(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0));
    // Every frame starts with the screen-unit projection and a frustum for an identity view. The
    // stored view_ and eye_ are kept for later SetViewMatrix calls to replace.
    SetOrthographic();
    UpdateFrustum(MATH::cMatrix());
    if (g_resource) {
        // Until the handshake is done, only the loading screen draws, not the render list.
        PROCESSING::cLoadInit* loading = g_resource->loadinit_.get();
        if (loading && loading->handshake_ != PROCESSING::cLoadInit::HANDSHAKE_DONE)
            loading->Render();
        else if (g_resource->processor_)
            g_resource->processor_->renderlist_.RenderAll();
    }
    // Closes the renderer's frame before EndScene, in the same order as the failure path above.
    EndRender();
    D3DCheck(device_->EndScene());
    D3DCheck(device_->Present(nullptr, nullptr, nullptr, nullptr));
}

void cRender::BeginRender()
{
    if (g_resource && g_resource->vertexbuffers_)
        g_resource->vertexbuffers_->BeginFrame();
    rendering_ = 1;
}

void cRender::EndRender()
{
    if (g_resource && g_resource->shaders_)
        g_resource->shaders_->EndFrame();
    rendering_ = 0;
}

void cRender::SetViewMatrix(const MATH::cMatrix& view)
{
    view_ = view;
    UpdateFrustum(view);
    // The camera position of a rigid view matrix: (-t) x R^T.
    eye_ = (-view.GetTranslation()) * view.TransposeRotation();
}

void cRender::UpdateFrustum(const MATH::cMatrix& view)
{
    MATH::FrustumPlanesFromMatrix(view * projection_, frustum_);
}

void cRender::SetPerspective(float fovDegrees, float zn, float zf)
{
    // Converted to radians: 90 degrees gives kPi/2. The frustum is recomputed with the stored view
    // because the projection changed.
    projection_.SetPerspective(fovDegrees * kPi / 180.0f, 4.0f / 3.0f, zn, zf);
    UpdateFrustum(view_);
}

void cRender::SetOrthographic()
{
    // Does not touch the frustum; RenderFrame calls UpdateFrustum straight after this.
    projection_.SetOrthographic(0.0f, 1.0f, 0.0f, 0.75f, 0.0f, 1.0f);
}

void cRender::SnapToPixel(MATH::cVector2* p) const
{
    float w = float(presentparameters_.BackBufferWidth);
    if (!p || w <= 0.0f)
        return;
    // With width 800, x 0.5004 becomes floor(400.32)/800 = 0.5, and y 0.3 becomes floor(240)/800 =
    // 0.3.
    p->x = std::floor(p->x * w) / w;
    p->y = std::floor(p->y * w) / w;
}

} // namespace GRAPHICS
