#pragma once
// Uncompressed true-colour TGA files (image type 2, 24 or 32 bits per pixel,
// rows bottom or top first): what the test programs write. Colour-mapped,
// grey, run-length coded and right-to-left files are refused.
#include <cstddef>
#include <cstdint>
#include <string>

namespace D3DX {

class cDecodeBudget;

// True and the size the header declares when `data` starts with the header
// of a TGA file of this kind; false (with the reason) otherwise.
bool ReadTgaSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error);

// The image as RGBA bytes, rows top first, in a block of `budget`; null (with
// the reason) when the file holds fewer pixels than it declares or the budget
// refuses the block. Call only after ReadTgaSize accepted the file.
unsigned char* DecodeTga(const unsigned char* data, size_t size, cDecodeBudget& budget, std::string* error);

} // namespace D3DX
