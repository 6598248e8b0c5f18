#pragma once
// The smaller levels of a texture loaded from a file, made on the CPU with a
// box filter as the texture loader always made them: each texel of a level
// is the rounded mean of the 2 x 2 texels it covers in the level above (a
// side of one texel is used twice).
#include <cstddef>

#include "platform/d3d9/d3d9_types.h"

namespace D3DX {

// Replaces the `width` x `height` level of A8R8G8B8, X8R8G8B8 or A4R4G4B4
// texels in `texels` (rows packed) with the next smaller one, of
// max(1, width / 2) x max(1, height / 2), written from the start of the
// same block: no texel is written before the texels it comes from are read.
void HalveLevel(unsigned char* texels, unsigned width, unsigned height, D3DFORMAT format);

} // namespace D3DX
