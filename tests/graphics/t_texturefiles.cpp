// Texture files: the PNG and TGA readers, PNG files built to cost a careless
// decoder much time, the size and memory limits, and the damaged files found
// so far, through the loader the game uses.
#include <gtest/gtest.h>
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/d3dx9/d3dx_image.h"
#include "platform/d3dx9/d3dx9.h"
#include "t_gfxapp.h"
#include "t_imagefiles.h"

using D3DX::cImage;
using GFXTEST::cGfxApp;
using IMAGEFILES::Png;

namespace {

std::string Tga(const std::vector<uint8_t>& header, const std::vector<uint8_t>& body)
{
    return std::string(header.begin(), header.end()) + std::string(body.begin(), body.end());
}

// The 18 header bytes of a 2 x 2 TGA, with a colour map of `mapLength`
// entries of `mapBits` from index `mapStart` when `mapLength` is not 0.
std::vector<uint8_t> TgaHeader(uint8_t type, uint8_t bits, uint8_t descriptor, uint8_t idLength = 0,
                               uint8_t mapLength = 0, uint8_t mapBits = 0, uint8_t mapStart = 0)
{
    return {idLength, uint8_t(mapLength ? 1 : 0), type, mapStart, 0, mapLength, 0, mapBits, 0, 0, 0, 0, 2, 0, 2, 0,
            bits, descriptor};
}

std::vector<uint8_t> Rgba(const cImage& image)
{
    return std::vector<uint8_t>(image.Rgba(), image.Rgba() + size_t(image.Width()) * image.Height() * 4);
}

// data\texture\<name> through the game's loader, into `format` in `pool`.
HRESULT LoadTexture(cGfxApp& app, const std::string& name, UINT mipLevels, D3DFORMAT format, D3DPOOL pool,
                    IDirect3DTexture9** texture)
{
    return D3DXCreateTextureFromFileExA(app.device(), ("data\\texture\\" + name).c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                        mipLevels, 0, format, pool, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                        texture);
}

} // namespace

// Every PNG kind comes out as 8-bit R, G, B, A, rows top first.
TEST(TextureFile, PngKindsDecodeToRgba)
{
    const std::vector<IMAGEFILES::sPngColour> palette = {{255, 0, 0}, {0, 0, 255}};
    struct sCase {
        const char* what;
        std::string file;
        std::vector<uint8_t> rgba;   // texels (0, 0), (1, 0), (0, 1), (1, 1)
    };
    const sCase cases[] = {
        {"rgba", Png(2, 2, PNG_COLOR_TYPE_RGBA, 8, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"rgb", Png(2, 2, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}},
        {"grey", Png(2, 2, PNG_COLOR_TYPE_GRAY, 8, false, {0, 50, 100, 255}),
         {0, 0, 0, 255, 50, 50, 50, 255, 100, 100, 100, 255, 255, 255, 255, 255}},
        {"grey and alpha", Png(2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {10, 0, 20, 64, 30, 128, 40, 255}),
         {10, 10, 10, 0, 20, 20, 20, 64, 30, 30, 30, 128, 40, 40, 40, 255}},
        {"palette with a transparent entry",
         Png(2, 2, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1, 1, 0}, palette, {0}),
         {255, 0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 0}},
        {"16 bits", Png(2, 2, PNG_COLOR_TYPE_RGB, 16, false,
                             {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0, 0, 0, 0, 0, 0,
                              0xFF, 0xFF, 0x80, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0}),
         {0x12, 0x56, 0x9A, 255, 0, 0, 0, 255, 0xFF, 0x80, 0x01, 255, 0, 0, 0, 255}},
        {"interlaced", Png(2, 2, PNG_COLOR_TYPE_RGBA, 8, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cImage image;
        ASSERT_TRUE(image.Decode(c.file)) << image.Error();
        EXPECT_EQ(image.Width(), 2u);
        EXPECT_EQ(image.Height(), 2u);
        EXPECT_EQ(Rgba(image), c.rgba);
    }
}

TEST(TextureFile, TgaLayoutsAndRefusals)
{
    const std::vector<uint8_t> bgr = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::vector<uint8_t> bgra = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Red, green (with its alpha bit), blue, white (with its alpha bit).
    const std::vector<uint8_t> rgb16 = {0x00, 0x7C, 0xE0, 0x83, 0x1F, 0x00, 0xFF, 0xFF};
    // A colour map of red and blue (B, G, R).
    const std::vector<uint8_t> map = {0, 0, 255, 255, 0, 0};
    auto mapped = [&](uint8_t type, uint8_t mapStart, const std::vector<uint8_t>& indices) {
        return Tga(TgaHeader(type, 8, 0x20, 0, 2, 24, mapStart), map) + std::string(indices.begin(), indices.end());
    };
    struct sCase {
        const char* what;
        std::string file;
        std::vector<uint8_t> rgba;   // texels (0, 0), (1, 0), (0, 1), (1, 1); empty: refused
    };
    const sCase cases[] = {
        {"32 bits, top first", Tga(TgaHeader(2, 32, 0x28), bgra),
         {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}},
        {"24 bits, bottom first", Tga(TgaHeader(2, 24, 0), bgr),
         {9, 8, 7, 255, 12, 11, 10, 255, 3, 2, 1, 255, 6, 5, 4, 255}},
        {"right to left, top first", Tga(TgaHeader(2, 32, 0x38), bgra),
         {7, 6, 5, 8, 3, 2, 1, 4, 15, 14, 13, 16, 11, 10, 9, 12}},
        {"right to left, bottom first", Tga(TgaHeader(2, 32, 0x18), bgra),
         {15, 14, 13, 16, 11, 10, 9, 12, 7, 6, 5, 8, 3, 2, 1, 4}},
        {"with an identifier", Tga(TgaHeader(2, 24, 0x20, 3), std::vector<uint8_t>{'a', 'b', 'c'}) +
                                   std::string(bgr.begin(), bgr.end()),
         {3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 255}},
        {"16 bits with an alpha bit", Tga(TgaHeader(2, 16, 0x21), rgb16),
         {255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 0, 255, 255, 255, 255}},
        {"16 bits without alpha", Tga(TgaHeader(2, 16, 0x20), rgb16),
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}},
        {"grey", Tga(TgaHeader(3, 8, 0x20), {0, 50, 100, 255}),
         {0, 0, 0, 255, 50, 50, 50, 255, 100, 100, 100, 255, 255, 255, 255, 255}},
        {"grey and alpha", Tga(TgaHeader(3, 16, 0x28), {10, 0, 20, 64, 30, 128, 40, 255}),
         {10, 10, 10, 0, 20, 20, 20, 64, 30, 30, 30, 128, 40, 40, 40, 255}},
        {"colour-mapped", mapped(1, 0, {0, 1, 1, 0}), {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255}},
        {"colour map from index 4, an index outside it", mapped(1, 4, {4, 5, 3, 6}),
         {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255}},
        {"true colour with a colour map", Tga(TgaHeader(2, 24, 0x20, 0, 2, 24), map) + Tga({}, bgr),
         {3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 255}},
        // A run of three crossing into the second row, then one raw pixel.
        {"run-length true colour", Tga(TgaHeader(10, 24, 0x20), {0x82, 1, 2, 3, 0x00, 4, 5, 6}),
         {3, 2, 1, 255, 3, 2, 1, 255, 3, 2, 1, 255, 6, 5, 4, 255}},
        {"run-length grey, a run past the end cut", Tga(TgaHeader(11, 8, 0x20), {0xFF, 9}),
         {9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255}},
        {"run-length colour-mapped, bottom first", mapped(9, 0, {0x01, 0, 1, 0x81, 1}).replace(17, 1, 1, '\0'),
         {0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255}},
        {"one byte short", Tga(TgaHeader(2, 24, 0x20), std::vector<uint8_t>(bgr.begin(), bgr.end() - 1)), {}},
        {"run-length data ending early", Tga(TgaHeader(10, 24, 0x20), {0x81, 1, 2, 3, 0x00, 4, 5}), {}},
        {"identifier past the end", Tga(TgaHeader(2, 24, 0x20, 200), bgr), {}},
        {"colour map past the end", Tga(TgaHeader(1, 8, 0x20, 0, 200, 24), {0, 1, 1, 0}), {}},
        {"colour-mapped without a map", Tga(TgaHeader(1, 8, 0x20), {0, 1, 1, 0}), {}},
        {"grey of 24 bits", Tga(TgaHeader(3, 24, 0x20), bgr), {}},
        {"header cut short", Tga(TgaHeader(2, 32, 0x28), {}).substr(0, 17), {}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cImage image;
        const bool decoded = image.Decode(c.file);
        ASSERT_EQ(decoded, !c.rgba.empty()) << image.Error();
        if (decoded) {
            EXPECT_EQ(Rgba(image), c.rgba);
        } else {
            EXPECT_NE(image.Error(), "");
            EXPECT_EQ(image.Rgba(), nullptr);
        }
    }
}

// Interlaced images of every shape come out as their rows, whatever passes
// they have.
TEST(TextureFile, PngInterlacedShapes)
{
    const uint32_t sizes[][2] = {{1, 1}, {2, 1}, {1, 2}, {3, 5}, {9, 9}, {17, 3}};
    for (const auto& size : sizes) {
        const uint32_t w = size[0], h = size[1];
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        std::vector<uint8_t> grey(size_t(w) * h), rgba;
        for (size_t i = 0; i < grey.size(); ++i) {
            grey[i] = uint8_t(i * 7 + 3);
            rgba.insert(rgba.end(), {grey[i], grey[i], grey[i], 255});
        }
        cImage image;
        ASSERT_TRUE(image.Decode(Png(w, h, PNG_COLOR_TYPE_GRAY, 8, true, grey))) << image.Error();
        EXPECT_EQ(Rgba(image), rgba);
    }
}

// Chunks the image does not need are skipped without being inflated, and
// nothing after the last row is inflated: the decode holds no more than the
// pixels and libpng's own small buffers, though the text and the data past
// the image would inflate to hundreds of megabytes.
TEST(TextureFile, PngWorkStopsAtWhatTheImageNeeds)
{
    using namespace IMAGEFILES;
    std::string ancillary;
    for (int i = 0; i < 16; ++i)
        ancillary += ZtxtChunk(8u << 20) + ItxtChunk(8u << 20);
    // A colour profile, a suggested palette (8 bits: R, G, B, A, frequency)
    // and a chunk of nobody's.
    ancillary += PngChunk("iCCP", std::string("Profile\0\0", 9) + ZlibZeros(8u << 20));
    ancillary += PngChunk("sPLT", std::string("Colours\0", 8) + std::string{8, 1, 2, 3, 4, 0, 1});
    ancillary += PngChunk("teSt", std::string(1000, 'x'));
    std::string textAfter = PngWithChunksBefore("");
    textAfter.insert(textAfter.size() - 12, ZtxtChunk(8u << 20));   // before the end chunk
    const std::vector<uint8_t> twoByTwo = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    struct sCase {
        const char* what;
        std::string file;
        std::vector<uint8_t> rgba;
    };
    const sCase cases[] = {
        {"text, profile, palette and unknown chunks", PngWithChunksBefore(ancillary), twoByTwo},
        {"text after the image", textAfter, twoByTwo},
        {"data past the last row", PngWithExtraData(uint64_t(1) << 30), {0, 0, 0, 255}},
        {"both", PngWithExtraData(uint64_t(1) << 30, ancillary), {0, 0, 0, 255}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cImage image;
        ASSERT_TRUE(image.Decode(c.file)) << image.Error();
        EXPECT_EQ(Rgba(image), c.rgba);
        EXPECT_LT(image.PeakBytes(), size_t(256) << 10);
    }
}

// The chunks before the image data that libpng steps over unread do not
// even reach it; those the image needs still do among them (palette and
// transparency), and a chunk whose type is not four letters is refused. A
// transparency chunk libpng sets aside (out of place, damaged) leaves room
// for a later one; once it holds one, a second is ignored, as the format
// allows one.
TEST(TextureFile, PngChunksTheImageNeedsReachLibpngAmongThoseSteppedOver)
{
    using namespace IMAGEFILES;
    // Index 0 red, index 1 blue; each file makes index 0 transparent.
    const std::string opaque = Png(2, 2, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1, 1, 0}, {{255, 0, 0}, {0, 0, 255}});
    const std::string clear = PngChunk("tRNS", std::string(1, 0));
    std::string damaged = clear;
    damaged.back() ^= 1;   // in the CRC
    const auto before = [](std::string file, const char* type, const std::string& chunks) {
        return file.insert(file.find(type) - 4, chunks);
    };
    const std::string others =
        PngChunk("gAMA", Le32(45455)) + PngChunk("teSt", "") + PngChunk("tEXt", std::string("a\0b", 3));
    const std::string opaqueAgain = PngChunk("tRNS", std::string(1, char(255)));
    std::string amongOthers = before(opaque, "IDAT", others + clear + others + opaqueAgain);
    for (const char* type : {"IDAT", "PLTE"})
        amongOthers = before(amongOthers, type, others);
    struct sCase {
        const char* what;
        std::string file;
    };
    const sCase cases[] = {
        {"PLTE, tRNS", before(opaque, "IDAT", clear)},
        {"among others, then an opaque tRNS", amongOthers},
        {"tRNS, PLTE, tRNS", before(before(opaque, "PLTE", clear), "IDAT", clear)},
        {"PLTE, tRNS with a bad CRC, tRNS", before(opaque, "IDAT", damaged + clear)},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cImage image;
        ASSERT_TRUE(image.Decode(c.file)) << image.Error();
        EXPECT_EQ(Rgba(image), (std::vector<uint8_t>{255, 0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 0}));
    }

    cImage image;
    const std::string digit = PngWithChunksBefore(PngChunk("te5t", ""));
    EXPECT_FALSE(image.Decode(digit));
    EXPECT_NE(image.Error().find("PNG: "), std::string::npos) << image.Error();
}

TEST(TextureFile, PngRefusals)
{
    using namespace IMAGEFILES;
    std::vector<uint8_t> noise(64 * 64);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t((i * 2654435761u) >> 24);
    const std::string whole = Png(64, 64, PNG_COLOR_TYPE_GRAY, 8, false, noise);
    std::string badCrc = PngWithChunksBefore("");
    badCrc[badCrc.size() - 20] ^= 1;   // inside the image data
    // A chunk before the image data whose length runs past the end of the
    // file: the rest of the file lies inside it.
    const auto overlong = [](uint32_t length, const char* type) {
        const std::string bigEndian = {char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
        return PngWithChunksBefore(bigEndian + type);
    };
    struct sCase {
        const char* what;
        std::string file;
        const char* refusal;
    };
    const sCase cases[] = {
        {"cut inside the image data", whole.substr(0, whole.size() - 40), "PNG: file ends before the image does"},
        {"unknown critical chunk", PngWithChunksBefore(PngChunk("CRIT", "x")), "PNG: "},
        {"damaged image data", badCrc, "PNG: "},
        {"only the signature", whole.substr(0, 8), "PNG file without an image header"},
        {"chunk of length 2^32 - 1", overlong(0xFFFFFFFF, "teSt"), "PNG: chunk length over 2^31 - 1 bytes"},
        {"chunk of length 2^31 - 1", overlong(0x7FFFFFFF, "teSt"), "PNG: file ends before the image does"},
        {"tRNS of length 2^31 - 1", overlong(0x7FFFFFFF, "tRNS"), "PNG: file ends before the image does"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cImage image;
        EXPECT_FALSE(image.Decode(c.file));
        EXPECT_NE(image.Error().find(c.refusal), std::string::npos) << image.Error();
    }
}

// Image data has to inflate to about as much as it stores: a run of empty
// deflate blocks (each with code tables to build, the costliest bytes to
// inflate) or of empty chunks is refused within a bounded number of bytes,
// while stored data, which stores a little more than it inflates to, and a
// few empty blocks load.
TEST(TextureFile, PngImageDataMustInflateToWhatItStores)
{
    using namespace IMAGEFILES;
    // 8 MiB of empty blocks before one row; the CRC of the third 1 MiB IDAT
    // chunk is damaged, so a decoder that got that far would report it.
    std::string empty = PngAfterEmptyBlocks(1, 8u << 20);
    const size_t thirdChunk = empty.find("IDAT") + 2 * ((1u << 20) + 12);
    ASSERT_EQ(empty.compare(thirdChunk, 4, "IDAT"), 0);
    empty[thirdChunk + 4 + (1u << 20)] ^= 1;
    // 100,000 image data chunks holding nothing before the real one.
    std::string emptyChunks;
    for (int i = 0; i < 100000; ++i)
        emptyChunks += PngChunk("IDAT", "");
    // Compressible rows first, which justify any number of bytes, then
    // 4 MiB of empty blocks before the last row.
    const std::string afterRows = PngRowsThenEmptyBlocks(2048, 4u << 20, false);
    for (const std::string& file : {empty, PngWithChunksBefore(emptyChunks), afterRows}) {
        cImage refused;
        EXPECT_FALSE(refused.Decode(file));
        EXPECT_EQ(refused.Error(), "PNG: image data that inflates to far less than it stores");
    }

    struct sCase {
        const char* what;
        std::string file;
        uint32_t side;
    };
    const sCase cases[] = {
        {"4 MiB of rows in stored blocks", PngAfterEmptyBlocks(2048, 0), 2048},
        {"64 KiB of empty blocks first", PngAfterEmptyBlocks(16, 64u << 10), 16},
        {"a flush after every row", PngRowsThenEmptyBlocks(2048, 0, true), 2048},
        {"compressed rows, then a few empty blocks", PngRowsThenEmptyBlocks(256, 4096, false), 256},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cImage image;
        ASSERT_TRUE(image.Decode(c.file)) << image.Error();
        EXPECT_EQ(image.Width(), c.side);
        std::vector<uint8_t> black;
        for (size_t i = 0; i < size_t(c.side) * c.side; ++i)
            black.insert(black.end(), {0, 0, 0, 255});
        EXPECT_EQ(Rgba(image), black);
    }
}

// The size comes from the header: a larger image is refused before any
// memory is taken for it.
TEST(TextureFile, SizeLimitIsCheckedBeforeDecoding)
{
    const uint32_t side = cImage::kMaxSide;
    struct sCase {
        const char* what;
        std::string file;
        const char* refusal;   // null: loads
    };
    const sCase cases[] = {
        {"widest PNG", Png(side, 1, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<uint8_t>(side)), nullptr},
        {"too wide PNG", Png(side + 1, 1, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<uint8_t>(side + 1)),
         "declares 4097 x 1 pixels"},
        {"too tall PNG", Png(1, side + 1, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<uint8_t>(side + 1)),
         "declares 1 x 4097 pixels"},
        {"TGA of no pixels", Tga({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 32, 0x28}, {}),
         "declares 0 x 1 pixels"},
        // 4096 x 4096 declared in an 18-byte file: the missing pixels are not
        // made up.
        {"TGA without its pixels", Tga({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0x10, 32, 0x28}, {}),
         "fewer pixels than it declares"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cImage image;
        const bool decoded = image.Decode(c.file);
        EXPECT_EQ(decoded, c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_NE(image.Error().find(c.refusal), std::string::npos) << image.Error();
            EXPECT_EQ(image.PeakBytes(), 0u);
        }
    }
}

TEST(TextureFile, DecodeBudgetRefusesBlocksBeyondItsCap)
{
    D3DX::cDecodeBudget budget(100);
    void* a = budget.Allocate(60);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(budget.Allocate(41), nullptr);
    void* b = budget.Allocate(40);
    ASSERT_NE(b, nullptr);
    budget.Free(a);
    EXPECT_EQ(budget.InUse(), 40u);
    void* c = budget.Allocate(60);
    EXPECT_NE(c, nullptr);
    budget.Free(b);
    budget.Free(c);
    budget.Free(nullptr);
    EXPECT_EQ(budget.InUse(), 0u);
    EXPECT_EQ(budget.Peak(), 100u);

    // Large blocks (an image's pixels) are counted and given back the same
    // way, and hold what is written to them from end to end.
    D3DX::cDecodeBudget large(64u << 20);
    const size_t bytes = (16u << 20) + 3;
    unsigned char* pixels = static_cast<unsigned char*>(large.Allocate(bytes));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pixels) % alignof(std::max_align_t), 0u);
    pixels[0] = 1;
    pixels[bytes - 1] = 2;
    EXPECT_EQ(pixels[0] + pixels[bytes - 1], 3);
    EXPECT_EQ(large.InUse(), bytes);
    EXPECT_EQ(large.Allocate(48u << 20), nullptr);
    large.Free(pixels);
    EXPECT_EQ(large.InUse(), 0u);
}

// The files that once crashed or stalled a decoder: each is refused with
// its reason, or decoded, within the budget.
TEST(TextureFile, FoundFilesAreHandledWithinTheBudget)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    const std::string folder = std::string(KESTRELON_SOURCE_DIR) + "/tests/fuzz/corpus/texture/";
    struct sCase {
        const char* file;
        const char* refusal;   // null: decoded
    };
    const sCase cases[] = {
        {"gif-huge-canvas-15bytes.gif", "not an image of a type that is read"},
        {"jpeg-huffman-index.jpg", "JPEG: "},
        {"pnm16-overread.pgm", nullptr},
        {"png-empty-idat-nullmemcpy.png", "PNG: "},
        {"png-broken-chunks-after-rows-endless.png", nullptr},
        {"tga-74bytes-3072x14668.tga", "TGA file ends inside its header or colour map"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(folder + c.file, std::ios::binary);
        ASSERT_TRUE(in);
        app.WriteFile(c.file, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        IDirect3DTexture9* texture = nullptr;
        const HRESULT hr = D3DXCreateTextureFromFileExA(
            app.device(), (std::string("data\\texture\\") + c.file).c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 0, 0,
            D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
        const D3DX::sTextureFileResult& result = D3DX::LastTextureFile();
        if (c.refusal) {
            EXPECT_EQ(hr, D3DXERR_INVALIDDATA);
            EXPECT_EQ(texture, nullptr);
            EXPECT_NE(result.error.find(c.refusal), std::string::npos) << result.error;
        } else {
            EXPECT_EQ(hr, D3D_OK) << result.error;
            ASSERT_NE(texture, nullptr);
            texture->Release();
        }
        EXPECT_LE(result.decodePeakBytes, cImage::kMaxDecodeBytes);
    }
}

// The largest image loads at its own size: the file cap leaves room for it.
TEST(TextureFile, LargestImageLoadsAtItsOwnSize)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    const uint16_t side = uint16_t(cImage::kMaxSide);
    std::vector<uint8_t> header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(side), uint8_t(side >> 8),
                                   uint8_t(side), uint8_t(side >> 8), 32, 0x28};
    std::string file(header.begin(), header.end());
    file.resize(file.size() + size_t(side) * side * 4, char(0x80));
    app.WriteFile("big.tga", file);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileExA(app.device(), "data\\texture\\big.tga", D3DX_DEFAULT, D3DX_DEFAULT, 0, 0,
                                          D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                          nullptr, &texture),
              D3D_OK)
        << D3DX::LastTextureFile().error;
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, cImage::kMaxSide);
    EXPECT_EQ(desc.Height, cImage::kMaxSide);
    EXPECT_LE(D3DX::LastTextureFile().decodePeakBytes, cImage::kMaxDecodeBytes);
    texture->Release();
}

// The decoded texels become each format's where they lie and go to the
// texture whole: every texel of a small image read back from the texture,
// in GL and in system memory.
TEST(TextureFile, LoadsIntoEachFormatTexelForTexel)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    // 3 x 1, top first, B G R A: (R, G, B, A) = (0x10, 0x20, 0x30, 0x40),
    // (0x50, 0x60, 0x70, 0x80), (0x90, 0xA0, 0xB0, 0xC0).
    app.WriteFile("three.tga", Tga({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0, 32, 0x28},
                                   {0x30, 0x20, 0x10, 0x40, 0x70, 0x60, 0x50, 0x80, 0xB0, 0xA0, 0x90, 0xC0}));
    struct sCase {
        D3DFORMAT format;
        D3DPOOL pool;
        std::vector<uint8_t> texels;
    };
    const std::vector<uint8_t> bgra = {0x30, 0x20, 0x10, 0x40, 0x70, 0x60, 0x50, 0x80, 0xB0, 0xA0, 0x90, 0xC0};
    const sCase cases[] = {
        {D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, bgra},
        {D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, bgra},
        {D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, bgra},
        // Words A R G B, 4 bits each, low byte first.
        {D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, {0x23, 0x41, 0x67, 0x85, 0xAB, 0xC9}},
        {D3DFMT_A4R4G4B4, D3DPOOL_SYSTEMMEM, {0x23, 0x41, 0x67, 0x85, 0xAB, 0xC9}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format) + ", pool " + std::to_string(c.pool));
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(LoadTexture(app, "three.tga", 1, c.format, c.pool, &texture), D3D_OK)
            << D3DX::LastTextureFile().error;
        D3DLOCKED_RECT r;
        ASSERT_EQ(texture->LockRect(0, &r, nullptr, 0), D3D_OK);
        const uint8_t* bits = static_cast<const uint8_t*>(r.pBits);
        EXPECT_EQ(std::vector<uint8_t>(bits, bits + c.texels.size()), c.texels);
        texture->UnlockRect(0);
        texture->Release();
    }
}

// The smaller levels are box-filtered from the level above, rounding to the
// nearest: a column left over at an odd width is not used, and a side of
// one texel is used twice.
TEST(TextureFile, SmallerLevelsAreTheMeansOfTheTexelsTheyCover)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    // 3 x 2, top first, B G R A.
    app.WriteFile("wide.tga", Tga({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 32, 0x28},
                                  {10, 255, 0, 255, 20, 254, 1, 255, 99, 0, 200, 255,
                                   30, 254, 1, 255, 40, 254, 1, 255, 99, 0, 200, 255}));
    // 1 x 3: red 10, 21, 99.
    app.WriteFile("tall.tga", Tga({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 3, 0, 32, 0x28},
                                  {0, 0, 10, 255, 0, 0, 21, 255, 0, 0, 99, 255}));
    struct sCase {
        const char* file;
        D3DFORMAT format;
        std::vector<uint8_t> level1;
    };
    const sCase cases[] = {
        {"wide.tga", D3DFMT_A8R8G8B8, {25, 254, 1, 255}},
        // A R G B = 15, 0, 15, 1 (blue: 0, 1, 1 and 2).
        {"wide.tga", D3DFMT_A4R4G4B4, {0xF1, 0xF0}},
        // 15.5 rounds to 16.
        {"tall.tga", D3DFMT_X8R8G8B8, {0, 0, 16, 255}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", format " + std::to_string(c.format));
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileExA(app.device(), (std::string("data\\texture\\") + c.file).c_str(),
                                              D3DX_DEFAULT, D3DX_DEFAULT, 0, 0, c.format, D3DPOOL_MANAGED,
                                              D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
                  D3D_OK)
            << D3DX::LastTextureFile().error;
        EXPECT_EQ(texture->GetLevelCount(), 2u);
        D3DLOCKED_RECT r;
        ASSERT_EQ(texture->LockRect(1, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
        const uint8_t* bits = static_cast<const uint8_t*>(r.pBits);
        EXPECT_EQ(std::vector<uint8_t>(bits, bits + c.level1.size()), c.level1);
        texture->UnlockRect(1);
        texture->Release();
    }
}

// The texture a level at a time from the decoded image, in the texture's
// format, box-filtered as above: each level as the rules give it.
std::vector<std::vector<uint8_t>> ExpectedLevels(const cImage& image, D3DFORMAT format)
{
    const bool small = format == D3DFMT_A4R4G4B4;
    const size_t texel = small ? 2 : 4;
    // Fields of a texel as they lie in memory: B G R A bytes, or the four
    // nibbles of A4R4G4B4 (B, G, R, A from the lowest).
    auto fields = [&](const std::vector<uint8_t>& level, size_t i, int k) -> unsigned {
        return small ? (level[i * 2 + size_t(k) / 2] >> (4 * (k % 2))) & 15u : level[i * 4 + size_t(k)];
    };
    std::vector<std::vector<uint8_t>> levels(1);
    unsigned w = image.Width(), h = image.Height();
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        const uint8_t* rgba = image.Rgba() + i * 4;
        if (small) {
            levels[0].push_back(uint8_t((rgba[1] >> 4) << 4 | rgba[2] >> 4));
            levels[0].push_back(uint8_t((rgba[3] >> 4) << 4 | rgba[0] >> 4));
        } else {
            levels[0].insert(levels[0].end(), {rgba[2], rgba[1], rgba[0], rgba[3]});
        }
    }
    while (w > 1 || h > 1) {
        const std::vector<uint8_t>& above = levels.back();
        const unsigned nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
        std::vector<uint8_t> next(size_t(nw) * nh * texel, 0);
        for (unsigned y = 0; y < nh; ++y)
            for (unsigned x = 0; x < nw; ++x) {
                const unsigned x0 = w > 1 ? 2 * x : 0, x1 = w > 1 ? 2 * x + 1 : 0;
                const unsigned y0 = h > 1 ? 2 * y : 0, y1 = h > 1 ? 2 * y + 1 : 0;
                const size_t at = size_t(y) * nw + x;
                for (int k = 0; k < 4; ++k) {
                    const unsigned mean = (fields(above, size_t(y0) * w + x0, k) + fields(above, size_t(y0) * w + x1, k) +
                                           fields(above, size_t(y1) * w + x0, k) + fields(above, size_t(y1) * w + x1, k) + 2) /
                                          4;
                    if (small)
                        next[at * 2 + size_t(k) / 2] = uint8_t(next[at * 2 + size_t(k) / 2] | mean << (4 * (k % 2)));
                    else
                        next[at * 4 + size_t(k)] = uint8_t(mean);
                }
            }
        levels.push_back(std::move(next));
        w = nw;
        h = nh;
    }
    return levels;
}

// A JPEG goes to the texture a strip of rows at a time as it is decoded,
// and each smaller level is made from the rows above as they come; every
// level comes out as from the whole image, and the decode never holds the
// whole image.
TEST(TextureFile, JpegGoesToTheTextureAStripAtATime)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    struct sCase {
        uint32_t width, height;
        bool progressive;
        bool sampled;   // luminance sampled 2 x 2 (libjpeg makes rows in pairs), restarts every 2 MCUs
        D3DFORMAT format;
        D3DPOOL pool;
    };
    const sCase cases[] = {
        {37, 53, false, false, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED}, {37, 53, true, false, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {37, 53, true, false, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED},  {37, 53, false, false, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM},
        {1, 35, true, false, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},   {40, 1, false, false, D3DFMT_A4R4G4B4, D3DPOOL_SYSTEMMEM},
        {37, 53, true, true, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},   {37, 53, false, true, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.progressive ? " progressive" : "") +
                     (c.sampled ? " sampled" : "") + ", format " + std::to_string(c.format) + ", pool " +
                     std::to_string(c.pool));
        std::vector<uint8_t> rgb(size_t(c.width) * c.height * 3);
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = uint8_t(i * 37 % 251);
        IMAGEFILES::sJpegSettings settings;
        settings.progressive = c.progressive;
        if (c.sampled) {
            settings.lumaH = settings.lumaV = 2;
            settings.restartMcus = 2;
        }
        const std::string file = IMAGEFILES::Jpeg(c.width, c.height, rgb, false, settings);
        app.WriteFile("strips.jpg", file);
        cImage image;
        ASSERT_TRUE(image.Decode(file)) << image.Error();
        const std::vector<std::vector<uint8_t>> expected = ExpectedLevels(image, c.format);

        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(LoadTexture(app, "strips.jpg", 0, c.format, c.pool, &texture), D3D_OK)
            << D3DX::LastTextureFile().error;
        ASSERT_EQ(texture->GetLevelCount(), expected.size());
        for (UINT level = 0; level < expected.size(); ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            D3DLOCKED_RECT r;
            ASSERT_EQ(texture->LockRect(level, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
            const uint8_t* bits = static_cast<const uint8_t*>(r.pBits);
            EXPECT_EQ(std::vector<uint8_t>(bits, bits + expected[level].size()), expected[level]);
            texture->UnlockRect(level);
        }
        texture->Release();
    }

    // A 1024 x 1024 baseline file: libjpeg's rows and a strip, never the
    // 4 MiB of the whole image.
    const uint32_t side = 1024;
    app.WriteFile("large.jpg", IMAGEFILES::Jpeg(side, side, std::vector<uint8_t>(size_t(side) * side * 3, 0x55), false,
                                                false));
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(LoadTexture(app, "large.jpg", 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK)
        << D3DX::LastTextureFile().error;
    EXPECT_LT(D3DX::LastTextureFile().decodePeakBytes, size_t(side) * side * 4 / 2);
    texture->Release();
}

// Through the texture cache: the error text the player sees, and the reason
// in the log.
TEST(TextureFile, RefusedFileEndsTheRunWithItsReasonLogged)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    app.WriteFile("hud3.png", Png(cImage::kMaxSide + 1, 1, PNG_COLOR_TYPE_GRAY, 8, false,
                                       std::vector<uint8_t>(cImage::kMaxSide + 1)));
    EXPECT_EQ(app.textures().GetTexture(1, 3), nullptr);
    EXPECT_EQ(app.resource().errortext_, "Unable to load texture file: hud3");
    EXPECT_EQ(app.resource().quit_, 1);
    EXPECT_EQ(app.LogCount("Texture file data\\texture\\hud3.png: declares 4097 x 1 pixels"), 1) << app.Log();

    // A successful load leaves no reason behind.
    app.WriteTexture("hud4.tga", 2, 2, 0xFF00FF00);
    EXPECT_NE(app.textures().GetTexture(1, 4), nullptr);
    EXPECT_EQ(D3DX::LastTextureFile().error, "");
}
