// Radiance HDR, PFM and progressive JPEG stored as R, G, B through the
// loader as the texture cache calls it: small files texel by texel, and the
// largest file of each of the types that need the most bytes or memory for
// a 4096 x 4096 image (16-bit RGBA PNG stored without compression, colour
// PFM, flat HDR), none refused for its size.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3dx9/d3dx9.h"
#include "platform/d3dx9/d3dx_image.h"
#include "t_gfxapp.h"
#include "t_imagefiles.h"

using D3DX::cImage;
using GFXTEST::cGfxApp;

namespace {

// data\texture\<name> with the texture cache's arguments, at 32 bits.
HRESULT LoadAsTheCacheDoes(cGfxApp& app, const std::string& name, IDirect3DTexture9** texture)
{
    return D3DXCreateTextureFromFileExA(app.device(), ("data\\texture\\" + name).c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                        0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                        nullptr, texture);
}

// Level 0 as 0xAARRGGBB texels, rows top first.
std::vector<uint32_t> Texels(IDirect3DTexture9* texture)
{
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT r;
    if (texture->GetLevelDesc(0, &desc) != D3D_OK || texture->LockRect(0, &r, nullptr, D3DLOCK_READONLY) != D3D_OK)
        return {};
    std::vector<uint32_t> texels(size_t(desc.Width) * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y)
        std::memcpy(texels.data() + size_t(y) * desc.Width, static_cast<const uint8_t*>(r.pBits) + size_t(y) * r.Pitch,
                    size_t(desc.Width) * 4);
    texture->UnlockRect(0);
    return texels;
}

std::string Str(const std::vector<uint8_t>& b)
{
    return std::string(b.begin(), b.end());
}

const std::string kHdrHeader = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n";

// The largest files: 4096 x 4096, each texel (x, y) red y, green x (both
// modulo 256), blue 0x80 at full alpha, as each type stores it (HDR within a
// step).
uint32_t LargestTexel(uint32_t x, uint32_t y)
{
    return 0xFF000080u | (y & 0xFF) << 16 | (x & 0xFF) << 8;
}

// 16-bit RGBA, every sample's two bytes alike.
std::string LargestPng()
{
    const uint32_t side = cImage::kMaxSide;
    std::vector<uint8_t> rows(size_t(side) * side * 8);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x) {
            const uint8_t texel[4] = {uint8_t(y), uint8_t(x), 0x80, 0xFF};
            uint8_t* out = rows.data() + (size_t(y) * side + x) * 8;
            for (int k = 0; k < 4; ++k)
                out[2 * k] = out[2 * k + 1] = texel[k];
        }
    return IMAGEFILES::PngStored(side, side, PNG_COLOR_TYPE_RGBA, 16, rows);
}

// Colour floats, little-endian, rows bottom first: 128 / 255 is 0x80 again.
std::string LargestPfm()
{
    const uint32_t side = cImage::kMaxSide;
    std::string pfm = "PF\n4096 4096\n-1.0\n";
    const size_t first = pfm.size();
    pfm.resize(first + size_t(side) * side * 12);
    for (uint32_t row = 0; row < side; ++row) {
        const uint32_t y = side - 1 - row;
        for (uint32_t x = 0; x < side; ++x) {
            const float texel[3] = {float(y & 0xFF) / 255, float(x & 0xFF) / 255, 128.0f / 255};
            std::memcpy(&pfm[first + (size_t(row) * side + x) * 12], texel, sizeof texel);
        }
    }
    return pfm;
}

// Flat RGBE with the exponent 128: each channel m / 256.
std::string LargestHdr()
{
    const uint32_t side = cImage::kMaxSide;
    std::string hdr = kHdrHeader + "-Y 4096 +X 4096\n";
    const size_t first = hdr.size();
    hdr.resize(first + size_t(side) * side * 4);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x) {
            char* out = &hdr[first + (size_t(y) * side + x) * 4];
            out[0] = char(y), out[1] = char(x), out[2] = char(0x80), out[3] = char(128);
        }
    return hdr;
}

} // namespace

TEST(TextureLoad, NewerTypesLoadTexelForTexel)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    using IMAGEFILES::PfmFloats;
    // A run-length HDR row of 8: red a run of m = 128 (1.0), green literal
    // 0, 64, ..., blue 0, the exponent 129 (m / 128).
    const std::string rleRow = {2, 2, 0, 8, char(136), char(128), 8, 0, 64, 0, 64, 0, 64, 0, 64,
                                char(136), 0, char(136), char(129)};
    IMAGEFILES::sJpegSettings rgbProgressive;
    rgbProgressive.progressive = true;
    rgbProgressive.rgbStored = true;
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 16 * 16; ++i)
        rgb.insert(rgb.end(), {200, 100, 50});
    struct sCase {
        const char* file;
        std::string bytes;
        uint32_t width, height;
        std::vector<uint32_t> texels;
        int tolerance;   // in each channel
    };
    const sCase cases[] = {
        {"txt0.hdr", kHdrHeader + "-Y 2 +X 2\n" + Str({128, 64, 0, 129, 32, 200, 16, 129, 0, 0, 0, 0, 1, 2, 4, 137}),
         2, 2, {0xFFFF8000, 0xFF40FF20, 0xFF000000, 0xFFFFFFFF}, 0},
        {"txt1.hdr", kHdrHeader + "-Y 1 +X 8\n" + rleRow, 8, 1,
         {0xFFFF0000, 0xFFFF8000, 0xFFFF0000, 0xFFFF8000, 0xFFFF0000, 0xFFFF8000, 0xFFFF0000, 0xFFFF8000}, 0},
        {"txt2.pfm", "PF\n2 1\n-1.0\n" + PfmFloats({1.0f, 0.5f, 0.0f, 0.25f, 2.0f, -3.0f}, true), 2, 1,
         {0xFFFF8000, 0xFF40FF00}, 0},
        {"txt3.pfm", "PF\n1 2\n1.0\n" + PfmFloats({1.0f, 0.5f, 0.0f, 0.25f, 2.0f, -3.0f}, false), 1, 2,
         {0xFF40FF00, 0xFFFF8000}, 0},
        {"txt4.pfm", "Pf\n2 1\n-1.0\n" + PfmFloats({0.5f, 1.0f}, true), 2, 1, {0xFF808080, 0xFFFFFFFF}, 0},
        {"txt5.jpg", IMAGEFILES::Jpeg(16, 16, rgb, false, rgbProgressive), 16, 16,
         std::vector<uint32_t>(256, 0xFFC86432), 2},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.file);
        app.WriteFile(c.file, c.bytes);
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(LoadAsTheCacheDoes(app, c.file, &texture), D3D_OK) << D3DX::LastTextureFile().error;
        D3DSURFACE_DESC desc;
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, c.width);
        EXPECT_EQ(desc.Height, c.height);
        const std::vector<uint32_t> texels = Texels(texture);
        texture->Release();
        ASSERT_EQ(texels.size(), c.texels.size());
        for (size_t i = 0; i < texels.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8) {
                const int got = int(texels[i] >> shift & 0xFF), want = int(c.texels[i] >> shift & 0xFF);
                ASSERT_LE(std::abs(got - want), c.tolerance) << "texel " << i << ": " << std::hex << texels[i];
            }
    }
    // And through the texture cache itself, at its own texture bits.
    for (int index = 0; index < 6; ++index)
        EXPECT_NE(app.textures().GetTexture(0, index), nullptr) << index;
    EXPECT_EQ(app.resource().quit_, 0);
}

TEST(TextureLoad, LargestFilesAreNotRefusedForTheirSize)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    const uint32_t side = cImage::kMaxSide;
    auto near = [](uint32_t got, uint32_t want) {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)) > 1)
                return false;
        return true;
    };
    const std::pair<const char*, std::string (*)()> files[] = {
        {"largest.png", LargestPng}, {"largest.pfm", LargestPfm}, {"largest.hdr", LargestHdr}};
    for (const auto& [file, make] : files) {
        SCOPED_TRACE(file);
        // Made, written and let go before it is loaded, and removed before
        // the next is made: one file in memory at a time.
        app.WriteFile(file, make());
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(LoadAsTheCacheDoes(app, file, &texture), D3D_OK) << D3DX::LastTextureFile().error;
        EXPECT_LE(D3DX::LastTextureFile().decodePeakBytes, cImage::kMaxDecodeBytes);
        const std::vector<uint32_t> texels = Texels(texture);
        texture->Release();
        app.RemoveFile(file);
        ASSERT_EQ(texels.size(), size_t(side) * side);
        for (uint32_t y = 0; y < side; y += 97)
            for (uint32_t x = 0; x < side; x += 89)
                ASSERT_TRUE(near(texels[size_t(y) * side + x], LargestTexel(x, y)))
                    << x << ", " << y << ": " << std::hex << texels[size_t(y) * side + x];
        EXPECT_TRUE(near(texels.back(), LargestTexel(side - 1, side - 1))) << std::hex << texels.back();
    }
}
