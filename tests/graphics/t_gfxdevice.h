#pragma once
// A real device on a small window of the offscreen video driver, shared by
// the graphics tests, with a read-back of the back buffer in Direct3D order.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3d9/d3dx9.h"

namespace GFXTEST {

struct sPixel { uint8_t b, g, r, a; };

class cTestDevice
{
public:
    static constexpr UINT kWidth = 64;
    static constexpr UINT kHeight = 48;

    cTestDevice();
    ~cTestDevice();
    bool ok() const { return device_ != nullptr; }
    IDirect3DDevice9* device() const { return device_; }
    HWND window() const { return window_; }
    // The application destroys its window before the renderer: do the same.
    void DestroyWindowFirst();

    // The back buffer, row 0 at the top (B, G, R, A texels).
    std::vector<sPixel> ReadBackBuffer();
    sPixel At(const std::vector<sPixel>& pixels, UINT x, UINT y) const { return pixels[y * kWidth + x]; }

private:
    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

} // namespace GFXTEST
