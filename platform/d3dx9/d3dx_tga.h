#pragma once
// TGA files: true colour (15, 16, 24, 32 bits), grey (8 bits, or 16 with
// alpha) and colour-mapped (8 or 16-bit indices into a map of 15, 16, 24 or
// 32-bit entries), stored raw or run-length coded, rows from either end and
// either side. TGA has no signature: a file is taken as one when its header
// is consistent.
#include <cstddef>
#include <cstdint>
#include <string>

namespace D3DX {

class cDecodeBudget;

// True and the size the header declares when `data` starts with a TGA
// header this reader takes; false (with the reason) otherwise.
bool ReadTgaSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error);

// The image as RGBA bytes, rows top first, in a block of `budget`; null (with
// the reason) when the file holds fewer pixels than it declares or the budget
// refuses the block. Call only after ReadTgaSize accepted the file.
unsigned char* DecodeTga(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error);

} // namespace D3DX
