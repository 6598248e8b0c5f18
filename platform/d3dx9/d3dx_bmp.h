#pragma once
// BMP files (a Windows device-independent bitmap behind its "BM" file
// header): 1, 4 and 8-bit palette images, also run-length coded (RLE4,
// RLE8), and 16, 24 and 32-bit pixels, with the default layouts or bit-field
// masks; rows bottom first or, for a negative height, top first.
#include <cstddef>
#include <cstdint>
#include <string>

namespace D3DX {

class cDecodeBudget;

// True when `data` starts with the BMP file header's signature.
bool IsBmp(const unsigned char* data, size_t size);

// The size the bitmap header declares (of a top-first image, the height
// without its sign); false (with the reason) for a header this reader does
// not take.
bool ReadBmpSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error);

// The image as RGBA bytes, rows top first, in a block of `budget`; null (with
// the reason) for a damaged file or memory the budget refuses. Call only
// after ReadBmpSize accepted the file.
unsigned char* DecodeBmp(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error);

} // namespace D3DX
