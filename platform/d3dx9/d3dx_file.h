#pragma once
// Reading the files D3DX loads (effects, images) by their Windows-style names.
#include <string>

namespace D3DX {

// Larger files are refused. The cap takes the largest file an image the
// loader accepts (4096 × 4096, see d3dx_image.h) can need, stored without
// compression: a colour PFM of three 4-byte floats a pixel, 192 MiB; below
// it a 16-bit RGBA PNG of stored deflate blocks (128 MiB and the blocks' and
// chunks' own headers), a 16-bit PPM (96 MiB), a 32-bit DDS with its full
// mip chain (85.3 MiB) and 32-bit TGA, BMP and flat Radiance HDR (64 MiB);
// plus 1 MiB for headers, colour maps, comments and other chunks. A bad name
// should not make us read a whole disk image into memory.
const size_t kMaxFileBytes = 193u << 20;

// The whole file; false when it cannot be opened or is too large.
bool ReadWholeFile(const char* windowsName, std::string& out);

} // namespace D3DX
