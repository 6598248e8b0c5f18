/*
 * Creates a window of kWidth x kHeight, a Direct3D 9 object, and a windowed hardware device on
 * that window with a 16-bit depth buffer and no wait for vertical sync. Each step returns on
 * failure and leaves the later handles null, and the destructor releases only what exists.
 * ReadBackBuffer copies the back buffer into pixels through a system-memory texture.
 */
#include "t_gfxdevice.h"

#include "platform/win32/w32_window.h"

namespace GFXTEST {

namespace {
LRESULT CALLBACK TestProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
} // namespace

cTestDevice::cTestDevice()
{
    WNDCLASS wc = {};
    wc.lpfnWndProc = TestProc;
    wc.lpszClassName = "GfxTest";
    RegisterClass(&wc);   // 0 when a previous test registered it: fine
    window_ = CreateWindow("GfxTest", "gfx", WS_OVERLAPPED, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr,
                           nullptr);
    if (!window_)
        return;
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d_)
        return;
    D3DPRESENT_PARAMETERS pp = {};
    pp.BackBufferWidth = kWidth;
    pp.BackBufferHeight = kHeight;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window_;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    // A failed creation leaves device_ null, so the destructor skips releasing it.
    if (FAILED(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device_)))
        device_ = nullptr;
}

cTestDevice::~cTestDevice()
{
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
    // The handle is cleared so the destructor does not destroy the window a second time.
    window_ = nullptr;
}

std::vector<sPixel> cTestDevice::ReadBackBuffer()
{
    // The buffer is sized before any call, so a failed copy still returns 3072 zeroed pixels at 64
    // x 48.
    std::vector<sPixel> out(kWidth * kHeight);
    IDirect3DTexture9* copy = nullptr;
    IDirect3DSurface9* dst = nullptr;
    IDirect3DSurface9* src = nullptr;
    if (FAILED(device_->CreateTexture(kWidth, kHeight, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr)))
        return out;
    copy->GetSurfaceLevel(0, &dst);
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &src);
    // This call moves the back buffer from the device into the system-memory surface, which can
    // then be locked and read.
    if (SUCCEEDED(device_->GetRenderTargetData(src, dst))) {
        D3DLOCKED_RECT r;
        if (SUCCEEDED(dst->LockRect(&r, nullptr, 0))) {
            std::memcpy(out.data(), r.pBits, out.size() * 4);
            dst->UnlockRect();
        }
    }
    src->Release();
    dst->Release();
    copy->Release();
    return out;
}

} // namespace GFXTEST
