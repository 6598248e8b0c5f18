#pragma once
// Binary PGM (P5, grey) and PPM (P6, colour) files, of 1 or 2 bytes a sample
// (a largest value up to 255, or up to 65535, stored high byte first).
#include <cstddef>
#include <cstdint>
#include <string>

namespace D3DX {

class cDecodeBudget;

// True when `data` starts with "P5" or "P6".
bool IsPnm(const unsigned char* data, size_t size);

// The size the header declares; false (with the reason) for a damaged header.
bool ReadPnmSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error);

// The image as RGBA bytes in a block of `budget`; null (with the reason) when
// the file holds fewer samples than it declares or the budget refuses the
// block. Call only after ReadPnmSize accepted the file.
unsigned char* DecodePnm(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error);

} // namespace D3DX
