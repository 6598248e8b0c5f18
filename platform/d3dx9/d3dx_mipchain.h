#pragma once
// The smaller levels of a texture loaded from a file, made on the CPU with a
// box filter as the texture loader always made them: each texel of a level
// is the rounded mean of the 2 x 2 texels it covers in the level above (a
// column or row left over at an odd size is not used; a side of one texel
// is used twice).
#include <cstddef>

#include "platform/d3d9/d3d9_types.h"

namespace D3DX {

// One row of the next smaller level, max(1, width / 2) texels, from two
// rows of `width` A8R8G8B8, X8R8G8B8 or A4R4G4B4 texels of the level above
// (the same row twice where that level is one row high).
void HalveRow(const unsigned char* top, const unsigned char* bottom, unsigned char* out, unsigned width,
              D3DFORMAT format);

} // namespace D3DX
