#pragma once
// DDS files holding a 2D texture: uncompressed pixels given by bit masks
// (RGB, RGBA, luminance, alpha; 8 to 32 bits) or DXT1, DXT3 and DXT5 blocks.
// Only the top level is read: the smaller levels of a mip chain in the file
// are skipped, and the texture makes its own chain like any other image.
#include <cstddef>
#include <cstdint>
#include <string>

namespace D3DX {

class cDecodeBudget;

// True when `data` starts with the DDS signature.
bool IsDds(const unsigned char* data, size_t size);

// The size the header declares; false (with the reason) for a header this
// reader does not take (cube maps, volumes, other pixel formats).
bool ReadDdsSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error);

// The top level as RGBA bytes, rows top first, in a block of `budget`; null
// (with the reason) when the file is shorter than that level or the budget
// refuses the block. Call only after ReadDdsSize accepted the file.
unsigned char* DecodeDds(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error);

} // namespace D3DX
