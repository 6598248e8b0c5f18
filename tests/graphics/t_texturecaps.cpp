// How large a file may be: a texture file of each type up to what the
// largest image the loader takes needs of that type, an effect file up to
// what a set of shaders needs, and a Radiance HDR header up to 1 MiB. The
// texture files are a few pixels made as large as that by a hole at their
// end (sparse files, never read), so no test holds them in memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3dx9/d3dx9.h"
#include "platform/d3dx9/d3dx_file.h"
#include "platform/d3dx9/d3dx_image.h"
#include "t_gfxapp.h"
#include "t_imagefiles.h"

using D3DX::cImage;
using GFXTEST::cGfxApp;
using IMAGEFILES::Le16;
using IMAGEFILES::Le32;

namespace {

const uint64_t kSide = cImage::kMaxSide;
const uint64_t kPixels = kSide * kSide;

std::string MiB(size_t bytes)
{
    return std::to_string(bytes / D3DX::kMiB) + " MiB";
}

// The largest JPEG of a 4096 x 4096 image we know libjpeg to write: colour
// stored as R, G, B at quality 100 with the standard Huffman tables, one
// component a scan and a restart marker after every block, each block the
// picture below (found by tools/jpegbound's jpegclimb: 150 bytes a block
// beyond a flat one, many of them 0xFF bytes with a zero stuffed after).
// Made at 512 x 512: it grows with the blocks.
uint64_t LargestJpeg()
{
    const uint8_t block[64] = {
        0,   108, 20,  198, 225, 16,  246, 4,   70,  59,  167, 0,   255, 3,   254, 122,
        0,   17,  14,  0,   249, 238, 9,   228, 18,  244, 253, 243, 13,  219, 77,  16,
        99,  0,   6,   2,   255, 23,  231, 32,  11,  29,  253, 244, 214, 95,  24,  202,
        119, 255, 255, 78,  238, 253, 233, 0,   255, 253, 80,  14,  0,   254, 255, 17,
    };
    const uint32_t side = 512;
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(side) * side * 3);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
            rgb.insert(rgb.end(), 3, block[y % 8 * 8 + x % 8]);
    IMAGEFILES::sJpegSettings settings;
    settings.rgbStored = true;
    settings.restartMcus = 1;
    for (int c = 0; c < 3; ++c)
        settings.script.push_back({1, {c}, 0, 63, 0, 0});
    const std::string jpeg = IMAGEFILES::Jpeg(side, side, rgb, false, settings);
    return jpeg.size() * (kPixels / (side * side));
}

// A 16-bit RGBA PNG of stored deflate blocks, its image data in IDAT chunks
// of 8 KiB (as libpng writes them): signature, header, data and end chunks.
uint64_t LargestPng()
{
    const uint64_t rows = kSide * (kSide * 8 + 1);
    const uint64_t zlib = 2 + rows + (rows + 65534) / 65535 * 5 + 4;
    return 8 + 25 + zlib + (zlib + 8191) / 8192 * 12 + 12;
}

// A 32-bit DDS with every smaller level down to 1 x 1.
uint64_t LargestDds()
{
    uint64_t bytes = 128;
    for (uint64_t s = kSide; s >= 1; s /= 2)
        bytes += s * s * 4;
    return bytes;
}

std::string Bmp2x2()
{
    return "BM" + Le32(54 + 16) + Le32(0) + Le32(54) + Le32(40) + Le32(2) + Le32(2) + Le16(1) + Le16(32) + Le32(0) +
           Le32(16) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + std::string(16, '\x40');
}

std::string Dds1x1()
{
    std::string f = "DDS " + Le32(124) + Le32(0x100F) + Le32(1) + Le32(1) + Le32(4) + Le32(0) + Le32(0);
    f.resize(76, '\0');
    return f + Le32(32) + Le32(0x41) + Le32(0) + Le32(32) + Le32(0xFF0000) + Le32(0xFF00) + Le32(0xFF) +
           Le32(0xFF000000) + Le32(0x1000) + std::string(16, '\0') + "xxxx";
}

std::string Tga1x1()
{
    return std::string{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0x28} + "xxxx";
}

const std::string kHdrHeader = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n";

HRESULT Load(cGfxApp& app, const std::string& name, IDirect3DTexture9** texture)
{
    return D3DXCreateTextureFromFileExA(app.device(), ("data\\texture\\" + name).c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                        0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                        nullptr, texture);
}

} // namespace

// Each type's cap holds the largest file an image of 4096 x 4096 needs of
// it; a file at the cap loads, and one a byte larger is refused for its size
// with the cap named (beyond the largest cap, that of PFM, the file is not
// even mapped), before anything past its signature is read: one whose
// header is damaged right after it is refused for its size all the same.
// Only a TGA, which has no signature, is known by its header first.
TEST(TextureCap, EachTypeTakesItsLargestFileAndRefusesALargerOne)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    struct sCase {
        const char* type;
        std::string file;   // an image of a few pixels
        size_t signature;   // its first bytes that tell the type
        size_t cap;
        uint64_t largest;   // of a 4096 x 4096 image
    };
    const sCase cases[] = {
        {"PNG", IMAGEFILES::PngWithChunksBefore(""), 8, D3DX::kMaxPngFileBytes, LargestPng()},
        {"JPEG", IMAGEFILES::Jpeg(8, 8, IMAGEFILES::Noise(8 * 8 * 3), false, false), 3, D3DX::kMaxJpegFileBytes,
         LargestJpeg()},
        {"BMP", Bmp2x2(), 2, D3DX::kMaxBmpFileBytes, 14 + 124 + kPixels * 4},
        {"DDS", Dds1x1(), 4, D3DX::kMaxDdsFileBytes, LargestDds()},
        {"PNM", "P6 1 1 255\nxyz", 2, D3DX::kMaxPnmFileBytes, 19 + kPixels * 6},
        {"PFM", "PF\n1 1\n-1.0\n" + std::string(12, '\0'), 3, D3DX::kMaxPfmFileBytes, 18 + kPixels * 12},
        // Run-length rows of 32 packets of 128 bytes in each channel.
        {"HDR", kHdrHeader + "-Y 1 +X 1\n\x01\x01\x01\x80", 11, D3DX::kMaxHdrFileBytes,
         kHdrHeader.size() + 16 + kSide * (4 + 4 * 32 * 129)},
        // Run-length in packets of 128 pixels.
        {"TGA", Tga1x1(), 0, D3DX::kMaxTgaFileBytes, 18 + kSide * 32 * (1 + 128 * 4)},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_LE(c.largest, c.cap);
        app.WriteFile("capped", c.file);
        std::filesystem::resize_file("data/texture/capped", c.cap);
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(Load(app, "capped", &texture), D3D_OK) << D3DX::LastTextureFile().error;
        texture->Release();

        const bool mapped = c.cap < D3DX::kMaxTextureFileBytes;
        const std::string overCap = mapped ? std::string(c.type) + " file larger than " + MiB(c.cap)
                                           : "cannot be read, or larger than " + MiB(c.cap);
        std::filesystem::resize_file("data/texture/capped", c.cap + 1);
        EXPECT_EQ(Load(app, "capped", &texture), mapped ? D3DXERR_INVALIDDATA : E_FAIL);
        EXPECT_EQ(D3DX::LastTextureFile().error, overCap);

        // The signature, then nothing but zeros.
        app.WriteFile("capped", c.file.substr(0, c.signature));
        std::filesystem::resize_file("data/texture/capped", c.cap + 1);
        EXPECT_EQ(Load(app, "capped", &texture), mapped ? D3DXERR_INVALIDDATA : E_FAIL);
        EXPECT_EQ(D3DX::LastTextureFile().error,
                  c.signature ? overCap
                              : "not an image of a type that is read (PNG, JPEG, BMP, TGA, DDS, PPM/PGM, PFM, HDR)");
        app.RemoveFile("capped");
    }
}

// Past the first MiB no header of an honest file goes on: one that ends
// there loads, one a byte longer is refused before stb_image reads it.
TEST(TextureCap, RadianceHeaderEndsWithinItsFirstMiB)
{
    const std::string start = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n#";
    const std::string pixels = "-Y 1 +X 1\n\x80\x80\x80\x81";
    // The comment fills the first MiB up to the empty line that ends it.
    const std::string comment((1u << 20) - start.size() - 2, 'c');
    cImage image;
    EXPECT_TRUE(image.Decode(start + comment + "\n\n" + pixels)) << image.Error();
    EXPECT_FALSE(image.Decode(start + comment + "c\n\n" + pixels));
    EXPECT_EQ(image.Error(), "HDR: no end of the header within its first MiB");
}

// An effect file at its cap loads; one a byte larger is refused, the cap
// named in the errors.
TEST(EffectFileCap, AFileOfTheCapLoadsAndALargerOneIsRefused)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    const std::string effect = "glsl v { void main() { gl_Position = vec4(a_Position, 1.0); } }\n"
                               "glsl f { void main() { o_Color = vec4(1.0); } }\n"
                               "technique T { pass { vs=v fs=f } }\n// ";
    for (const size_t bytes : {D3DX::kMaxEffectFileBytes, D3DX::kMaxEffectFileBytes + 1}) {
        SCOPED_TRACE(bytes);
        app.WriteShader("capped.fx", effect + std::string(bytes - effect.size() - 1, 'c') + "\n");
        ID3DXEffect* fx = nullptr;
        ID3DXBuffer* errors = nullptr;
        const HRESULT hr = D3DXCreateEffectFromFileA(app.device(), "data\\shader\\capped.fx", nullptr, nullptr, 0,
                                                     nullptr, &fx, &errors);
        if (bytes == D3DX::kMaxEffectFileBytes) {
            EXPECT_EQ(hr, D3D_OK);
            ASSERT_NE(fx, nullptr);
            fx->Release();
        } else {
            EXPECT_EQ(hr, D3DERR_NOTFOUND);
            ASSERT_NE(errors, nullptr);
            EXPECT_EQ(std::string(static_cast<const char*>(errors->GetBufferPointer())),
                      "data\\shader\\capped.fx: cannot be read, or larger than 256 KiB\n");
        }
        if (errors)
            errors->Release();
    }
}
