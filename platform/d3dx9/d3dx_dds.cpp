/*
 * Checks the 128-byte signature and header of a plain 2D DDS texture and decodes only its top
 * level into RGBA bytes: DXT1, DXT3 or DXT5 blocks, or uncompressed 8- to 32-bit pixels whose
 * channels come from masks. Format fills sDdsFormat; ReadDdsSize and DecodeDds both run it, and
 * DecodeDds allocates only after it has checked that the file holds the whole top level.
 */
#include "platform/d3dx9/d3dx_dds.h"

#include <cstring>

#include "platform/d3dx9/d3dx_bitmask.h"
#include "platform/d3dx9/d3dx_decodebudget.h"
#include "platform/d3dx9/d3dx_imagebytes.h"

namespace D3DX {

namespace {

// The signature and the 124-byte header; the pixels follow.
constexpr size_t kDataFirst = 128;
// Offset of the pixel-format structure, whose own size field must read 32.
constexpr size_t kPixelFormat = 76;

enum ePixelFormatFlags : uint32_t {
    kAlphaPixels = 0x1,
    kAlphaOnly = 0x2,
    kFourCc = 0x4,
    kRgb = 0x40,
    kLuminance = 0x20000,
};
// Flags of the caps-2 field at offset 112; either one refuses the file.
constexpr uint32_t kCubeMapOrVolume = 0x200 | 0x200000;   // caps 2

// Packs four characters the way LittleEndian32 reads four file bytes, so a code compares directly
// with the stored field.
constexpr uint32_t FourCc(const char* s)
{
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

// fourCc is set only for compressed formats and pixelBytes only for uncompressed ones; the masks
// stay empty for blocks.
struct sDdsFormat {
    unsigned blockBytes;   // DXT: 8 (DXT1) or 16; 0 for uncompressed pixels
    uint32_t fourCc;
    unsigned pixelBytes;
    cBitMask red, green, blue, alpha;
};

bool Refuse(std::string* error, const std::string& why)
{
    *error = "DDS: " + why;
    return false;
}

bool Format(const unsigned char* data, size_t size, sDdsFormat* f, std::string* error)
{
    if (!IsDds(data, size) || size < kDataFirst)
        return Refuse(error, "file ends inside its header");
    // The header's own size, right after the signature, must be 124.
    if (LittleEndian32(data + 4) != 124 || LittleEndian32(data + kPixelFormat) != 32)
        return Refuse(error, "header of an unknown size");
    if (LittleEndian32(data + 112) & kCubeMapOrVolume)
        return Refuse(error, "cube maps and volume textures are not read");
    const unsigned char* pf = data + kPixelFormat;
    const uint32_t flags = LittleEndian32(pf + 4);
    f->blockBytes = 0;
    f->pixelBytes = 0;
    if (flags & kFourCc) {
        f->fourCc = LittleEndian32(pf + 8);
        if (f->fourCc == FourCc("DXT1"))
            f->blockBytes = 8;
        else if (f->fourCc == FourCc("DXT3") || f->fourCc == FourCc("DXT5"))
            f->blockBytes = 16;
        else
            return Refuse(error, "compressed pixel format not read (DXT1, DXT3 and DXT5 are)");
        return true;
    }
    const uint32_t bits = LittleEndian32(pf + 12);
    // Needs an RGB, luminance or alpha-only flag and whole-byte pixels of 8 to 32 bits.
    if (!(flags & (kRgb | kLuminance | kAlphaOnly)) || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return Refuse(error, "pixel format not read");
    f->pixelBytes = bits / 8;
    const uint32_t r = LittleEndian32(pf + 16), g = LittleEndian32(pf + 20), b = LittleEndian32(pf + 24);
    // Luminance is the red mask's channel repeated.
    f->red = cBitMask(r);
    f->green = cBitMask(flags & kLuminance ? r : g);
    f->blue = cBitMask(flags & kLuminance ? r : b);
    // Without an alpha flag the alpha mask is empty, so Extract gives 255.
    f->alpha = cBitMask(flags & (kAlphaPixels | kAlphaOnly) ? LittleEndian32(pf + 28) : 0);
    return true;
}

size_t TopLevelBytes(const sDdsFormat& f, uint32_t width, uint32_t height)
{
    // Blocks cover 4 x 4 texels, rounded up: DXT1 at 10 x 6 is 3 x 2 blocks of 8 bytes, 48 bytes.
    if (f.blockBytes)
        return size_t((width + 3) / 4) * ((height + 3) / 4) * f.blockBytes;
    return size_t(width) * height * f.pixelBytes;
}

// R5G6B5 to R, G, B, A.
void Colour565(uint32_t v, unsigned char* out)
{
    const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
    // Each channel is widened by repeating its top bits below it: 5-bit 31 gives 255, 6-bit 32
    // gives 130.
    out[0] = (unsigned char)(r << 3 | r >> 2);
    out[1] = (unsigned char)(g << 2 | g >> 4);
    out[2] = (unsigned char)(b << 3 | b >> 2);
    out[3] = 255;
}

// The 16 texels of a colour block (rows of 4) as RGBA. In DXT1, c0 <= c1
// gives three colours and transparent black.
void ColourBlock(const unsigned char* block, bool dxt1, unsigned char texels[16][4])
{
    const uint32_t c0 = LittleEndian16(block), c1 = LittleEndian16(block + 2);
    unsigned char palette[4][4];
    Colour565(c0, palette[0]);
    Colour565(c1, palette[1]);
    // Four-colour mode for DXT3 and DXT5 always, for DXT1 only when c0 > c1.
    const bool four = !dxt1 || c0 > c1;
    for (int i = 0; i < 3; ++i) {
        const int a = palette[0][i], b = palette[1][i];
        // Colours at one and two thirds in four-colour mode, else the midpoint and then black.
        palette[2][i] = (unsigned char)(four ? (2 * a + b) / 3 : (a + b) / 2);
        palette[3][i] = (unsigned char)(four ? (a + 2 * b) / 3 : 0);
    }
    palette[2][3] = 255;
    palette[3][3] = four ? 255 : 0;
    const uint32_t indices = LittleEndian32(block + 4);
    // Two index bits per texel, texel 0 in the lowest bits, texels in rows of four.
    for (int t = 0; t < 16; ++t)
        std::memcpy(texels[t], palette[(indices >> (2 * t)) & 3], 4);
}

// DXT3: 4-bit alpha per texel.
void ExplicitAlpha(const unsigned char* block, unsigned char texels[16][4])
{
    for (int t = 0; t < 16; ++t) {
        // Eight bytes of 4-bit alpha, low nibble first; times 17 widens 15 to 255.
        const unsigned v = (block[t / 2] >> (4 * (t % 2))) & 15;
        texels[t][3] = (unsigned char)(v * 17);
    }
}

// DXT5: two alpha values, and 3-bit indices into eight (or six plus 0 and 255)
// values between them.
void InterpolatedAlpha(const unsigned char* block, unsigned char texels[16][4])
{
    const int a0 = block[0], a1 = block[1];
    int values[8] = {a0, a1};
    if (a0 > a1) {
        // Example: a0 255, a1 0 gives values[2] = 6 * 255 / 7 = 218.
        for (int i = 1; i < 7; ++i)
            values[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (int i = 1; i < 5; ++i)
            values[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        values[6] = 0;
        values[7] = 255;
    }
    // Sixteen 3-bit indices fill the six bytes after a0 and a1 and are gathered into one 48-bit
    // word.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int t = 0; t < 16; ++t)
        texels[t][3] = (unsigned char)values[(bits >> (3 * t)) & 7];
}

// Blocks are stored in rows left to right; DXT3 and DXT5 blocks hold 8 alpha bytes before the
// colour block.
void DecodeBlocks(const unsigned char* in, const sDdsFormat& f, uint32_t width, uint32_t height, unsigned char* rgba)
{
    const bool dxt1 = f.fourCc == FourCc("DXT1"), dxt5 = f.fourCc == FourCc("DXT5");
    unsigned char texels[16][4];
    for (uint32_t by = 0; by < height; by += 4) {
        for (uint32_t bx = 0; bx < width; bx += 4, in += f.blockBytes) {
            const unsigned char* colour = dxt1 ? in : in + 8;
            ColourBlock(colour, dxt1, texels);
            if (dxt5)
                InterpolatedAlpha(in, texels);
            else if (!dxt1)
                ExplicitAlpha(in, texels);
            // Blocks over the image's right or bottom edge are cut.
            for (uint32_t y = by; y < by + 4 && y < height; ++y)
                for (uint32_t x = bx; x < bx + 4 && x < width; ++x)
                    std::memcpy(rgba + (size_t(y) * width + x) * 4, texels[(y - by) * 4 + (x - bx)], 4);
        }
    }
}

void DecodePixels(const unsigned char* in, const sDdsFormat& f, size_t pixels, unsigned char* rgba)
{
    // Each pixel's bytes are read little-endian into one value, then split by the masks.
    for (size_t i = 0; i < pixels; ++i, in += f.pixelBytes, rgba += 4) {
        uint32_t v = 0;
        for (unsigned k = 0; k < f.pixelBytes; ++k)
            v |= uint32_t(in[k]) << (8 * k);
        rgba[0] = f.red.Extract(v);
        rgba[1] = f.green.Extract(v);
        rgba[2] = f.blue.Extract(v);
        rgba[3] = f.alpha.Extract(v, 255);
    }
}

} // namespace

bool IsDds(const unsigned char* data, size_t size)
{
    return size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

// The header stores height (offset 12) before width (offset 16).
bool ReadDdsSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error)
{
    sDdsFormat f;
    if (!Format(data, size, &f, error))
        return false;
    *height = LittleEndian32(data + 12);
    *width = LittleEndian32(data + 16);
    return true;
}

unsigned char* DecodeDds(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error)
{
    sDdsFormat f;
    if (!Format(data, size, &f, error))
        return nullptr;
    // Format has made size at least 128, so the subtraction cannot wrap; mip levels after the top
    // one are never read.
    if (size - kDataFirst < TopLevelBytes(f, width, height)) {
        Refuse(error, "file holds fewer pixels than it declares");
        return nullptr;
    }
    unsigned char* rgba = AllocatePixels(budget, width, height, "DDS", error);
    if (!rgba)
        return nullptr;
    if (f.blockBytes)
        DecodeBlocks(data + kDataFirst, f, width, height, rgba);
    else
        DecodePixels(data + kDataFirst, f, size_t(width) * height, rgba);
    return rgba;
}

} // namespace D3DX
