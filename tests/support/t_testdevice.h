#pragma once
// A real device on a small window of the offscreen video driver, as the
// graphics, device and font tests make it, and a read-back of its back
// buffer in Direct3D order.
#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace TESTSUPPORT {

// A plain window of the test window class.
HWND MakeTestWindow(UINT width, UINT height);

// Present parameters of a windowed device on `window`, as the renderer fills
// them in for a window of that size.
D3DPRESENT_PARAMETERS WindowedParameters(HWND window, UINT width, UINT height, D3DFORMAT depth = D3DFMT_D16);

// The back buffer of `device` (width x height), rows top first, B, G, R, A
// bytes per pixel; zeros when it cannot be read.
std::vector<uint8_t> ReadBackBuffer(IDirect3DDevice9* device, UINT width, UINT height);

class cTestDevice
{
public:
    // Window first, then the Direct3D object and the device.
    cTestDevice(UINT width, UINT height);
    ~cTestDevice();
    cTestDevice(const cTestDevice&) = delete;
    cTestDevice& operator=(const cTestDevice&) = delete;

    bool ok() const { return device_ != nullptr; }
    IDirect3DDevice9* device() const { return device_; }
    IDirect3D9* d3d() const { return d3d_; }
    HWND window() const { return window_; }
    UINT width() const { return width_; }
    UINT height() const { return height_; }
    // Hands the device to the caller, who releases it.
    IDirect3DDevice9* Detach()
    {
        IDirect3DDevice9* d = device_;
        device_ = nullptr;
        return d;
    }
    // The application destroys its window before the renderer: do the same.
    void DestroyWindowFirst();

    std::vector<uint8_t> ReadBackBuffer() const { return TESTSUPPORT::ReadBackBuffer(device_, width_, height_); }

private:
    UINT width_;
    UINT height_;
    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

} // namespace TESTSUPPORT
