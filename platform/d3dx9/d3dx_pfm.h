#pragma once
// PFM files: colour ("PF", three floats a pixel) and grey ("Pf", one), of
// 4-byte floats in the byte order the sign of the header's scale gives
// (below zero: little-endian), rows stored bottom first. The floats become
// 8-bit channels clamped to 0..1 and scaled linearly; grey fills all three
// colour channels.
#include <cstddef>
#include <cstdint>
#include <string>

namespace D3DX {

class cDecodeBudget;

// True when `data` starts with "PF" or "Pf" and white space.
bool IsPfm(const unsigned char* data, size_t size);

// The size the header declares; false (with the reason) for a damaged header.
bool ReadPfmSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error);

// The image as RGBA bytes, rows top first, in a block of `budget`; null
// (with the reason) when the file holds fewer samples than it declares or
// the budget refuses the block. Call only after ReadPfmSize accepted the
// file.
unsigned char* DecodePfm(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error);

} // namespace D3DX
