#pragma once
// PNG files through the system's libpng: every colour type, bit depth and
// interlacing, decoded to 8-bit RGBA. libpng takes all its memory from the
// decode budget and is held to the size the header was checked for; chunks
// the image does not need are skipped unread, and reading stops at the last
// row, so the work is bounded by the file and the image size.
#include <cstddef>
#include <cstdint>
#include <string>

namespace D3DX {

class cDecodeBudget;

// True when `data` starts with the PNG signature.
bool IsPng(const unsigned char* data, size_t size);

// The size the IHDR chunk declares, read before any decoding; false (with the
// reason) when the file does not start with one.
bool ReadPngSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error);

// The image of the size ReadPngSize read as RGBA bytes, rows top first, in a
// block of `budget`; null (with libpng's reason) for a damaged file or memory
// the budget refuses. libpng itself refuses any larger size.
unsigned char* DecodePng(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error);

} // namespace D3DX
