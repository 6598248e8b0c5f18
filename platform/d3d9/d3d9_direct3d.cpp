// IDirect3D9 over SDL's displays, and device creation with an OpenGL 3.3
// core context on the game window.
#include "platform/d3d9/d3d9_device.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <cstdio>
#include <cstring>

#include "platform/d3d9/d3d9_fault.h"
#include "platform/d3d9/d3d9_internal.h"
#include "platform/win32/w32_window.h"

namespace {

// Formats SDL may report for a display mode that Direct3D would call
// X8R8G8B8: 32-bit storage with 8-bit colour channels. Offscreen and dummy
// drivers may leave the format unknown; their desktops are 32-bit.
bool IsX8R8G8B8(Uint32 format)
{
    if (format == SDL_PIXELFORMAT_UNKNOWN)
        return true;
    return !SDL_ISPIXELFORMAT_FOURCC(format) && SDL_BYTESPERPIXEL(format) == 4 &&
           (SDL_BITSPERPIXEL(format) == 24 || SDL_BITSPERPIXEL(format) == 32);
}

void ToD3D(const SDL_DisplayMode& in, D3DDISPLAYMODE* out)
{
    out->Width = UINT(in.w);
    out->Height = UINT(in.h);
    out->RefreshRate = in.refresh_rate > 0 ? UINT(in.refresh_rate) : 60;
    out->Format = D3DFMT_X8R8G8B8;
}

// SDL's index of the i-th X8R8G8B8 mode of a display, or -1.
int SdlModeIndex(int display, UINT wanted)
{
    int n = SDL_GetNumDisplayModes(display);
    UINT seen = 0;
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) != 0 || !IsX8R8G8B8(m.format))
            continue;
        if (seen == wanted)
            return i;
        ++seen;
    }
    return -1;
}

} // namespace

IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
    // The top bit of the version is masked off, so a value that differs from D3D_SDK_VERSION only
    // in that bit is still accepted.
    if ((sdkVersion & 0x7FFFFFFFu) != D3D_SDK_VERSION)
        return nullptr;
    // The fault check runs before SDL is touched, so an injected failure leaves the video
    // subsystem uninitialised and needs no cleanup.
    if (D3D9::FAULT::Take("Direct3DCreate9") != D3D_OK)
        return nullptr;
    // SDL counts subsystem initialisations; the destructor's SDL_QuitSubSystem balances this one,
    // once for each object created here.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    // The game window is made after the Direct3D object: give it a pixel
    // format every device we create can use.
    D3D9::SetWindowAttributes();
    // The constructor starts the reference count at 1, which is the caller's reference.
    return new IDirect3D9();
}

// glprobe_ is -1 until GetDeviceCaps first probes GL, then 1 (OpenGL 3.3 available) or 0, so the
// probe runs at most once per object.
IDirect3D9::IDirect3D9() : refs_(1), glprobe_(-1) {}

IDirect3D9::~IDirect3D9()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

ULONG IDirect3D9::AddRef()
{
    return ++refs_;
}

ULONG IDirect3D9::Release()
{
    // The count is read into a local before the possible delete, because members must not be
    // touched once the object is gone.
    ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

UINT IDirect3D9::GetAdapterCount()
{
    // Scripted adapters replace SDL's displays entirely, and their list may be empty.
    if (const auto* scripted = D3D9::FAULT::Adapters())
        return UINT(scripted->size());
    int n = SDL_GetNumVideoDisplays();
    // SDL returns a negative number on failure, which is reported here as zero adapters.
    return n > 0 ? UINT(n) : 0;
}

HRESULT IDirect3D9::GetAdapterIdentifier(UINT adapter, DWORD /*flags*/, D3DADAPTER_IDENTIFIER9* identifier)
{
    if (!identifier || adapter >= GetAdapterCount())
        return D3DERR_INVALIDCALL;
    // Zeroing first leaves every field not filled below empty and NUL-terminated.
    std::memset(identifier, 0, sizeof *identifier);
    const char* name = nullptr;
    if (const auto* scripted = D3D9::FAULT::Adapters())
        name = (*scripted)[adapter].name.c_str();
    else
        name = SDL_GetDisplayName(int(adapter));
    // A null or empty display name is replaced, so Description is never blank.
    if (!name || !*name)
        name = "Display";
    std::snprintf(identifier->Description, sizeof identifier->Description, "%s", name);
    const char* driver = SDL_GetCurrentVideoDriver();
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "%s", driver ? driver : "");
    // Device names count from 1: adapter 0 becomes "DISPLAY1".
    std::snprintf(identifier->DeviceName, sizeof identifier->DeviceName, "DISPLAY%u", adapter + 1);
    return D3D_OK;
}

UINT IDirect3D9::GetAdapterModeCount(UINT adapter, D3DFORMAT format)
{
    // Only X8R8G8B8 is enumerated; any other format reports zero modes.
    if (format != D3DFMT_X8R8G8B8 || adapter >= GetAdapterCount())
        return 0;
    if (const auto* scripted = D3D9::FAULT::Adapters())
        return UINT((*scripted)[adapter].modes.size());
    // This counts with the same filter as SdlModeIndex, so every ordinal from 0 to count-1
    // resolves to an SDL mode in EnumAdapterModes.
    int n = SDL_GetNumDisplayModes(int(adapter));
    UINT count = 0;
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(int(adapter), i, &m) == 0 && IsX8R8G8B8(m.format))
            ++count;
    }
    return count;
}

HRESULT IDirect3D9::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode)
{
    if (!displayMode || format != D3DFMT_X8R8G8B8 || adapter >= GetAdapterCount())
        return D3DERR_INVALIDCALL;
    // The fault is taken after the argument checks, so bad arguments still return
    // D3DERR_INVALIDCALL while a fault is armed.
    HRESULT fault = D3D9::FAULT::Take("EnumAdapterModes");
    if (fault != D3D_OK)
        return fault;
    if (const auto* scripted = D3D9::FAULT::Adapters()) {
        const auto& modes = (*scripted)[adapter].modes;
        if (mode >= modes.size())
            return D3DERR_INVALIDCALL;
        *displayMode = modes[mode];
        return D3D_OK;
    }
    // `mode` counts only the X8R8G8B8 modes; SdlModeIndex turns it into SDL's index over all of
    // the display's modes.
    int index = SdlModeIndex(int(adapter), mode);
    SDL_DisplayMode m;
    if (index < 0 || SDL_GetDisplayMode(int(adapter), index, &m) != 0)
        return D3DERR_INVALIDCALL;
    ToD3D(m, displayMode);
    return D3D_OK;
}

HRESULT IDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode)
{
    if (!displayMode || adapter >= GetAdapterCount())
        return D3DERR_INVALIDCALL;
    if (const auto* scripted = D3D9::FAULT::Adapters()) {
        *displayMode = (*scripted)[adapter].current;
        return D3D_OK;
    }
    SDL_DisplayMode m;
    // This reports the desktop mode, not any fullscreen mode a window may currently be using.
    if (SDL_GetDesktopDisplayMode(int(adapter), &m) != 0)
        return D3DERR_INVALIDCALL;
    ToD3D(m, displayMode);
    return D3D_OK;
}

HRESULT IDirect3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps)
{
    if (!caps || type != D3DDEVTYPE_HAL)
        return D3DERR_INVALIDCALL;
    // A scripted adapter list may be empty while the real display works;
    // capabilities only depend on the GL implementation.
    if (!D3D9::FAULT::Adapters() && adapter >= GetAdapterCount())
        return D3DERR_INVALIDCALL;
    int maxtexture = 0;
    // maxtexture is filled by the probe but the reported limits below are fixed; only the yes/no
    // result is cached.
    if (glprobe_ < 0)
        glprobe_ = D3D9::ProbeGL33(&maxtexture) ? 1 : 0;
    std::memset(caps, 0, sizeof *caps);
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    // If OpenGL 3.3 is missing, every capability stays zero apart from DeviceType and
    // AdapterOrdinal, so shader version 0 is reported.
    if (glprobe_ == 1) {
        caps->PixelShaderVersion = D3DPS_VERSION(2, 0);
        caps->VertexShaderVersion = D3DVS_VERSION(2, 0);
        caps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
        caps->DevCaps2 = D3DDEVCAPS2_STREAMOFFSET;
        caps->MaxTextureWidth = caps->MaxTextureHeight = 4096;
        // This must agree with kMaxPrimitives in the drawing code, which refuses larger counts.
        caps->MaxPrimitiveCount = 0xFFFFF;
        caps->MaxVertexIndex = 0xFFFFFF;
        caps->MaxStreams = 16;
        caps->NumSimultaneousRTs = 1;
    }
    // The override is applied last and replaces these three fields even when the GL probe failed.
    D3D9::FAULT::CapsOverride(&caps->PixelShaderVersion, &caps->DevCaps, &caps->DevCaps2);
    return D3D_OK;
}

HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD /*behaviorFlags*/,
                                 D3DPRESENT_PARAMETERS* pp, IDirect3DDevice9** device)
{
    if (!device || !pp)
        return D3DERR_INVALIDCALL;
    *device = nullptr;
    HRESULT fault = D3D9::FAULT::Take("CreateDevice");
    if (fault != D3D_OK)
        return fault;
    if (type != D3DDEVTYPE_HAL)
        return D3DERR_NOTAVAILABLE;
    if (!D3D9::FAULT::Adapters() && adapter >= GetAdapterCount())
        return D3DERR_INVALIDCALL;
    // hDeviceWindow takes precedence over the focus window, as in Direct3D.
    HWND hwnd = pp->hDeviceWindow ? pp->hDeviceWindow : focusWindow;
    // A null result means the HWND is not a window the Win32 layer made with SDL.
    SDL_Window* window = W32_GetSDLWindow(hwnd);
    if (!window)
        return D3DERR_INVALIDCALL;
    // Validation sees the caller's values before the defaults below are written back into *pp,
    // which the caller then sees filled in.
    HRESULT valid = D3D9::ValidatePresentParameters(*pp);
    if (valid != D3D_OK)
        return valid;
    // In windowed mode a zero size takes the window's size: a 1280x720 window with both fields 0
    // yields a 1280x720 back buffer.
    if (pp->Windowed && (pp->BackBufferWidth == 0 || pp->BackBufferHeight == 0)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (pp->BackBufferWidth == 0)
            pp->BackBufferWidth = UINT(w);
        if (pp->BackBufferHeight == 0)
            pp->BackBufferHeight = UINT(h);
    }
    if (pp->BackBufferFormat == D3DFMT_UNKNOWN)
        pp->BackBufferFormat = D3DFMT_X8R8G8B8;
    if (pp->BackBufferCount == 0)
        pp->BackBufferCount = 1;

    // SDL reads GL attributes when the context is created, so they must be set first.
    D3D9::SetContextAttributes(*pp);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // The window's pixel format was fixed when it was made; some drivers
        // refuse a context whose buffer sizes differ. Ask for the version
        // only and check the depth buffer we got below.
        D3D9::SetContextAttributes(*pp, false);
        context = SDL_GL_CreateContext(window);
    }
    if (!context)
        return D3DERR_NOTAVAILABLE;
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        SDL_GL_DeleteContext(context);
        return D3DERR_NOTAVAILABLE;
    }
    // At least 16 depth bits are required; after the fallback attributes the context may have
    // fewer, and it is then deleted.
    if (pp->EnableAutoDepthStencil) {
        int depth = 0;
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
        if (depth < 16) {
            SDL_GL_DeleteContext(context);
            return D3DERR_NOTAVAILABLE;
        }
    }
    *device = new IDirect3DDevice9(this, hwnd, window, context, *pp);
    // If applying the parameters fails, the device is released and the output nulled again, so the
    // caller never holds a half-configured device.
    HRESULT applied = (*device)->ApplyPresentParameters(*pp);
    if (applied != D3D_OK) {
        (*device)->Release();
        *device = nullptr;
        return applied;
    }
    return D3D_OK;
}
