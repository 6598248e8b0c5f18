// Texture files: the PNG and TGA readers, the size and memory limits, and
// the damaged files found so far, through the loader the game uses.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/d3d9/d3dx_image.h"
#include "platform/d3d9/d3dx9.h"
#include "t_gfxapp.h"

using D3DX::cImage;
using GFXTEST::cGfxApp;

namespace {

void Append(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// A PNG file of `rows` (height rows of equal length, as the format stores
// them) written by libpng.
std::string PngBytes(uint32_t width, uint32_t height, int colourType, int bitDepth, bool interlaced,
                     const std::vector<uint8_t>& rows, const std::vector<png_color>& palette = {},
                     const std::vector<uint8_t>& transparency = {})
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, width, height, bitDepth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!transparency.empty())
        png_set_tRNS(png, info, transparency.data(), int(transparency.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> pointers(height);
    for (uint32_t y = 0; y < height; ++y)
        pointers[y] = const_cast<png_bytep>(rows.data()) + y * (rows.size() / height);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string Tga(const std::vector<uint8_t>& header, const std::vector<uint8_t>& body)
{
    return std::string(header.begin(), header.end()) + std::string(body.begin(), body.end());
}

// The 18 header bytes of a 2 x 2 TGA.
std::vector<uint8_t> TgaHeader(uint8_t type, uint8_t bits, uint8_t descriptor, uint8_t idLength = 0)
{
    return {idLength, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, bits, descriptor};
}

std::vector<uint8_t> Rgba(const cImage& image)
{
    return std::vector<uint8_t>(image.Rgba(), image.Rgba() + size_t(image.Width()) * image.Height() * 4);
}

} // namespace

// Every PNG kind comes out as 8-bit R, G, B, A, rows top first.
TEST(TextureFile, PngKindsDecodeToRgba)
{
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 0, 255}};
    struct sCase {
        const char* what;
        std::string file;
        std::vector<uint8_t> rgba;   // texels (0, 0), (1, 0), (0, 1), (1, 1)
    };
    const sCase cases[] = {
        {"rgba", PngBytes(2, 2, PNG_COLOR_TYPE_RGBA, 8, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"rgb", PngBytes(2, 2, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}},
        {"grey", PngBytes(2, 2, PNG_COLOR_TYPE_GRAY, 8, false, {0, 50, 100, 255}),
         {0, 0, 0, 255, 50, 50, 50, 255, 100, 100, 100, 255, 255, 255, 255, 255}},
        {"grey and alpha", PngBytes(2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {10, 0, 20, 64, 30, 128, 40, 255}),
         {10, 10, 10, 0, 20, 20, 20, 64, 30, 30, 30, 128, 40, 40, 40, 255}},
        {"palette with a transparent entry",
         PngBytes(2, 2, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1, 1, 0}, palette, {0}),
         {255, 0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 0}},
        {"16 bits", PngBytes(2, 2, PNG_COLOR_TYPE_RGB, 16, false,
                             {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0, 0, 0, 0, 0, 0,
                              0xFF, 0xFF, 0x80, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0}),
         {0x12, 0x56, 0x9A, 255, 0, 0, 0, 255, 0xFF, 0x80, 0x01, 255, 0, 0, 0, 255}},
        {"interlaced", PngBytes(2, 2, PNG_COLOR_TYPE_RGBA, 8, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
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
    struct sCase {
        const char* what;
        std::string file;
        std::vector<uint8_t> rgba;   // empty: refused
    };
    const sCase cases[] = {
        {"32 bits, top first", Tga(TgaHeader(2, 32, 0x28), bgra),
         {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}},
        {"24 bits, bottom first", Tga(TgaHeader(2, 24, 0), bgr),
         {9, 8, 7, 255, 12, 11, 10, 255, 3, 2, 1, 255, 6, 5, 4, 255}},
        {"with an identifier", Tga(TgaHeader(2, 24, 0x20, 3), std::vector<uint8_t>{'a', 'b', 'c'}) +
                                   std::string(bgr.begin(), bgr.end()),
         {3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 255}},
        {"one byte short", Tga(TgaHeader(2, 24, 0x20), std::vector<uint8_t>(bgr.begin(), bgr.end() - 1)), {}},
        {"identifier past the end", Tga(TgaHeader(2, 24, 0x20, 200), bgr), {}},
        {"run-length coded", Tga(TgaHeader(10, 32, 0x28), bgra), {}},
        {"16 bits", Tga(TgaHeader(2, 16, 0x20), bgra), {}},
        {"right to left", Tga(TgaHeader(2, 32, 0x38), bgra), {}},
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
        {"widest PNG", PngBytes(side, 1, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<uint8_t>(side)), nullptr},
        {"too wide PNG", PngBytes(side + 1, 1, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<uint8_t>(side + 1)),
         "declares 4097 x 1 pixels"},
        {"too tall PNG", PngBytes(1, side + 1, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<uint8_t>(side + 1)),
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
}

// The files that once crashed or stalled the decoder: each is refused, with
// the reason, and no decode took more than a little memory.
TEST(TextureFile, FoundFilesAreRefusedWithinTheBudget)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    const std::string folder = std::string(KESTRELON_SOURCE_DIR) + "/tests/fuzz/corpus/texture/";
    struct sCase {
        const char* file;
        const char* refusal;
    };
    const sCase cases[] = {
        {"gif-huge-canvas-15bytes.gif", "not a PNG"},
        {"jpeg-huffman-index.jpg", "not a PNG"},
        {"pnm16-overread.pgm", "not a PNG"},
        {"png-empty-idat-nullmemcpy.png", "PNG: "},
        {"tga-74bytes-3072x14668.tga", "declares 3072 x 14668 pixels"},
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
        EXPECT_EQ(hr, D3DXERR_INVALIDDATA);
        EXPECT_EQ(texture, nullptr);
        const D3DX::sTextureFileResult& result = D3DX::LastTextureFile();
        EXPECT_NE(result.error.find(c.refusal), std::string::npos) << result.error;
        EXPECT_LT(result.decodePeakBytes, size_t(1) << 20);
    }
}

// Through the texture cache: the error text the player sees, and the reason
// in the log.
TEST(TextureFile, RefusedFileEndsTheRunWithItsReasonLogged)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    app.WriteFile("hud3.png", PngBytes(cImage::kMaxSide + 1, 1, PNG_COLOR_TYPE_GRAY, 8, false,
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
