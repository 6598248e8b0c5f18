/*
 * Creates a real Direct3D 9 device for tests. It first makes a plain window from a registered test
 * class, then builds windowed present parameters like the renderer's and creates the device on
 * that window. cTestDevice owns the window, the Direct3D object and the device, and releases
 * whichever of them it still holds. ReadBackBuffer copies a device's back buffer through a
 * system-memory texture into a byte vector.
 */
#include "t_testdevice.h"

#include <cstring>

#include "platform/win32/w32_window.h"

namespace TESTSUPPORT {

namespace {
// Every message goes to the default handling; the window only has to exist for the device.
LRESULT CALLBACK TestProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
} // namespace

HWND MakeTestWindow(UINT width, UINT height)
{
    WNDCLASS wc = {};
    wc.lpfnWndProc = TestProc;
    wc.lpszClassName = "KestrelonTest";
    RegisterClass(&wc);   // 0 when a previous test registered it: fine
    // WS_OVERLAPPED without WS_VISIBLE, so the window is never shown.
    return CreateWindow("KestrelonTest", "test", WS_OVERLAPPED, 0, 0, int(width), int(height), nullptr, nullptr,
                        nullptr, nullptr);
}

D3DPRESENT_PARAMETERS WindowedParameters(HWND window, UINT width, UINT height, D3DFORMAT depth)
{
    D3DPRESENT_PARAMETERS pp = {};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    // With an X8R8G8B8 back buffer, the fourth byte of each pixel read back carries no alpha.
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = TRUE;
    // The default depth format is D16, and the depth buffer is discarded after each present.
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = depth;
    pp.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return pp;
}

std::vector<uint8_t> ReadBackBuffer(IDirect3DDevice9* device, UINT width, UINT height)
{
    // The vector is zero-filled up front, so every failure path still returns the full size; for
    // example, 4 x 2 gives 32 bytes.
    std::vector<uint8_t> out(size_t(width) * height * 4);
    if (!device)
        return out;
    IDirect3DTexture9* copy = nullptr;
    IDirect3DSurface9* dst = nullptr;
    IDirect3DSurface9* src = nullptr;
    // GetRenderTargetData needs a system-memory surface of the same size and format as its
    // destination, hence this one-level X8R8G8B8 texture.
    if (FAILED(device->CreateTexture(width, height, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr)))
        return out;
    copy->GetSurfaceLevel(0, &dst);
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &src);
    if (src && dst && SUCCEEDED(device->GetRenderTargetData(src, dst))) {
        D3DLOCKED_RECT r;
        if (SUCCEEDED(dst->LockRect(&r, nullptr, 0))) {
            // The locked surface is copied as one block of width x height x 4 bytes.
            std::memcpy(out.data(), r.pBits, out.size());
            dst->UnlockRect();
        }
    }
    // Only interfaces actually obtained are released; copy is always set by this point.
    if (src)
        src->Release();
    if (dst)
        dst->Release();
    copy->Release();
    return out;
}

cTestDevice::cTestDevice(UINT width, UINT height) : width_(width), height_(height)
{
    window_ = MakeTestWindow(width, height);
    if (!window_)
        return;
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d_)
        return;
    D3DPRESENT_PARAMETERS pp = WindowedParameters(window_, width, height);
    // On failure ok() is false, while the window and Direct3D object remain until the destructor.
    if (FAILED(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device_)))
        device_ = nullptr;
}

cTestDevice::~cTestDevice()
{
    // Released in reverse order of creation: device, Direct3D object, window.
    if (device_)
        device_->Release();
    if (d3d_)
        d3d_->Release();
    if (window_)
        DestroyWindow(window_);
}

void cTestDevice::DestroyWindowFirst()
{
    if (window_)
        DestroyWindow(window_);
    // Cleared so the destructor does not destroy the window a second time.
    window_ = nullptr;
}

} // namespace TESTSUPPORT
