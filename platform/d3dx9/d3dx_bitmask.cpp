/*
 * The mask's lowest set bit and its span are found once, so Extract needs one shift and one AND
 * per pixel; 0x03E0 gives shift 5, max 31.
 */
#include "platform/d3dx9/d3dx_bitmask.h"

#include <algorithm>
#include <bit>

#include "platform/d3dx9/d3dx_imagebytes.h"

namespace D3DX {

cBitMask::cBitMask(uint32_t mask)
{
    if (mask == 0)
        return;
    shift_ = uint32_t(std::countr_zero(mask));
    max_ = mask >> shift_;
}

unsigned char cBitMask::Extract(uint32_t pixel, unsigned char otherwise) const
{
    if (max_ == 0)
        return otherwise;
    const uint32_t value = (pixel >> shift_) & max_;
    // Masks wider than 8 bits keep their top 8.
    if (max_ > 0xFFFF) {
        // Max 0xFFFFFF has bit width 24, so 16 bits are dropped.
        const int drop = std::bit_width(max_) - 8;
        return (unsigned char)std::min<uint32_t>(value >> drop, 255);
    }
    return ScaleTo8(value, max_);
}

} // namespace D3DX
