// The progressive scan decoder against libjpeg's own: both must make the
// same image (or refuse with the same reason) from every file, whole or
// damaged. libjpeg's decoder is the reference, so these tests need no
// stored images.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/d3dx_decodebudget.h"
#include "platform/d3d9/d3dx_jpeg.h"
#include "platform/d3d9/d3dx_jpegscans.h"
#include "t_imagefiles.h"

namespace {

using IMAGEFILES::sJpegScan;
using IMAGEFILES::sJpegSettings;

struct sDecoded {
    bool ok = false;
    std::string error;
    std::vector<uint8_t> rgba;
};

sDecoded Decode(const std::string& file, bool scanDecoder)
{
    sDecoded out;
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    uint32_t width = 0, height = 0;
    if (!D3DX::ReadJpegSize(data, file.size(), &width, &height, &out.error))
        return out;
    D3DX::cDecodeBudget budget(512u << 20);
    D3DX::cJpegScanDecoder::Enable(scanDecoder);
    unsigned char* pixels = D3DX::DecodeJpeg(data, file.size(), width, height, budget, &out.error);
    D3DX::cJpegScanDecoder::Enable(true);
    if (!pixels)
        return out;
    out.ok = true;
    out.rgba.assign(pixels, pixels + size_t(width) * height * 4);
    budget.Free(pixels);
    return out;
}

// The two decoders agree on `file`; gives whether it decoded.
bool Same(const std::string& file, const std::string& what)
{
    const sDecoded mine = Decode(file, true);
    const sDecoded reference = Decode(file, false);
    EXPECT_EQ(mine.ok, reference.ok) << what << ": " << mine.error << " / " << reference.error;
    EXPECT_EQ(mine.error, reference.error) << what;
    EXPECT_TRUE(mine.rgba == reference.rgba) << what;
    return reference.ok;
}

uint32_t Next(uint32_t& x)
{
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    return x;
}

std::vector<uint8_t> Noise(uint32_t width, uint32_t height, uint32_t seed)
{
    std::vector<uint8_t> out(size_t(width) * height * 3);
    for (uint8_t& b : out)
        b = uint8_t(Next(seed));
    return out;
}

// Gradients and a few edges: many blocks end early, as in photographs.
std::vector<uint8_t> Smooth(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out(size_t(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = &out[(size_t(y) * width + x) * 3];
            p[0] = uint8_t(x * 255 / (width + 1));
            p[1] = uint8_t((x / 7 + y / 5) % 2 ? 200 : 40);
            p[2] = uint8_t(y * 3 + x);
        }
    return out;
}

// Successive approximation down to the last bit in three steps, DC alone
// first, bands split unevenly.
std::vector<sJpegScan> DeepScript(bool grey)
{
    std::vector<sJpegScan> s;
    if (grey) {
        s.push_back({1, {0}, 0, 0, 0, 3});
    } else {
        s.push_back({3, {0, 1, 2}, 0, 0, 0, 3});
    }
    const int components = grey ? 1 : 3;
    for (int c = 0; c < components; ++c) {
        s.push_back({1, {c}, 1, 2, 0, 2});
        s.push_back({1, {c}, 3, 63, 0, 3});
    }
    s.push_back({components, {0, 1, 2}, 0, 0, 3, 2});
    for (int c = 0; c < components; ++c) {
        s.push_back({1, {c}, 1, 2, 2, 1});
        s.push_back({1, {c}, 3, 63, 3, 2});
        s.push_back({1, {c}, 3, 40, 2, 1});
        s.push_back({1, {c}, 41, 63, 2, 1});
        s.push_back({1, {c}, 1, 63, 1, 0});
    }
    s.push_back({components, {0, 1, 2}, 0, 0, 2, 1});
    s.push_back({components, {0, 1, 2}, 0, 0, 1, 0});
    return s;
}

// One band of all 63 coefficients per component, no approximation.
std::vector<sJpegScan> BandsOnly(bool grey)
{
    const int components = grey ? 1 : 3;
    std::vector<sJpegScan> s;
    for (int c = 0; c < components; ++c)
        s.push_back({1, {c}, 0, 0, 0, 0});
    for (int c = 0; c < components; ++c)
        s.push_back({1, {c}, 1, 63, 0, 0});
    return s;
}

struct sCase {
    const char* what;
    uint32_t width, height;
    bool grey;
    bool noise;
    sJpegSettings settings;
};

sJpegSettings Settings(int quality, int h, int v, int restartMcus = 0, int restartRows = 0)
{
    sJpegSettings s;
    s.quality = quality;
    s.lumaH = h;
    s.lumaV = v;
    s.progressive = true;
    s.restartMcus = restartMcus;
    s.restartRows = restartRows;
    return s;
}

sJpegSettings Scripted(std::vector<sJpegScan> script, int quality, int h, int v, int restartMcus = 0)
{
    sJpegSettings s = Settings(quality, h, v, restartMcus);
    s.progressive = false;
    s.script = std::move(script);
    return s;
}

std::string Written(const sCase& c)
{
    const std::vector<uint8_t> rgb = c.noise ? Noise(c.width, c.height, c.width * 131 + c.height) : Smooth(c.width, c.height);
    return IMAGEFILES::Jpeg(c.width, c.height, rgb, c.grey, c.settings);
}

std::vector<sCase> Cases()
{
    return {
        {"colour 4:4:4 q100 noise", 64, 48, false, true, Settings(100, 1, 1)},
        {"colour 4:2:0 q90 smooth", 100, 75, false, false, Settings(90, 2, 2)},
        {"colour 4:2:2 q50 noise", 77, 33, false, true, Settings(50, 2, 1)},
        {"grey q90 smooth", 64, 64, true, false, Settings(90, 1, 1)},
        {"grey q100 noise", 40, 24, true, true, Settings(100, 1, 1)},
        {"1 x 1 colour", 1, 1, false, true, Settings(90, 2, 2)},
        {"1 x 1 grey", 1, 1, true, true, Settings(100, 1, 1)},
        {"17 x 9 colour", 17, 9, false, true, Settings(90, 2, 2)},
        {"1000 x 3 colour", 1000, 3, false, false, Settings(50, 2, 1)},
        {"restart every 3 MCUs", 64, 40, false, true, Settings(90, 2, 2, 3)},
        {"restart every MCU, grey", 33, 17, true, true, Settings(100, 1, 1, 1)},
        {"restart every 2 rows", 90, 70, false, false, Settings(90, 1, 1, 0, 2)},
        {"deep approximation, colour", 72, 56, false, true, Scripted(DeepScript(false), 100, 2, 2)},
        {"deep approximation, grey, restarts", 50, 50, true, true, Scripted(DeepScript(true), 90, 1, 1, 5)},
        {"deep approximation, smooth", 64, 64, false, false, Scripted(DeepScript(false), 50, 2, 1, 7)},
        {"whole bands, no approximation", 48, 32, false, true, Scripted(BandsOnly(false), 100, 1, 1)},
    };
}

// The entropy-coded bytes of each scan: from after its header to the next
// marker that is not a restart.
std::vector<std::pair<size_t, size_t>> ScanData(const std::string& f)
{
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t at = f.find("\xFF\xDA"); at != std::string::npos; at = f.find("\xFF\xDA", at + 2)) {
        const size_t begin = at + 2 + (uint8_t(f[at + 2]) << 8 | uint8_t(f[at + 3]));
        size_t end = begin;
        while (end + 1 < f.size() &&
               !(uint8_t(f[end]) == 0xFF && uint8_t(f[end + 1]) != 0 && (uint8_t(f[end + 1]) & 0xF8) != 0xD0))
            ++end;
        out.push_back({begin, end});
    }
    return out;
}

TEST(JpegScans, WholeFilesDecodeAsLibjpegDoes)
{
    for (const sCase& c : Cases())
        EXPECT_TRUE(Same(Written(c), c.what)) << c.what;
}

// Files cut short, with a byte changed or a marker put in inside their
// scan data: libjpeg's decoder works around each with a warning, and this
// one must do the same to the bit.
TEST(JpegScans, DamagedFilesDecodeAsLibjpegDoes)
{
    const char* inserted[] = {"\xFF\xD0", "\xFF\xD5", "\xFF\xD9", "\xFF\xDA", "\xFF\xFF\xFF\xD3", "\xFF\xC4"};
    uint32_t random = 12345;
    for (const sCase& c : Cases()) {
        const std::string file = Written(c);
        for (const auto& scan : ScanData(file)) {
            const size_t length = scan.second - scan.first;
            for (int i = 0; i < 3 && length > 0; ++i) {
                const size_t at = scan.first + Next(random) % length;
                Same(file.substr(0, at), std::string(c.what) + ", cut at " + std::to_string(at));
                std::string flipped = file;
                flipped[at] = char(flipped[at] ^ (1 << (Next(random) % 8)));
                Same(flipped, std::string(c.what) + ", bit changed at " + std::to_string(at));
                const char* marker = inserted[Next(random) % 6];
                Same(file.substr(0, at) + marker + file.substr(at),
                     std::string(c.what) + ", " + std::to_string(uint8_t(marker[1])) + " at " + std::to_string(at));
            }
        }
    }
}

// A file written by hand: tables that leave codes unused (so that random
// bits meet codes that are none) and hold codes longer than one look-up,
// and scans of random bits, which make runs past the band's end, end-of-band
// runs past the last block, refinements of the wrong size, and restart
// markers out of turn.
std::string Segment(uint8_t marker, const std::string& body)
{
    const size_t n = body.size() + 2;
    return std::string{char(0xFF), char(marker), char(n >> 8), char(n & 0xFF)} + body;
}

std::string HuffmanTable(int cls, int id, const std::vector<int>& counts, const std::vector<uint8_t>& symbols)
{
    std::string body{char(cls << 4 | id)};
    for (int l = 0; l < 16; ++l)
        body += char(l < int(counts.size()) ? counts[l] : 0);
    body.append(symbols.begin(), symbols.end());
    return Segment(0xC4, body);
}

std::string Stuffed(const std::string& bytes)
{
    std::string out;
    for (char b : bytes) {
        out += b;
        if (uint8_t(b) == 0xFF)
            out += char(0);
    }
    return out;
}

std::string Crafted(uint32_t seed, bool colour, int restart)
{
    std::string f = "\xFF\xD8";
    f += Segment(0xDB, std::string(1, 0) + std::string(64, 1));
    const int n = colour ? 3 : 1;
    std::string frame{8, 0, 21, 0, 27, char(n)};
    for (int c = 0; c < n; ++c)
        frame += std::string{char(c + 1), char(c == 0 && colour ? 0x22 : 0x11), 0};
    f += Segment(0xC2, frame);
    // Table 0: a few short codes and room for none longer. Table 1: one
    // code of each length from 1 to 11, then two or one of each from 13 to
    // 16, beyond one look-up, with room left for none.
    const std::vector<int> chain = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 2, 2, 1, 1};
    f += HuffmanTable(0, 0, {1, 1, 1}, {0, 3, 15});
    f += HuffmanTable(0, 1, chain, {2, 0, 1, 5, 7, 11, 3, 4, 9, 12, 6, 8, 10, 13, 14, 15, 1});
    f += HuffmanTable(1, 0, {0, 2, 2, 1}, {0x01, 0x00, 0x11, 0xF0, 0x3F});
    f += HuffmanTable(1, 1, chain,
                      {0x01, 0x00, 0x02, 0x11, 0xF0, 0x21, 0x05, 0xE0, 0x1A, 0x10, 0x0F, 0x31, 0x12, 0x03, 0xD0,
                       0x2F, 0x41});
    if (restart)
        f += Segment(0xDD, std::string{char(restart >> 8), char(restart & 0xFF)});
    std::vector<sJpegScan> script = DeepScript(!colour);
    uint32_t x = seed;
    for (const sJpegScan& s : script) {
        std::string header{char(s.count)};
        const int table = int(Next(x) % 2);
        for (int i = 0; i < s.count; ++i)
            header += std::string{char(s.component[i] + 1), char(table << 4 | table)};
        header += std::string{char(s.ss), char(s.se), char(s.ah << 4 | s.al)};
        f += Segment(0xDA, header);
        const size_t bytes = Next(x) % 300;
        std::string data;
        for (size_t i = 0; i < bytes; ++i) {
            // Zero bytes make long end-of-band runs; runs of one bits, the
            // longest codes and the bits that are no code.
            const uint32_t pick = Next(x) % 8;
            data += char(pick < 2 ? 0 : pick < 4 ? 0xFF : Next(x));
            if (restart && Next(x) % 40 == 0)
                f += Stuffed(data), data.clear(), f += std::string{char(0xFF), char(0xD0 + Next(x) % 8)};
        }
        f += Stuffed(data);
    }
    return f + "\xFF\xD9";
}

TEST(JpegScans, RandomScanDataDecodesAsLibjpegDoes)
{
    for (uint32_t seed = 1; seed <= 300; ++seed)
        Same(Crafted(seed, seed % 2 == 0, seed % 3 == 0 ? 0 : int(seed % 5 + 1)), "random scans, seed " + std::to_string(seed));
}

// DC differences adding up past what an int holds are refused.
TEST(JpegScans, RunawayDcIsRefusedAsLibjpegDoes)
{
    std::string f = "\xFF\xD8";
    f += Segment(0xDB, std::string(1, 0) + std::string(64, 1));
    // 2056 x 2048 grey: 65,792 blocks.
    f += Segment(0xC2, std::string{8, 0x08, 0x00, 0x08, 0x08, 1, 1, 0x11, 0});
    f += HuffmanTable(0, 0, {1}, {15});
    f += Segment(0xDA, std::string{1, 1, 0, 0, 0, 0});
    // Code 0, then 15 one bits: +32767 in each block.
    std::string data;
    for (int i = 0; i < 65792 / 2; ++i)
        data += std::string{0x7F, char(0xFF), 0x7F, char(0xFF)};
    f += Stuffed(data) + "\xFF\xD9";
    EXPECT_FALSE(Same(f, "runaway DC"));
}

} // namespace
