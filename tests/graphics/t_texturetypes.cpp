// Texture files of the types beside PNG and TGA: BMP, DDS, PGM/PPM, PFM,
// Radiance HDR and JPEG, each as a table of small files decoded texel by
// texel, and their refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3dx9/d3dx_image.h"
#include "platform/d3dx9/d3dx_jpeg.h"
#include "t_imagefiles.h"

using D3DX::cImage;
using IMAGEFILES::Le16;
using IMAGEFILES::Le32;

namespace {

using Bytes = std::vector<uint8_t>;

std::string Str(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

// A file case: texels (0, 0), (1, 0), (0, 1), (1, 1) of a 2 x 2 image; no
// texels: refused, with `refusal` in the reason.
struct sCase {
    const char* what;
    std::string file;
    Bytes rgba;
    const char* refusal = "";
};

void Check(const sCase& c)
{
    SCOPED_TRACE(c.what);
    cImage image;
    const bool decoded = image.Decode(c.file);
    ASSERT_EQ(decoded, !c.rgba.empty()) << image.Error();
    if (!decoded) {
        EXPECT_NE(image.Error().find(c.refusal), std::string::npos) << image.Error();
        EXPECT_EQ(image.Rgba(), nullptr);
        return;
    }
    ASSERT_EQ(image.Width(), 2u);
    ASSERT_EQ(image.Height(), 2u);
    EXPECT_EQ(Bytes(image.Rgba(), image.Rgba() + 16), c.rgba);
}

// A BMP file: the file header, a bitmap header of `headerBytes` (12, 40, 108
// or 124) for a 2 x `height` image, `afterHeader` (masks, palette) and the
// pixels.
std::string Bmp(uint32_t headerBytes, int32_t height, uint16_t bits, uint32_t compression, const Bytes& masks,
                uint32_t coloursUsed, const Bytes& afterHeader, const Bytes& pixels)
{
    std::string h;
    if (headerBytes == 12) {
        h = Le32(12) + Le16(2) + Le16(uint16_t(height)) + Le16(1) + Le16(bits);
    } else {
        h = Le32(headerBytes) + Le32(2) + Le32(uint32_t(height)) + Le16(1) + Le16(bits) + Le32(compression) +
            Le32(uint32_t(pixels.size())) + Le32(2835) + Le32(2835) + Le32(coloursUsed) + Le32(0);
        h += Str(masks);
        h.resize(headerBytes, '\0');
    }
    const uint32_t first = uint32_t(14 + h.size() + afterHeader.size());
    return "BM" + Le32(uint32_t(first + pixels.size())) + Le32(0) + Le32(first) + h + Str(afterHeader) +
           Str(pixels);
}

// Palette entries B, G, R, 0: red, blue, green, white.
const Bytes kPalette = {0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0};
const Bytes kRed = {255, 0, 0, 255}, kBlue = {0, 0, 255, 255}, kGreen = {0, 255, 0, 255}, kWhite = {255, 255, 255, 255};

Bytes Texels(std::initializer_list<Bytes> texels)
{
    Bytes out;
    for (const Bytes& t : texels)
        out.insert(out.end(), t.begin(), t.end());
    return out;
}

} // namespace

TEST(TextureType, Bmp)
{
    const Bytes none;
    const Bytes rle8 = {2, 1, 0, 0, 1, 2, 1, 3, 0, 1};   // bottom: blue blue; top: green white
    const sCase cases[] = {
        {"1 bit, bottom first", Bmp(40, 2, 1, 0, none, 2, kPalette, {0x80, 0, 0, 0, 0x40, 0, 0, 0}),
         Texels({kRed, kBlue, kBlue, kRed})},
        {"4 bits, top first", Bmp(40, -2, 4, 0, none, 4, kPalette, {0x23, 0, 0, 0, 0x10, 0, 0, 0}),
         Texels({kGreen, kWhite, kBlue, kRed})},
        {"8 bits", Bmp(40, 2, 8, 0, none, 4, kPalette, {3, 2, 0, 0, 0, 1, 0, 0}),
         Texels({kRed, kBlue, kWhite, kGreen})},
        {"8 bits, an index past the palette", Bmp(40, 2, 8, 0, none, 2, Bytes(kPalette.begin(), kPalette.begin() + 8),
                                                  {3, 1, 0, 0, 0, 1, 0, 0}),
         Texels({kRed, kBlue, {0, 0, 0, 255}, kBlue})},
        {"oldest header, 3-byte palette", Bmp(12, 2, 8, 0, none, 0, {0, 0, 255, 255, 0, 0}, {1, 0, 0, 0, 0, 1, 0, 0}),
         Texels({kRed, kBlue, kBlue, kRed})},
        {"16 bits, 5-5-5", Bmp(40, 2, 16, 0, none, 0, none, {0x1F, 0, 0xFF, 0x7F, 0, 0x7C, 0xE0, 0x03}),
         Texels({kRed, kGreen, kBlue, kWhite})},
        {"16 bits, 5-6-5 bit fields after the header",
         Bmp(40, -2, 16, 3, none, 0, {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0},
             {0, 0xF8, 0xE0, 0x07, 0x1F, 0, 0xFF, 0xFF}),
         Texels({kRed, kGreen, kBlue, kWhite})},
        {"24 bits, rows padded", Bmp(40, 2, 24, 0, none, 0, none, {9, 8, 7, 12, 11, 10, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0}),
         Bytes{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}},
        {"32 bits, the fourth byte unused", Bmp(40, -2, 32, 0, none, 0, none,
                                                {3, 2, 1, 9, 6, 5, 4, 9, 9, 8, 7, 9, 12, 11, 10, 9}),
         Bytes{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}},
        {"32 bits, masks with alpha in a version 5 header",
         Bmp(124, -2, 32, 3, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF}, 0, none,
             {3, 2, 1, 0, 6, 5, 4, 64, 9, 8, 7, 128, 12, 11, 10, 255}),
         Bytes{1, 2, 3, 0, 4, 5, 6, 64, 7, 8, 9, 128, 10, 11, 12, 255}},
        {"32 bits, four masks after the header, R G B A order",
         Bmp(40, -2, 32, 6, none, 0, {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF},
             {1, 2, 3, 0, 4, 5, 6, 64, 7, 8, 9, 128, 10, 11, 12, 255}),
         Bytes{1, 2, 3, 0, 4, 5, 6, 64, 7, 8, 9, 128, 10, 11, 12, 255}},
        {"RLE8 runs", Bmp(40, 2, 8, 1, none, 4, kPalette, rle8), Texels({kGreen, kWhite, kBlue, kBlue})},
        // Move to the top row's second texel; the rest keep entry 0.
        {"RLE8 move and early end", Bmp(40, 2, 8, 1, none, 4, kPalette, {0, 2, 1, 1, 1, 3, 0, 1}),
         Texels({kRed, kWhite, kRed, kRed})},
        // Three literal indices in a row of two: the third is cut.
        {"RLE8 literal past the row end", Bmp(40, 2, 8, 1, none, 4, kPalette, {0, 3, 1, 2, 3, 0, 0, 0, 2, 0, 0, 1}),
         Texels({kRed, kRed, kBlue, kGreen})},
        {"RLE4 runs and literals", Bmp(40, 2, 4, 2, none, 4, kPalette, {2, 0x12, 0, 0, 0, 3, 0x32, 0x10, 0, 1}),
         Texels({kWhite, kGreen, kBlue, kGreen})},
        {"rows missing", Bmp(40, 2, 8, 0, none, 4, kPalette, {0, 1, 0, 0}), {}, "fewer rows"},
        {"RLE rows top first", Bmp(40, -2, 8, 1, none, 4, kPalette, rle8), {}, "top first"},
        {"RLE data ending before the image", Bmp(40, 2, 8, 1, none, 4, kPalette, {2, 1, 0, 0}), {}, "ends before"},
        {"JPEG inside", Bmp(40, 2, 24, 4, none, 0, none, Bytes(16)), {}, "compression not read"},
        {"2 bits", Bmp(40, 2, 2, 0, none, 4, kPalette, Bytes(8)), {}, "bits per pixel"},
        {"header cut short", Bmp(40, 2, 24, 0, none, 0, none, Bytes(16)).substr(0, 30), {}, "cut short"},
    };
    for (const sCase& c : cases)
        Check(c);
}

namespace {

// A DDS file of a 2 x 2 texture.
std::string Dds(uint32_t flags, const char* fourCc, uint32_t bits, std::vector<uint32_t> masks, const Bytes& data,
                uint32_t mips = 0, uint32_t caps2 = 0)
{
    masks.resize(4, 0);
    std::string h = "DDS " + Le32(124) + Le32(0x1007 | (mips ? 0x20000 : 0)) + Le32(2) + Le32(2) + Le32(0) +
                    Le32(0) + Le32(mips);
    h.resize(76, '\0');
    h += Le32(32) + Le32(flags) + (fourCc ? std::string(fourCc, 4) : Le32(0)) + Le32(bits);
    for (uint32_t m : masks)
        h += Le32(m);
    h += Le32(0x1000) + Le32(caps2) + Le32(0) + Le32(0) + Le32(0);
    return h + Str(data);
}

constexpr uint32_t kRgb = 0x40, kAlphaPixels = 0x1, kFourCc = 0x4, kLuminance = 0x20000, kAlphaOnly = 0x2;
const std::vector<uint32_t> kArgb = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
const Bytes kBgra = {3, 2, 1, 0, 6, 5, 4, 64, 9, 8, 7, 128, 12, 11, 10, 255};
// DXT colour block: red, blue; texel indices 0, 1 / 2, 3 in the top-left
// corner.
const Bytes kColourBlock = {0x00, 0xF8, 0x1F, 0x00, 0x04, 0x0E, 0, 0};

Bytes Concat(const Bytes& a, const Bytes& b)
{
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

} // namespace

TEST(TextureType, Dds)
{
    const Bytes blueRed = {0x1F, 0x00, 0x00, 0xF8, 0x04, 0x0E, 0, 0};
    const sCase cases[] = {
        {"A8R8G8B8", Dds(kRgb | kAlphaPixels, nullptr, 32, kArgb, kBgra),
         Bytes{1, 2, 3, 0, 4, 5, 6, 64, 7, 8, 9, 128, 10, 11, 12, 255}},
        {"A8R8G8B8 with its mip chain", Dds(kRgb | kAlphaPixels, nullptr, 32, kArgb, Concat(kBgra, {1, 1, 1, 1}), 2),
         Bytes{1, 2, 3, 0, 4, 5, 6, 64, 7, 8, 9, 128, 10, 11, 12, 255}},
        {"X8R8G8B8", Dds(kRgb, nullptr, 32, kArgb, kBgra),
         Bytes{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}},
        {"R8G8B8", Dds(kRgb, nullptr, 24, kArgb, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}),
         Bytes{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}},
        {"R5G6B5", Dds(kRgb, nullptr, 16, {0xF800, 0x07E0, 0x001F}, {0, 0xF8, 0xE0, 0x07, 0x1F, 0, 0xFF, 0xFF}),
         Texels({kRed, kGreen, kBlue, kWhite})},
        {"A1R5G5B5", Dds(kRgb | kAlphaPixels, nullptr, 16, {0x7C00, 0x03E0, 0x001F, 0x8000},
                         {0, 0x7C, 0xE0, 0x83, 0x1F, 0, 0xFF, 0xFF}),
         Bytes{255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 0, 255, 255, 255, 255}},
        {"L8", Dds(kLuminance, nullptr, 8, {0xFF}, {0, 50, 100, 255}),
         Bytes{0, 0, 0, 255, 50, 50, 50, 255, 100, 100, 100, 255, 255, 255, 255, 255}},
        {"A8", Dds(kAlphaOnly, nullptr, 8, {0, 0, 0, 0xFF}, {0, 50, 100, 255}),
         Bytes{0, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 100, 0, 0, 0, 255}},
        {"DXT1, four colours", Dds(kFourCc, "DXT1", 0, {}, kColourBlock),
         Bytes{255, 0, 0, 255, 0, 0, 255, 255, 170, 0, 85, 255, 85, 0, 170, 255}},
        {"DXT1, three colours and transparent", Dds(kFourCc, "DXT1", 0, {}, blueRed),
         Bytes{0, 0, 255, 255, 255, 0, 0, 255, 127, 0, 127, 255, 0, 0, 0, 0}},
        {"DXT3", Dds(kFourCc, "DXT3", 0, {}, Concat({0x8F, 0, 0x30, 0, 0, 0, 0, 0}, kColourBlock)),
         Bytes{255, 0, 0, 255, 0, 0, 255, 136, 170, 0, 85, 0, 85, 0, 170, 51}},
        {"DXT5", Dds(kFourCc, "DXT5", 0, {}, Concat({255, 0, 0x08, 0xA0, 0x03, 0, 0, 0}, kColourBlock)),
         Bytes{255, 0, 0, 255, 0, 0, 255, 0, 170, 0, 85, 218, 85, 0, 170, 36}},
        {"DXT5, six alpha values and 0 and 255", Dds(kFourCc, "DXT5", 0, {}, Concat({0, 100, 0x37, 0xD0, 0x00, 0, 0, 0}, kColourBlock)),
         Bytes{255, 0, 0, 255, 0, 0, 255, 0, 170, 0, 85, 80, 85, 0, 170, 100}},
        {"top level cut short", Dds(kFourCc, "DXT5", 0, {}, kColourBlock), {}, "fewer pixels"},
        {"cube map", Dds(kRgb, nullptr, 32, kArgb, kBgra, 0, 0x200), {}, "cube maps"},
        {"other compression", Dds(kFourCc, "DX10", 0, {}, Bytes(64)), {}, "not read"},
        {"12 bits", Dds(kRgb, nullptr, 12, kArgb, kBgra), {}, "pixel format"},
        {"header cut short", Dds(kRgb, nullptr, 32, kArgb, kBgra).substr(0, 100), {}, "header"},
    };
    for (const sCase& c : cases)
        Check(c);
}

TEST(TextureType, PgmAndPpm)
{
    const sCase cases[] = {
        {"P6", "P6\n2 2\n255\n" + Str({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         Bytes{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}},
        {"P5 with comments", "P5 # grey\n# made by hand\n2\t2\r\n255 " + Str({0, 50, 100, 255}),
         Bytes{0, 0, 0, 255, 50, 50, 50, 255, 100, 100, 100, 255, 255, 255, 255, 255}},
        {"P5 of 4 bits, a sample over the largest", "P5 2 2 15\n" + Str({0, 15, 7, 20}),
         Bytes{0, 0, 0, 255, 255, 255, 255, 255, 119, 119, 119, 255, 255, 255, 255, 255}},
        {"P6 of 16 bits", "P6 2 2 65535\n" + Str({0xFF, 0xFF, 0x80, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00,
                                                    0xFF, 0, 1, 0, 0, 0, 0}),
         Bytes{255, 128, 0, 255, 0, 0, 0, 255, 0, 0, 1, 255, 0, 0, 0, 255}},
        {"P5 of 10 bits", "P5 2 2 1000\n" + Str({0x03, 0xE8, 0x01, 0xF4, 0, 0, 0, 4}),
         Bytes{255, 255, 255, 255, 128, 128, 128, 255, 0, 0, 0, 255, 1, 1, 1, 255}},
        {"a sample missing", "P5 2 2 255\n" + Str({1, 2, 3}), {}, "fewer samples"},
        {"16-bit sample cut in half", "P5 2 2 65535\n" + Str({1, 2, 3, 4, 5, 6, 7}), {}, "fewer samples"},
        {"largest value 0", "P5 2 2 0\n" + Str({1, 2, 3, 4}), {}, "between 1 and 65535"},
        {"largest value over 16 bits", "P5 2 2 65536\n" + Str(Bytes(8)), {}, "between 1 and 65535"},
        {"no largest value", "P5 2 2\n", {}, "damaged header"},
        {"a number of ten digits", "P5 2 0000000002 255\n" + Str(Bytes(4)), {}, "damaged header"},
        {"plain-text samples", "P2 2 2 255\n1 2 3 4\n", {},
         "not an image of a type that is read (PNG, JPEG, BMP, TGA, DDS, PPM/PGM, PFM, HDR)"},
    };
    for (const sCase& c : cases)
        Check(c);
}

TEST(TextureType, Pfm)
{
    using IMAGEFILES::PfmFloats;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Rows bottom first: the top row comes second.
    const std::string bottomTop = PfmFloats({1.0f, 0.5f, 0.0f, 2.0f, -1.0f, 0.25f, 0.0f, 0.75f, 0.125f, nan, inf, -inf},
                                            true);
    const Bytes colour = {0, 191, 32, 255, 0, 255, 0, 255, 255, 128, 0, 255, 255, 0, 64, 255};
    const sCase cases[] = {
        {"PF, little-endian", "PF\n2 2\n-1.0\n" + bottomTop, colour},
        {"PF, big-endian, scale not 1", "PF\n2 2\n4.5\n" +
                                            PfmFloats({1.0f, 0.5f, 0.0f, 2.0f, -1.0f, 0.25f, 0.0f, 0.75f, 0.125f, nan,
                                                       inf, -inf},
                                                      false),
         colour},
        {"Pf, grey, big-endian", "Pf 2 2 1\n" + PfmFloats({0.0f, 0.2f, 1.0f, 0.5f}, false),
         Bytes{255, 255, 255, 255, 128, 128, 128, 255, 0, 0, 0, 255, 51, 51, 51, 255}},
        {"a sample cut short", ("PF\n2 2\n-1.0\n" + bottomTop).substr(0, 12 + 47), {}, "fewer samples"},
        {"grey, a sample missing", "Pf 2 2 -1\n" + PfmFloats({0, 0, 0}, true), {},
         "fewer samples"},
        {"scale 0", "PF 2 2 0\n" + bottomTop, {}, "damaged header"},
        {"no scale", "PF 2 2\n", {}, "damaged header"},
        {"scale not a number", "PF 2 2 one\n" + bottomTop, {}, "damaged header"},
        // No byte order to trust in a scale that is not a finite number.
        {"scale nan", "PF 2 2 nan\n" + bottomTop, {}, "PFM: damaged header"},
        {"scale -nan", "PF 2 2 -nan\n" + bottomTop, {}, "PFM: damaged header"},
        {"scale inf", "PF 2 2 inf\n" + bottomTop, {}, "PFM: damaged header"},
        {"scale -inf", "PF 2 2 -inf\n" + bottomTop, {}, "PFM: damaged header"},
        {"a width of ten digits", "PF 0000000002 2 -1\n" + bottomTop, {}, "damaged header"},
        {"larger than 4096 a side", "Pf 4097 1 -1\n" + PfmFloats(std::vector<float>(4097), true), {},
         "declares 4097 x 1 pixels"},
    };
    for (const sCase& c : cases)
        Check(c);
}

namespace {

const std::string kHdrHeader = "#?RADIANCE\n# made by hand\nFORMAT=32-bit_rle_rgbe\nEXPOSURE=1.0\n\n";

// A run-length row of `width` pixels: 2, 2, the width, then each channel's
// packets.
std::string HdrRow(uint32_t width, const std::vector<Bytes>& channels)
{
    std::string row = {2, 2, char(width >> 8), char(width & 0xFF)};
    for (const Bytes& packets : channels)
        row += Str(packets);
    return row;
}

} // namespace

// RGBE pixels: mantissas times 2 to the power of the exponent less 136 (so
// 129 gives m / 128); an exponent of 0 is black.
TEST(TextureType, RadianceHdr)
{
    const std::string flat = kHdrHeader + "-Y 2 +X 2\n" +
                             Str({128, 64, 0, 129, 32, 200, 16, 129, 255, 255, 255, 0, 1, 2, 4, 137});
    const Bytes flatTexels = {255, 128, 0, 255, 64, 255, 32, 255, 0, 0, 0, 255, 255, 255, 255, 255};
    const std::string pixels = flat.substr(flat.size() - 16);
    // stb_image reads the size line's first 1023 bytes.
    const std::string zeros = std::string(1023 - std::string("-Y 2 +X 2").size(), '0');
    const sCase cases[] = {
        {"flat", flat, flatTexels},
        {"flat, the longest size line read whole", kHdrHeader + "-Y 2 +X " + zeros + "2\n" + pixels, flatTexels},
        {"flat, the older signature", "#?RGBE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 2\n" + pixels, flatTexels},
        {"flat, the last byte missing", flat.substr(0, flat.size() - 1), {}, "HDR: file ends before its image"},
        {"flat, a pixel missing", flat.substr(0, flat.size() - 4), {}, "HDR: file ends before its image"},
        // stb_image reads ahead 128 bytes at a time: the header and 54 bytes of
        // pixels, the last two a pixel's first half, whose rest it reads at
        // once and finds one byte of.
        {"flat, ending a byte after the first read-ahead", kHdrHeader + "-Y 20 +X 2\n" + std::string(55, '\x81'), {},
         "HDR: file ends before its image"},
        {"no pixel format", "#?RADIANCE\n\n-Y 2 +X 2\n" + pixels, {}, "HDR: damaged header"},
        {"XYZE pixels", "#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 2 +X 2\n" + pixels, {}, "HDR: damaged header"},
        {"rows bottom first", kHdrHeader + "+Y 2 +X 2\n" + pixels, {}, "HDR: damaged header"},
        {"rows top first, right to left", kHdrHeader + "-Y 2 -X 2\n" + pixels, {}, "HDR: damaged header"},
        {"columns for rows", kHdrHeader + "+X 2 -Y 2\n" + pixels, {}, "HDR: damaged header"},
        {"no size", kHdrHeader, {}, "HDR: damaged header"},
        // Numbers in the size line that do not fit: not another size.
        {"a width past 32 bits", kHdrHeader + "-Y 2 +X 4294967297\n" + pixels, {}, "HDR: damaged header"},
        {"a height past 32 bits", kHdrHeader + "-Y 4294967298 +X 2\n" + pixels, {}, "HDR: damaged header"},
        {"a width past the largest int", kHdrHeader + "-Y 2 +X 2147483648\n" + pixels, {}, "HDR: damaged header"},
        {"a height below 0", kHdrHeader + "-Y -2 +X 2\n" + pixels, {}, "HDR: damaged header"},
        {"a width of thousands of digits", kHdrHeader + "-Y 2 +X " + std::string(3000, '9') + "\n" + pixels, {},
         "HDR: damaged header"},
        {"a size line longer than is read", kHdrHeader + "-Y 2 +X 0" + zeros + "2\n" + pixels, {},
         "HDR: damaged header"},
        {"larger than 4096 a side", kHdrHeader + "-Y 4097 +X 2\n" + Str(Bytes(4097 * 8)), {},
         "declares 2 x 4097 pixels"},
    };
    for (const sCase& c : cases)
        Check(c);

    // Run-length rows (8 pixels wide and more): red a run, green literal,
    // blue a run of 0, the exponent a run of 129.
    const Bytes green = {8, 0, 16, 32, 48, 64, 80, 96, 112};
    const std::string rows = HdrRow(8, {{136, 128}, green, {136, 0}, {136, 129}}) +
                             HdrRow(8, {{136, 64}, green, {136, 0}, {136, 129}});
    const std::string rle = kHdrHeader + "-Y 2 +X 8\n" + rows;
    cImage image;
    ASSERT_TRUE(image.Decode(rle)) << image.Error();
    ASSERT_EQ(image.Width(), 8u);
    ASSERT_EQ(image.Height(), 2u);
    const uint8_t greens[8] = {0, 32, 64, 96, 128, 159, 191, 223};
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 8; ++x) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            const uint8_t* t = image.Rgba() + (y * 8 + x) * 4;
            EXPECT_EQ(Bytes(t, t + 4), (Bytes{uint8_t(y == 0 ? 255 : 128), greens[x], 0, 255}));
        }

    const std::pair<const char*, std::string> damaged[] = {
        {"HDR: file ends before its image", rle.substr(0, rle.size() - 1)},
        {"HDR: file ends before its image", kHdrHeader + "-Y 3 +X 8\n" + rows},
        {"HDR: file ends before its image", kHdrHeader + "-Y 3 +X 8\n" + rows + std::string{2, 2, 0, 8}},
        {"HDR: file ends before its image", kHdrHeader + "-Y 2 +X 8\n" + rows.substr(0, 20)},
        {"HDR: invalid decoded scanline length",
         kHdrHeader + "-Y 2 +X 8\n" + HdrRow(9, {{137, 1}, {137, 1}, {137, 1}, {137, 1}}) + rows},
        {"HDR: corrupt", kHdrHeader + "-Y 1 +X 8\n" + HdrRow(8, {{137, 1}, {136, 1}, {136, 1}, {136, 1}})},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.first);
        EXPECT_FALSE(image.Decode(d.second));
        EXPECT_NE(image.Error().find(d.first), std::string::npos) << image.Error();
        EXPECT_EQ(image.Rgba(), nullptr);
        EXPECT_LE(image.PeakBytes(), size_t(4096));
    }
}

namespace {

// A 16 x 16 picture of four flat 8 x 8 blocks: red, green / blue, white (or
// four greys), so that JPEG keeps each block's colour.
Bytes Quarters(bool grey)
{
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const uint8_t greys[4] = {0, 80, 160, 255};
    Bytes rgb;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int q = (y / 8) * 2 + x / 8;
            for (int k = 0; k < 3; ++k)
                rgb.push_back(grey ? greys[q] : colours[q][k]);
        }
    return rgb;
}

} // namespace

// JPEG is lossy: each texel within a few steps of the picture.
TEST(TextureType, JpegKinds)
{
    struct sJpegCase {
        const char* what;
        bool grey, progressive;
        bool rgbStored = false;
    };
    const sJpegCase cases[] = {
        {"baseline colour", false, false},
        {"progressive colour", false, true},
        {"baseline grey", true, false},
        {"progressive grey", true, true},
        {"progressive colour stored as R, G, B", false, true, true},
    };
    for (const sJpegCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes rgb = Quarters(c.grey);
        cImage image;
        IMAGEFILES::sJpegSettings settings;
        settings.progressive = c.progressive;
        settings.rgbStored = c.rgbStored;
        ASSERT_TRUE(image.Decode(IMAGEFILES::Jpeg(16, 16, rgb, c.grey, settings))) << image.Error();
        ASSERT_EQ(image.Width(), 16u);
        ASSERT_EQ(image.Height(), 16u);
        int worst = 0;
        for (size_t i = 0; i < 256; ++i) {
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(int(image.Rgba()[i * 4 + k]) - int(rgb[i * 3 + k])));
            EXPECT_EQ(image.Rgba()[i * 4 + 3], 255);
        }
        EXPECT_LE(worst, 4);
    }
}

TEST(TextureType, JpegRefusals)
{
    // Scans of the colour components alone (a block for every sixteen of
    // luminance, whose one scan is cut out), the last again and again: more
    // scans than the limit before they go over the image's blocks more often
    // than allowed.
    IMAGEFILES::sJpegSettings fewBlocks;
    fewBlocks.lumaH = fewBlocks.lumaV = 4;
    fewBlocks.script = {{1, {0}, 0, 0, 0, 0}, {1, {1}, 0, 0, 0, 0}, {1, {2}, 0, 0, 0, 0},
                        {1, {2}, 1, 63, 0, 0}, {1, {1}, 1, 63, 0, 0}};
    const std::string withLuma = IMAGEFILES::Jpeg(32, 32, Bytes(32 * 32 * 3, 90), false, fewBlocks);
    const size_t lumaScan = withLuma.find("\xFF\xDA");
    const std::string progressive =
        withLuma.substr(0, lumaScan) +
        withLuma.substr(std::min(withLuma.find("\xFF\xC4", lumaScan), withLuma.find("\xFF\xDA", lumaScan + 2)));
    const size_t lastScan = progressive.rfind("\xFF\xDA");
    std::string manyScans = progressive.substr(0, progressive.size() - 2);
    const std::string scan = progressive.substr(lastScan, progressive.size() - 2 - lastScan);
    for (int i = 0; i < D3DX::kMaxJpegScans; ++i)
        manyScans += scan;
    manyScans += "\xFF\xD9";
    // The first scan (DC of all three components, 49,152 blocks) of a large
    // picture again and again: fewer scans than the limit, but more passes
    // over the image than the block limit allows.
    const std::string large = IMAGEFILES::Jpeg(1024, 1024, Bytes(1024 * 1024 * 3, 90), false, true);
    const size_t first = large.find("\xFF\xDA");
    const size_t next = std::min(large.find("\xFF\xC4", first + 2), large.find("\xFF\xDA", first + 2));
    std::string manyPasses = large.substr(0, next);
    for (uint64_t i = 0; i <= D3DX::kMaxJpegPassesPerBlock; ++i)
        manyPasses += large.substr(first, next - first);
    manyPasses += large.substr(next);
    // The pass limit at its edge. A 32 x 32 picture with luminance sampled
    // 4 x 4 has 16 luminance blocks and one of each colour, 18 in all, so its
    // scans may visit 108 blocks: each component's DC (the colours' in one
    // scan) and five bands of AC, one scan each, six passes over every block.
    // One band more of Cb makes 109, the least a file can go over.
    auto edge = [](int cbBands) {
        IMAGEFILES::sJpegSettings settings;
        settings.lumaH = settings.lumaV = 4;
        settings.script = {{1, {0}, 0, 0, 0, 0}, {2, {1, 2}, 0, 0, 0, 0}};
        for (int component = 0; component < 3; ++component) {
            const int bands = component == 1 ? cbBands : 5;
            for (int band = 1; band <= bands; ++band)
                settings.script.push_back({1, {component}, band, band == bands ? 63 : band, 0, 0});
        }
        return IMAGEFILES::Jpeg(32, 32, Bytes(32 * 32 * 3, 90), false, settings);
    };
    {
        cImage image;
        ASSERT_TRUE(image.Decode(edge(5))) << image.Error();
        EXPECT_NEAR(image.Rgba()[(32 * 32 - 1) * 4], 90, 2);
    }
    // Arithmetic coding, whole and as the start of a larger file with its
    // scan data cut short.
    const std::string arithmetic = IMAGEFILES::Jpeg(16, 16, Quarters(false), false, false, true);
    const std::string arithmeticLarge = IMAGEFILES::Jpeg(512, 512, Bytes(512 * 512 * 3, 90), false, false, true);
    const std::string arithmeticCut = arithmeticLarge.substr(0, arithmeticLarge.find("\xFF\xDA") + 64);
    const sCase cases[] = {
        {"arithmetic coding", arithmetic, {}, "JPEG: arithmetic coding is not read"},
        {"arithmetic coding, progressive", IMAGEFILES::Jpeg(16, 16, Quarters(true), true, true, true), {},
         "JPEG: arithmetic coding is not read"},
        {"arithmetic coding, cut inside the scan", arithmeticCut, {}, "JPEG: arithmetic coding is not read"},
        {"more scans than any encoder writes", manyScans, {}, "JPEG: too many scans"},
        {"scans going over the image too often", manyPasses, {}, "JPEG: scans going over the image too often"},
        {"scans going over one block too many", edge(6), {}, "JPEG: scans going over the image too often"},
        {"no frame header", std::string("\xFF\xD8\xFF\xD9", 4), {}, "JPEG: no frame header"},
        {"a scan before the frame", std::string("\xFF\xD8\xFF\xDA\x00\x02\xFF\xD9", 8), {}, "JPEG: no frame header"},
    };
    for (const sCase& c : cases)
        Check(c);
}

// The largest progressive images in the encoder's usual scripts: colour
// without subsampling, its coefficients kept until the last scan beside the
// pixels within the decode budget, stored as YCbCr (ten scans, 4.67 passes
// over each block on average) and as R, G, B (fourteen scans, six passes),
// and grey (six scans, six passes). None is refused for its scans.
TEST(TextureType, LargestProgressiveJpegsLoad)
{
    struct sLargest {
        const char* what;
        bool grey, rgbStored;
    };
    const sLargest cases[] = {{"YCbCr", false, false}, {"RGB", false, true}, {"grey", true, false}};
    const uint32_t side = cImage::kMaxSide;
    for (const sLargest& c : cases) {
        SCOPED_TRACE(c.what);
        IMAGEFILES::sJpegSettings settings;
        settings.quality = 90;
        settings.progressive = true;
        settings.rgbStored = c.rgbStored;
        const std::string file = IMAGEFILES::Jpeg(side, side, Bytes(size_t(side) * side * 3, 90), c.grey, settings);
        cImage image;
        ASSERT_TRUE(image.Decode(file)) << image.Error();
        EXPECT_EQ(image.Width(), side);
        EXPECT_NEAR(image.Rgba()[(size_t(side) * side - 1) * 4], 90, 2);
        EXPECT_NEAR(image.Rgba()[(size_t(side) * side - 1) * 4 + 2], 90, 2);
        const size_t components = c.grey ? 1 : 3;
        EXPECT_GT(image.PeakBytes(), cImage::kMaxPixelBytes + components * (side / 8) * (side / 8) * 128);
        EXPECT_LE(image.PeakBytes(), cImage::kMaxDecodeBytes);
    }
}
