#pragma once
// Small helpers the image readers share: numbers stored in the file's byte
// order, samples scaled to 8 bits, and the block the decoded RGBA pixels go
// to.
#include <cstddef>
#include <cstdint>
#include <string>

namespace D3DX {

class cDecodeBudget;

inline uint32_t LittleEndian16(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

inline uint32_t LittleEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint32_t BigEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// A value of 0 to `max` (at most 65535) scaled to 0-255; larger values give
// 255.
inline unsigned char ScaleTo8(uint32_t value, uint32_t max)
{
    return value >= max ? 255 : (unsigned char)((value * 255 + max / 2) / max);
}

// A float sample clamped to 0..1 and scaled linearly to 0-255 (no tone
// curve); not-a-number gives 0.
inline unsigned char FloatTo8(float value)
{
    if (!(value > 0))
        return 0;
    return value >= 1 ? 255 : (unsigned char)(value * 255 + 0.5f);
}

// Width × height RGBA texels from `budget`, all zero; null, with the reason
// in `error` (after `format`, e.g. "BMP"; `error` may be null), when the
// budget refuses them.
unsigned char* AllocatePixels(cDecodeBudget& budget, uint32_t width, uint32_t height, const char* format,
                              std::string* error);

} // namespace D3DX
