/*
 * Reads the 18-byte TGA header for the size and turns the pixel bytes after it into RGBA rows, top
 * row first; DecodeTga runs ReadTgaSize again before using any header field.
 */
#include "platform/d3d9/d3dx_tga.h"

#include "platform/d3d9/d3dx_decodebudget.h"

namespace D3DX {

namespace {

constexpr size_t kHeaderBytes = 18;

// A little-endian 16-bit header field, so width and height are at most 65535.
uint32_t Word(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

} // namespace

bool ReadTgaSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error)
{
    // No colour map, uncompressed true colour, 24 or 32 bits.
    if (size < kHeaderBytes || data[1] != 0 || data[2] != 2 || (data[16] != 24 && data[16] != 32)) {
        *error = "not a PNG or uncompressed 24/32-bit TGA image";
        return false;
    }
    if (data[17] & 0x10) {
        *error = "TGA rows stored right to left";
        return false;
    }
    *width = Word(data + 12);
    *height = Word(data + 14);
    return true;
}

unsigned char* DecodeTga(const unsigned char* data, size_t size, cDecodeBudget& budget, std::string* error)
{
    uint32_t width = 0, height = 0;
    if (!ReadTgaSize(data, size, &width, &height, error))
        return nullptr;
    const size_t bytesPerPixel = data[16] / 8;
    // Byte 0 holds the identifier's length, from 0 to 255 bytes.
    const size_t first = kHeaderBytes + data[0];   // after the image identifier
    const size_t pixels = size_t(width) * height;
    // Dividing instead of multiplying pixels by the pixel size keeps the check from overflowing;
    // first > size is tested first so size - first cannot wrap.
    if (first > size || (size - first) / bytesPerPixel < pixels) {
        *error = "TGA file holds fewer pixels than it declares";
        return nullptr;
    }
    unsigned char* rgba = static_cast<unsigned char*>(budget.Allocate(pixels * 4));
    if (!rgba) {
        *error = "decoded image over the memory budget";
        return nullptr;
    }
    const bool topFirst = (data[17] & 0x20) != 0;
    const unsigned char* in = data + first;
    for (uint32_t y = 0; y < height; ++y) {
        // Bottom-first files fill the output from its last row: with height 4, file row 0 lands in
        // output row 3.
        unsigned char* out = rgba + size_t(topFirst ? y : height - 1 - y) * width * 4;
        for (uint32_t x = 0; x < width; ++x, in += bytesPerPixel, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = bytesPerPixel == 4 ? in[3] : 0xFF;
        }
    }
    return rgba;
}

} // namespace D3DX
