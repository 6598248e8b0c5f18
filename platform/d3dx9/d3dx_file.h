#pragma once
// Reading the files D3DX loads (effects, images) by their Windows-style names.
#include <string>

namespace D3DX {

// Larger files are refused. The cap takes the largest file of an image the
// loader accepts (4096 × 4096, see d3dx_image.h), stored uncompressed: a
// 16-bit PPM of 96 MiB; below it a 32-bit DDS with its full mip chain
// (85.3 MiB) and 32-bit TGA and BMP (64 MiB); plus 1 MiB for headers,
// colour maps and comments. A bad name should not make us read a whole disk
// image into memory.
const size_t kMaxFileBytes = 97u << 20;

// The whole file; false when it cannot be opened or is too large.
bool ReadWholeFile(const char* windowsName, std::string& out);

} // namespace D3DX
