#include "platform/d3dx9/d3dx_mipchain.h"

#include <cstdint>
#include <cstring>

namespace D3DX {

namespace {

// The mean of four texels of A4R4G4B4, field by field.
uint16_t Mean4444(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    uint16_t out = 0;
    for (int shift = 0; shift < 16; shift += 4) {
        const unsigned sum = ((a >> shift) & 15u) + ((b >> shift) & 15u) + ((c >> shift) & 15u) + ((d >> shift) & 15u);
        out = uint16_t(out | (((sum + 2) >> 2) << shift));
    }
    return out;
}

} // namespace

void HalveRow(const unsigned char* top, const unsigned char* bottom, unsigned char* out, unsigned width,
              D3DFORMAT format)
{
    const unsigned w = width > 1 ? width / 2 : 1;
    // The second column of each 2 x 2 square; the same one again where the
    // level is a single texel wide.
    const size_t right = width > 1 ? 1 : 0;
    if (format == D3DFMT_A4R4G4B4) {
        for (unsigned x = 0; x < w; ++x) {
            uint16_t t[4];
            const size_t at = size_t(2 * x);
            std::memcpy(&t[0], top + at * 2, 2);
            std::memcpy(&t[1], top + (at + right) * 2, 2);
            std::memcpy(&t[2], bottom + at * 2, 2);
            std::memcpy(&t[3], bottom + (at + right) * 2, 2);
            const uint16_t mean = Mean4444(t[0], t[1], t[2], t[3]);
            std::memcpy(out + size_t(x) * 2, &mean, 2);
        }
        return;
    }
    // Four bytes a texel, each byte a field of its own.
    for (unsigned x = 0; x < w; ++x) {
        const size_t a = size_t(2 * x) * 4, b = a + right * 4;
        for (int k = 0; k < 4; ++k)
            out[size_t(x) * 4 + k] =
                static_cast<unsigned char>((top[a + k] + top[b + k] + bottom[a + k] + bottom[b + k] + 2) >> 2);
    }
}

} // namespace D3DX
