#pragma once
// One colour channel of a pixel given by a bit mask (BMP bit fields, DDS
// pixel formats): where its bits are and how they scale to 0-255.
#include <cstdint>

namespace D3DX {

class cBitMask
{
public:
    cBitMask() = default;
    explicit cBitMask(uint32_t mask);

    bool Empty() const { return max_ == 0; }
    // The channel of `pixel` as 0-255; `otherwise` when the mask is empty.
    unsigned char Extract(uint32_t pixel, unsigned char otherwise = 0) const;

private:
    uint32_t shift_ = 0;
    uint32_t max_ = 0;   // the mask moved down to bit 0
};

} // namespace D3DX
