#pragma once
// Radiance HDR files (RGBE, flat or run-length, rows top first as
// "-Y height +X width"), read by the system's stb_image, built here with
// its HDR reader alone and taking its memory from the decode budget. The
// floats become 8-bit channels clamped to 0..1 and scaled linearly, with no
// tone curve.
#include <cstddef>
#include <cstdint>
#include <string>

namespace D3DX {

class cDecodeBudget;

// True when `data` starts with "#?RADIANCE" or "#?RGBE" and a line end.
bool IsHdr(const unsigned char* data, size_t size);

// The size the header declares; false (with the reason) for a damaged
// header (a size line whose numbers do not fit an int among them), or a
// pixel format (none named included) or row order that is not read.
bool ReadHdrSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error);

// The image as RGBA bytes, rows top first, in a block of `budget` (which
// also held the floats stb_image makes, three for each pixel); null (with
// the reason) for damaged or missing pixel data, or memory the budget
// refuses.
unsigned char* DecodeHdr(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error);

} // namespace D3DX
