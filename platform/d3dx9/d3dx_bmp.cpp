/*
 * Parses the file and bitmap headers into an sBmpLayout, then turns plain rows or RLE4/RLE8 codes
 * into RGBA bytes, top row first. ReadBmpSize and DecodeBmp both run Layout, and DecodeBmp refuses
 * any size other than the one it is given. Palette pixels go through PaletteColour, others through
 * the four cBitMask channels Layout sets up; only run-length decoding can fail after the pixel
 * block is allocated.
 */
#include "platform/d3dx9/d3dx_bmp.h"

#include <cstring>

#include "platform/d3dx9/d3dx_bitmask.h"
#include "platform/d3dx9/d3dx_decodebudget.h"
#include "platform/d3dx9/d3dx_imagebytes.h"

namespace D3DX {

namespace {

// The file header; the bitmap header's size field follows it at offset 14.
constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;   // the oldest header: 16-bit sizes, 3-byte palette entries
// Any header from 40 to 1024 bytes is read as this one; past these 40 bytes only the masks are
// used.
constexpr uint32_t kInfoHeaderBytes = 40;

// Values of the compression field at header offset 16; any other value is refused.
enum eCompression { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// What Layout finds; palette points into the file's own bytes, and pixelsFirst is an offset from
// the file's start.
struct sBmpLayout {
    uint32_t width;
    uint32_t height;
    bool topFirst;
    unsigned bits;
    uint32_t compression;
    size_t pixelsFirst;
    const unsigned char* palette;   // null without one
    unsigned paletteEntries;
    unsigned entryBytes;
    cBitMask red, green, blue, alpha;
};

bool Refuse(std::string* error, const char* why)
{
    *error = std::string("BMP: ") + why;
    return false;
}

// Reads and checks the headers, palette and masks.
bool Layout(const unsigned char* data, size_t size, sBmpLayout* l, std::string* error)
{
    if (!IsBmp(data, size) || size < kFileHeaderBytes + 4)
        return Refuse(error, "file ends inside its header");
    const uint32_t headerBytes = LittleEndian32(data + kFileHeaderBytes);
    const unsigned char* h = data + kFileHeaderBytes;
    // Sizes 13 to 39 are refused; size is at least 18 here, so the subtraction cannot wrap.
    if ((headerBytes != kCoreHeaderBytes && headerBytes < kInfoHeaderBytes) || headerBytes > 1024 ||
        size - kFileHeaderBytes < headerBytes)
        return Refuse(error, "bitmap header of an unknown size or cut short");
    l->pixelsFirst = LittleEndian32(data + 10);
    const bool core = headerBytes == kCoreHeaderBytes;
    // Held in 64 bits so that negating the smallest int32 height still fits; the oldest header's
    // 16-bit height is never negative.
    int64_t height;
    if (core) {
        l->width = LittleEndian16(h + 4);
        height = LittleEndian16(h + 6);
        l->bits = LittleEndian16(h + 10);
        l->compression = kRgb;
    } else {
        l->width = LittleEndian32(h + 4);
        height = int32_t(LittleEndian32(h + 8));
        l->bits = LittleEndian16(h + 14);
        l->compression = LittleEndian32(h + 16);
    }
    // The width is stored unsigned but refused when its top bit is set.
    if (int32_t(l->width) < 0)
        return Refuse(error, "negative width");
    l->topFirst = height < 0;
    l->height = uint32_t(height < 0 ? -height : height);
    const unsigned b = l->bits;
    switch (l->compression) {
    case kRgb:
        if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
            return Refuse(error, "bits per pixel other than 1, 4, 8, 16, 24 or 32");
        break;
    case kRle8:
    case kRle4:
        if (b != (l->compression == kRle8 ? 8u : 4u))
            return Refuse(error, "run-length coding with the wrong bits per pixel");
        // Only bottom-first run-length images are taken; DecodeRunLength counts rows from the
        // bottom.
        if (l->topFirst)
            return Refuse(error, "run-length coded rows stored top first");
        break;
    case kBitFields:
    case kAlphaBitFields:
        if (b != 16 && b != 32)
            return Refuse(error, "bit fields on pixels other than 16 or 32 bits");
        break;
    default:
        return Refuse(error, "compression not read (JPEG, PNG or unknown)");
    }

    // Masks: inside headers of 52 bytes and more, else right after the
    // 40-byte header; without bit fields, 5-5-5 and 8-8-8 layouts.
    uint32_t masks[4] = {0, 0, 0, 0};
    size_t after = kFileHeaderBytes + headerBytes;
    if (l->compression == kBitFields || l->compression == kAlphaBitFields) {
        const unsigned count = l->compression == kAlphaBitFields ? 4 : 3;
        // The masks follow the first 40 bytes of the header whatever its size: three masks end at
        // 14 + 40 + 12 = 66.
        const size_t masksEnd = kFileHeaderBytes + kInfoHeaderBytes + count * 4;
        if (masksEnd > size)
            return Refuse(error, "file ends inside its bit-field masks");
        if (after < masksEnd)
            after = masksEnd;
        const unsigned char* m = h + kInfoHeaderBytes;
        for (unsigned i = 0; i < count; ++i)
            masks[i] = LittleEndian32(m + i * 4);
        // A header of 56 bytes or more carries the alpha mask at header offset 52 even with
        // three-mask bit fields.
        if (headerBytes >= kInfoHeaderBytes + 16 && count == 3)
            masks[3] = LittleEndian32(m + 12);
    } else if (b == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (b >= 24) {
        // Covers 24 and 32 bits; the fourth byte of a 32-bit pixel has no mask, so its alpha comes
        // out 255.
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    }
    l->red = cBitMask(masks[0]);
    l->green = cBitMask(masks[1]);
    l->blue = cBitMask(masks[2]);
    l->alpha = cBitMask(masks[3]);

    l->palette = nullptr;
    l->paletteEntries = 0;
    l->entryBytes = core ? 3 : 4;
    if (b <= 8) {
        // The used-colours count at header offset 32; zero or more than 2^bits means all 2^bits,
        // e.g. 256 for 8 bits.
        uint32_t used = core ? 0 : LittleEndian32(h + 32);
        if (used == 0 || used > (1u << b))
            used = 1u << b;
        // A palette cut short by the pixel data or the file end keeps the
        // entries it has; indices past them are black.
        const size_t limit = l->pixelsFirst > after && l->pixelsFirst <= size ? l->pixelsFirst : size;
        const size_t room = after < limit ? limit - after : 0;
        // Example: an 8-bit image with a 40-byte header has its palette at 54 and pixels at 1078,
        // room 1024, so 256 four-byte entries.
        l->paletteEntries = unsigned(used < room / l->entryBytes ? used : room / l->entryBytes);
        l->palette = data + after;
    }
    // Checked last, this keeps size - pixelsFirst in DecodeBmp from wrapping.
    if (l->pixelsFirst > size)
        return Refuse(error, "pixel data past the end of the file");
    return true;
}

// The colour of palette entry `index` (B, G, R[, reserved]).
void PaletteColour(const sBmpLayout& l, unsigned index, unsigned char* out)
{
    // Palette colours are always opaque; an index past the entries read is black.
    out[3] = 255;
    if (index >= l.paletteEntries) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    const unsigned char* e = l.palette + size_t(index) * l.entryBytes;
    out[0] = e[2];
    out[1] = e[1];
    out[2] = e[0];
}

// Rows are padded to 4 bytes.
size_t Stride(const sBmpLayout& l)
{
    // Example: 24 bits at width 3 gives 72 bits, (72 + 31) / 32 * 4 = 12 bytes; 1 bit at width 10
    // gives 4 bytes.
    return (size_t(l.width) * l.bits + 31) / 32 * 4;
}

// Expects the file to hold height rows of Stride bytes from pixelsFirst, as DecodeBmp checks;
// bottom-first row y goes to output row height - 1 - y.
void DecodeRows(const unsigned char* data, const sBmpLayout& l, unsigned char* rgba)
{
    const size_t stride = Stride(l);
    for (uint32_t y = 0; y < l.height; ++y) {
        const unsigned char* row = data + l.pixelsFirst + size_t(y) * stride;
        unsigned char* out = rgba + size_t(l.topFirst ? y : l.height - 1 - y) * l.width * 4;
        for (uint32_t x = 0; x < l.width; ++x, out += 4) {
            if (l.bits <= 8) {
                const size_t bit = size_t(x) * l.bits;
                // The leftmost pixel is in the highest bits: at 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0.
                const unsigned index = (row[bit / 8] >> (8 - l.bits - bit % 8)) & ((1u << l.bits) - 1);
                PaletteColour(l, index, out);
                continue;
            }
            const unsigned char* p = row + size_t(x) * (l.bits / 8);
            const uint32_t v = l.bits == 16 ? LittleEndian16(p)
                               : l.bits == 24 ? (LittleEndian16(p) | uint32_t(p[2]) << 16)
                                              : LittleEndian32(p);
            out[0] = l.red.Extract(v);
            out[1] = l.green.Extract(v);
            out[2] = l.blue.Extract(v);
            out[3] = l.alpha.Extract(v, 255);
        }
    }
}

// RLE8 and RLE4: pairs of a count and an index (two alternating indices in
// RLE4), or a zero and an escape: 0 end of row, 1 end of image, 2 a move
// right and up, 3 and more that many literal indices. Pixels no code reaches
// keep palette entry 0. Runs past the row's end are cut there, so the work
// stays within the image and the file.
bool DecodeRunLength(const unsigned char* data, size_t size, const sBmpLayout& l, unsigned char* rgba,
                     std::string* error)
{
    const bool four = l.compression == kRle4;
    unsigned char background[4];
    PaletteColour(l, 0, background);
    for (size_t i = 0; i < size_t(l.width) * l.height; ++i)
        std::memcpy(rgba + i * 4, background, 4);
    size_t x = 0, y = 0;   // y counts rows from the bottom
    // put writes only inside the image but always advances x, so codes after a cut run stay past
    // the row's end.
    auto put = [&](unsigned index) {
        if (x < l.width && y < l.height)
            PaletteColour(l, index, rgba + ((l.height - 1 - y) * l.width + x) * 4);
        ++x;
    };
    const unsigned char* in = data + l.pixelsFirst;
    const unsigned char* end = data + size;
    while (y < l.height && end - in >= 2) {
        const unsigned count = in[0], value = in[1];
        in += 2;
        if (count > 0) {
            // The pixels of the run that fit the row: width 10, x 8, count 5 gives n 2, and x ends
            // at 13.
            const size_t n = x >= l.width ? 0 : (count < l.width - x ? count : l.width - x);
            for (size_t k = 0; k < n; ++k)
                put(four ? (k % 2 ? value & 15 : value >> 4) : value);
            x += count - n;
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (end - in < 2)
                break;
            // The move is by unsigned bytes, so it never goes left or down.
            x += in[0];
            y += in[1];
            in += 2;
        } else {
            // Literal indices are padded to a 16-bit boundary: RLE8 with 5 takes 6 bytes, RLE4
            // with 5 nibbles takes 4.
            const size_t bytes = four ? ((value + 3) / 4) * 2 : ((value + 1) / 2) * 2;
            if (size_t(end - in) < bytes)
                break;
            const size_t n = x >= l.width ? 0 : (value < l.width - x ? value : l.width - x);
            for (size_t k = 0; k < n; ++k)
                put(four ? (k % 2 ? in[k / 2] & 15 : in[k / 2] >> 4) : in[k]);
            x += value - n;
            in += bytes;
        }
    }
    // A file that stops early keeps what it drew, as Windows shows it, but
    // one that ends with rows still to come is damaged.
    if (y < l.height && in >= end - 1)
        return Refuse(error, "run-length data ends before the image");
    // Reached when every row is passed, or when a literal ran past the file's end with two or more
    // bytes still left.
    return true;
}

} // namespace

bool IsBmp(const unsigned char* data, size_t size)
{
    return size >= 2 && data[0] == 'B' && data[1] == 'M';
}

// Runs the whole of Layout, not just the size fields, so a file it passes also passes DecodeBmp's
// own Layout call.
bool ReadBmpSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error)
{
    sBmpLayout l;
    if (!Layout(data, size, &l, error))
        return false;
    *width = l.width;
    *height = l.height;
    return true;
}

unsigned char* DecodeBmp(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error)
{
    sBmpLayout l;
    if (!Layout(data, size, &l, error))
        return nullptr;
    // Zero sides are refused here, before Stride is used as a divisor below.
    if (l.width != width || l.height != height || width == 0 || height == 0) {
        Refuse(error, "image size read differently");
        return nullptr;
    }
    const bool runLength = l.compression == kRle8 || l.compression == kRle4;
    if (!runLength) {
        // Division keeps the check from overflowing; Layout has made pixelsFirst at most size.
        if ((size - l.pixelsFirst) / Stride(l) < l.height) {
            Refuse(error, "file holds fewer rows than it declares");
            return nullptr;
        }
    }
    unsigned char* rgba = AllocatePixels(budget, width, height, "BMP", error);
    if (!rgba)
        return nullptr;
    if (!runLength) {
        DecodeRows(data, l, rgba);
        return rgba;
    }
    if (DecodeRunLength(data, size, l, rgba, error))
        return rgba;
    budget.Free(rgba);
    return nullptr;
}

} // namespace D3DX
