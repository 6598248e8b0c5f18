#include "platform/d3dx9/d3dx_tga.h"

#include <cstring>

#include "platform/d3dx9/d3dx_decodebudget.h"
#include "platform/d3dx9/d3dx_imagebytes.h"

namespace D3DX {

namespace {

constexpr size_t kHeaderBytes = 18;

enum eTgaType { kColourMapped = 1, kTrueColour = 2, kGrey = 3, kRunLength = 8 };

// Pixels of 15, 16, 24 or 32 bits (B, G, R, A in the file) to R, G, B, A.
// `alpha16`: the top bit of a 16-bit pixel is its alpha.
void TrueColour(const unsigned char* in, unsigned bytes, bool alpha16, unsigned char* out)
{
    if (bytes == 2) {
        const uint32_t v = LittleEndian16(in);
        out[0] = ScaleTo8((v >> 10) & 31, 31);
        out[1] = ScaleTo8((v >> 5) & 31, 31);
        out[2] = ScaleTo8(v & 31, 31);
        out[3] = alpha16 ? ((v & 0x8000) ? 255 : 0) : 255;
        return;
    }
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    out[3] = bytes == 4 ? in[3] : 255;
}

struct sTgaLayout {
    unsigned type;          // without the run-length bit
    bool runLength;
    unsigned pixelBytes;
    size_t mapFirst;        // the colour map's offset in the file
    unsigned mapStart;      // index of its first entry
    unsigned mapLength;
    unsigned mapBytes;      // per entry
    size_t pixelsFirst;     // offset of the pixel data
};

// The header's layout, or false with the reason.
bool Layout(const unsigned char* data, size_t size, sTgaLayout* layout, std::string* error)
{
    const char* const kNotTga = "not an image of a type that is read (PNG, JPEG, BMP, TGA, DDS, PPM/PGM, PFM, HDR)";
    if (size < kHeaderBytes || data[1] > 1) {
        *error = kNotTga;
        return false;
    }
    layout->type = data[2] & ~unsigned(kRunLength);
    layout->runLength = (data[2] & kRunLength) != 0;
    const unsigned bits = data[16];
    const bool hasMap = data[1] == 1;
    bool depthOk = false;
    switch (layout->type) {
    case kColourMapped: depthOk = hasMap && (bits == 8 || bits == 16); break;
    case kTrueColour: depthOk = bits == 15 || bits == 16 || bits == 24 || bits == 32; break;
    case kGrey: depthOk = bits == 8 || bits == 16; break;
    default: break;
    }
    const unsigned entryBits = data[7];
    if (!depthOk || data[2] > 11 || (hasMap && entryBits != 15 && entryBits != 16 && entryBits != 24 && entryBits != 32)) {
        *error = kNotTga;
        return false;
    }
    layout->pixelBytes = (bits + 7) / 8;
    layout->mapStart = LittleEndian16(data + 3);
    layout->mapLength = hasMap ? LittleEndian16(data + 5) : 0;
    layout->mapBytes = hasMap ? (entryBits + 7) / 8 : 0;
    layout->mapFirst = kHeaderBytes + data[0];   // after the image identifier
    layout->pixelsFirst = layout->mapFirst + size_t(layout->mapLength) * layout->mapBytes;
    if (layout->pixelsFirst > size) {
        *error = "TGA file ends inside its header or colour map";
        return false;
    }
    return true;
}

// Decodes one stored pixel to R, G, B, A.
struct sPixelReader {
    const unsigned char* data;
    const sTgaLayout* layout;
    bool alpha16;

    void Read(const unsigned char* in, unsigned char* out) const
    {
        const unsigned bytes = layout->pixelBytes;
        if (layout->type == kGrey) {
            out[0] = out[1] = out[2] = in[0];
            out[3] = bytes == 2 ? in[1] : 255;
        } else if (layout->type == kTrueColour) {
            TrueColour(in, bytes, alpha16, out);
        } else {
            const uint32_t index = bytes == 2 ? LittleEndian16(in) : in[0];
            // An index outside the map is opaque black.
            if (index < layout->mapStart || index - layout->mapStart >= layout->mapLength) {
                out[0] = out[1] = out[2] = 0;
                out[3] = 255;
                return;
            }
            const unsigned char* entry = data + layout->mapFirst + size_t(index - layout->mapStart) * layout->mapBytes;
            TrueColour(entry, layout->mapBytes, alpha16, out);
        }
    }
};

// Where the stored pixels go, in the order the file stores them.
struct sCursor {
    uint32_t width, height;
    bool topFirst, rightFirst;
    unsigned char* rgba;
    uint32_t x, y;

    unsigned char* Next()
    {
        const size_t row = topFirst ? y : height - 1 - y;
        const size_t column = rightFirst ? width - 1 - x : x;
        if (++x == width) {
            x = 0;
            ++y;
        }
        return rgba + (row * width + column) * 4;
    }
};

} // namespace

bool ReadTgaSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error)
{
    sTgaLayout layout;
    if (!Layout(data, size, &layout, error))
        return false;
    *width = LittleEndian16(data + 12);
    *height = LittleEndian16(data + 14);
    return true;
}

unsigned char* DecodeTga(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error)
{
    sTgaLayout layout;
    if (!Layout(data, size, &layout, error))
        return nullptr;
    const size_t pixels = size_t(width) * height;
    const unsigned bytes = layout.pixelBytes;
    // Raw pixels must all be there before anything is allocated.
    if (!layout.runLength && (size - layout.pixelsFirst) / bytes < pixels) {
        *error = "TGA file holds fewer pixels than it declares";
        return nullptr;
    }
    unsigned char* rgba = AllocatePixels(budget, width, height, "TGA", error);
    if (!rgba)
        return nullptr;
    // Alpha of 16-bit pixels only when the header gives them an alpha bit.
    const sPixelReader reader = {data, &layout, (data[17] & 0x0F) != 0};
    sCursor out = {width, height, (data[17] & 0x20) != 0, (data[17] & 0x10) != 0, rgba, 0, 0};

    const unsigned char* in = data + layout.pixelsFirst;
    const unsigned char* end = data + size;
    size_t i = 0;
    if (!layout.runLength) {
        for (; i < pixels; ++i, in += bytes)
            reader.Read(in, out.Next());
        return rgba;
    }
    // Packets: a count byte, then one pixel repeated (top bit set) or that
    // many pixels. A packet may run on into the next row; one reaching past
    // the image is cut at its end.
    while (i < pixels) {
        if (in >= end)
            break;
        const unsigned count = (*in & 0x7F) + 1u;
        const bool repeat = (*in & 0x80) != 0;
        ++in;
        const size_t stored = repeat ? 1 : count;
        if (size_t(end - in) / bytes < stored)
            break;
        const size_t take = count < pixels - i ? count : pixels - i;
        if (repeat) {
            unsigned char texel[4];
            reader.Read(in, texel);
            for (size_t k = 0; k < take; ++k)
                std::memcpy(out.Next(), texel, 4);
        } else {
            for (size_t k = 0; k < take; ++k)
                reader.Read(in + k * bytes, out.Next());
        }
        in += stored * bytes;
        i += take;
    }
    if (i < pixels) {
        budget.Free(rgba);
        *error = "TGA file holds fewer pixels than it declares";
        return nullptr;
    }
    return rgba;
}

} // namespace D3DX
