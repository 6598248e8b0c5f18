#pragma once
// A real device on a small window of the offscreen video driver, and a tiny
// GL drawing program that ends its vertex stage with the layer's clip
// convention, for pixel checks of the device state.
#include <cstdint>
#include "platform/d3d9/d3d9.h"
#include "support/t_testdevice.h"

namespace DEVTEST {

const UINT kWidth = 64;
const UINT kHeight = 48;

inline HWND MakeWindow(UINT width = kWidth, UINT height = kHeight)
{
    return TESTSUPPORT::MakeTestWindow(width, height);
}
inline D3DPRESENT_PARAMETERS WindowedParameters(HWND window, D3DFORMAT depth = D3DFMT_D16)
{
    return TESTSUPPORT::WindowedParameters(window, kWidth, kHeight, depth);
}

struct sRGBA { uint8_t r, g, b, a; };

class cDevice : public TESTSUPPORT::cTestDevice
{
public:
    cDevice() : TESTSUPPORT::cTestDevice(kWidth, kHeight) {}
    IDirect3DDevice9* operator->() const { return device(); }
    IDirect3DDevice9* get() const { return device(); }
};

// Pixel of the bound framebuffer in GL coordinates (row 0 at the bottom of
// the window, or the first row in memory of a texture target).
sRGBA ReadGL(int x, int y);
float ReadDepthGL(int x, int y);

// Draws triangles given as clip positions before the layer's clip mapping
// (x, y, z, w per vertex; z 0..w as in Direct3D), transformed by a row-major
// matrix uploaded untransposed, in one colour.
class cDrawer
{
public:
    explicit cDrawer(IDirect3DDevice9* device);
    ~cDrawer();
    void Draw(const float* vertices, int count, const float matrix[16], uint32_t argb);

private:
    IDirect3DDevice9* device_;
    uint32_t program_, vao_, vbo_;
    int matrixloc_, fliploc_, colourloc_;
};

} // namespace DEVTEST
