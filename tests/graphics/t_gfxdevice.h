#pragma once
// The shared test device at the size the graphics tests draw on, with the
// back buffer read back as pixels.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3dx9/d3dx9.h"
#include "support/t_testdevice.h"

namespace GFXTEST {

struct sPixel { uint8_t b, g, r, a; };

class cTestDevice : public TESTSUPPORT::cTestDevice
{
public:
    static constexpr UINT kWidth = 64;
    static constexpr UINT kHeight = 48;

    cTestDevice() : TESTSUPPORT::cTestDevice(kWidth, kHeight) {}

    // The back buffer, row 0 at the top (B, G, R, A texels).
    std::vector<sPixel> ReadBackBuffer()
    {
        const std::vector<uint8_t> bytes = TESTSUPPORT::cTestDevice::ReadBackBuffer();
        std::vector<sPixel> out(kWidth * kHeight);
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(sPixel));
        return out;
    }
    sPixel At(const std::vector<sPixel>& pixels, UINT x, UINT y) const { return pixels[y * kWidth + x]; }
};

} // namespace GFXTEST
