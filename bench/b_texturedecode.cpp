// Texture-file decoding at its worst: files built to cost a decoder much
// work (text chunks that inflate to megabytes, image data that goes on far
// past the last row, image data of blocks that inflate to nothing, runs and
// scans without end, arithmetic-coded JPEG), the largest images of each
// type, and for each type the costliest file of a few pixels that its cap
// admits (chunks, markers, run-length codes, comments or padding filling
// the rest), each decoded (or refused) from memory. Each row is the CPU time
// of one decode on this thread: libpng's and libjpeg's work, ours, and the
// page faults of the memory the decode takes; the texture is not made. A
// plain 1024 x 1024 PNG is the reference in the same run.
#include <benchmark/benchmark.h>
#include <png.h>

#include <map>
#include <string>
#include <vector>

#include "platform/d3dx9/d3dx_file.h"
#include "platform/d3dx9/d3dx_image.h"
#include "platform/d3dx9/d3dx_jpeg.h"
#include "t_imagefiles.h"

namespace {

using namespace IMAGEFILES;

const uint32_t kSide = 4096;
// The blocks of one component of a 4096 x 4096 image, and the most the scans
// of a colour one without subsampling may visit.
const uint64_t kBlocksPerComponent = uint64_t(kSide / 8) * (kSide / 8);
const uint64_t kMaxColourVisits = D3DX::kMaxJpegPassesPerBlock * 3 * kBlocksPerComponent;

std::string Repeat(const std::string& part, size_t count)
{
    std::string out;
    out.reserve(part.size() * count);
    for (size_t i = 0; i < count; ++i)
        out += part;
    return out;
}

// A 4096 x 4096 colour JPEG that is only headers: the tables of a small
// progressive file, its frame made 4096 x 4096, then `scans` copies of the
// last scan's header (a refinement of all luminance coefficients) with no
// data between them.
std::string JpegEmptyScans(size_t scans)
{
    const std::string small = Jpeg(64, 64, Noise(64 * 64 * 3), false, true);
    std::string header = small.substr(0, small.find("\xFF\xDA"));
    const size_t frame = header.find("\xFF\xC2");
    header.replace(frame + 5, 4, std::string{char(kSide >> 8), 0, char(kSide >> 8), 0});
    const size_t lastScan = small.rfind("\xFF\xDA");
    const size_t tables = small.rfind("\xFF\xC4", lastScan);
    const size_t scanEnd = lastScan + 2 + (uint8_t(small[lastScan + 2]) << 8 | uint8_t(small[lastScan + 3]));
    return header + Repeat(small.substr(tables, scanEnd - tables), scans) + "\xFF\xD9";
}

// A 4096 x 4096 progressive JPEG of noise whose costliest scan (the last: a
// refinement of every luminance coefficient) comes again until the scans
// together go over the image's blocks `visits` times.
std::string JpegRepeatedScan(uint64_t visits)
{
    const std::string p = Jpeg(kSide, kSide, Noise(size_t(kSide) * kSide * 3), false, true);
    const uint64_t perScan = kBlocksPerComponent;
    // The ordinary scans: DC first and refined (every component), the other
    // eight each of one component.
    const uint64_t ordinary = 2 * 3 * perScan + 8 * perScan;
    const size_t last = p.rfind("\xFF\xDA");
    const std::string scan = p.substr(last, p.size() - 2 - last);
    const size_t more = visits > ordinary ? size_t((visits - ordinary) / perScan) : 0;
    return p.substr(0, p.size() - 2) + Repeat(scan, more) + "\xFF\xD9";
}

// Writes bits high first into entropy-coded bytes (a 0xFF byte followed by
// a stuffed zero).
class cScanBits
{
public:
    void Put(uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = uint8_t(byte_ << 1 | ((value >> i) & 1));
            if (++bits_ == 8) {
                out_ += char(byte_);
                if (byte_ == 0xFF)
                    out_ += '\0';
                byte_ = 0;
                bits_ = 0;
            }
        }
    }
    // Pads the last byte with one bits, as an encoder does.
    const std::string& Done()
    {
        while (bits_ != 0)
            Put(1, 1);
        return out_;
    }

private:
    std::string out_;
    uint8_t byte_ = 0;
    int bits_ = 0;
};

// The costliest a progressive colour 4096 x 4096 file gets for libjpeg's
// decoder per block visited: noise at quality 100 whose first scans set all
// 63 coefficients of every block, then refinement scans of every luminance
// coefficient (a progression an encoder would never write, which libjpeg
// warns of and decodes) until the scans together reach the block-visit
// limit. Each refinement scan is end-of-band runs of 32,767 blocks and a
// correction bit for each of a block's 63 coefficients: decoding it visits
// every coefficient of every block and reads a bit for each.
std::string JpegRefinementOfEveryCoefficient()
{
    IMAGEFILES::sJpegSettings settings;
    settings.script = {{3, {0, 1, 2}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}, {1, {1}, 1, 63, 0, 0},
                       {1, {2}, 1, 63, 0, 0}};
    std::string f = Jpeg(kSide, kSide, Noise(size_t(kSide) * kSide * 3), false, settings);
    f.resize(f.size() - 2);   // the end of the image comes after the scans added
    // AC table 0 holding one symbol, a run of 16,384 blocks and more (its
    // count in the next 14 bits), with the one-bit code 0.
    const std::string table = std::string("\xFF\xC4\x00\x14\x10\x01", 6) + std::string(15, '\0') + "\xE0";
    const std::string header("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x10", 10);
    const uint64_t perScan = kBlocksPerComponent;
    uint32_t x = 99;
    for (uint64_t visits = 6 * perScan; visits + perScan <= kMaxColourVisits; visits += perScan) {
        cScanBits bits;
        for (uint64_t left = perScan; left > 0;) {
            // The last run, shorter, is given as 16,384 blocks: a run goes
            // no further than its scan.
            const uint32_t run = uint32_t(left < 32767 ? left : 32767);
            bits.Put(0, 1);
            bits.Put(run < 16384 ? 0 : run - 16384, 14);
            for (uint32_t block = 0; block < run; ++block, --left)
                for (int k = 0; k < 63; ++k) {
                    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                    bits.Put(x & 1, 1);
                }
        }
        f += table + header + bits.Done();
    }
    return f + "\xFF\xD9";
}

// A baseline colour JPEG of noise at quality 100 whose Huffman tables give
// every symbol the longest code there is (16 bits), so that no symbol is
// found by a decoder's quick look at the next few bits. (libjpeg makes its
// own tables for progressive files.)
std::string JpegLongestCodes(uint32_t side)
{
    IMAGEFILES::sJpegSettings settings;
    settings.longestCodes = true;
    return Jpeg(side, side, Noise(size_t(side) * side * 3), false, settings);
}

// `part` again and again, to `bytes` at most.
std::string Fill(const std::string& part, size_t bytes)
{
    return Repeat(part, bytes / part.size());
}

// A 1 x 1 BMP of 8-bit indices, run-length coded: `code` again and again to
// its cap, then the end of the image.
std::string Bmp1x1Rle8(const std::string& code)
{
    const std::string bits = Fill(code, D3DX::kMaxBmpFileBytes - 54 - 1024 - 2) + std::string{0, 1};
    return "BM" + Le32(uint32_t(54 + 1024 + bits.size())) + Le32(0) + Le32(54 + 1024) + Le32(40) + Le32(1) +
           Le32(1) + Le16(1) + Le16(8) + Le32(1) + Le32(uint32_t(bits.size())) + Le32(0) + Le32(0) + Le32(0) +
           Le32(0) + std::string(1024, '\x40') + bits;
}

// Each file is built once, on first use.
const std::string& File(const std::string& name)
{
    static std::map<std::string, std::string> files;
    auto found = files.find(name);
    if (found != files.end())
        return found->second;
    std::string& f = files[name];
    if (name == "png reference 1024") {
        f = Png(1024, 1024, PNG_COLOR_TYPE_RGB, 8, false, Noise(1024 * 1024 * 3));
    } else if (name == "png 100 zTXt") {
        f = PngWithChunksBefore(Repeat(ZtxtChunk(8u << 20), 100));
    } else if (name == "png 1000 zTXt") {
        f = PngWithChunksBefore(Repeat(ZtxtChunk(8u << 20), 1000));
    } else if (name == "png 1000 iTXt") {
        f = PngWithChunksBefore(Repeat(ItxtChunk(8u << 20), 1000));
    } else if (name == "png 1x1, 1 GiB past the row") {
        f = PngWithExtraData(uint64_t(1) << 30);
    } else if (name == "png 1x1, 16 GiB past the row") {
        f = PngWithExtraData(uint64_t(16) << 30);
    } else if (name == "png 64 MiB: 1000 zTXt, 56 GiB past the row") {
        f = PngWithExtraData(uint64_t(56) << 30, Repeat(ZtxtChunk(8u << 20), 1000));
    } else if (name == "png 2x2 behind empty unknown chunks to its cap") {
        f = PngWithChunksBefore(Fill(PngChunk("teSt", ""), D3DX::kMaxPngFileBytes - 200));
    } else if (name == "png 4096 rgba") {
        f = Png(kSide, kSide, PNG_COLOR_TYPE_RGBA, 8, false, Noise(size_t(kSide) * kSide * 4));
    } else if (name == "jpeg 4096 baseline") {
        f = Jpeg(kSide, kSide, Noise(size_t(kSide) * kSide * 3), false, false);
    } else if (name == "jpeg 4096 baseline, every code 16 bits") {
        f = JpegLongestCodes(kSide);
    } else if (name == "jpeg 1024 progressive, 100 scans") {
        const std::string p = Jpeg(1024, 1024, Noise(1024 * 1024 * 3), false, true);
        const size_t last = p.rfind("\xFF\xDA");
        f = p.substr(0, p.size() - 2) + Repeat(p.substr(last, p.size() - 2 - last), 90) + "\xFF\xD9";
    } else if (name == "jpeg 2048 progressive") {
        f = Jpeg(2048, 2048, Noise(2048 * 2048 * 3), false, true);
    } else if (name == "jpeg 2048 progressive, 100 scans") {
        const std::string p = Jpeg(2048, 2048, Noise(2048 * 2048 * 3), false, true);
        const size_t last = p.rfind("\xFF\xDA");
        f = p.substr(0, p.size() - 2) + Repeat(p.substr(last, p.size() - 2 - last), 90) + "\xFF\xD9";
    } else if (name == "png 1x1 after empty blocks to its cap") {
        f = PngAfterEmptyBlocks(1, D3DX::kMaxPngFileBytes - 4096);
    } else if (name == "png 4096 after 80 MiB of empty blocks") {
        f = PngAfterEmptyBlocks(kSide, 80u << 20);
    } else if (name == "png 4096 grey rows, then 16 MiB of empty blocks") {
        f = PngRowsThenEmptyBlocks(kSide, 16u << 20, false);
    } else if (name == "jpeg 4096 progressive") {
        f = Jpeg(kSide, kSide, Noise(size_t(kSide) * kSide * 3), false, true);
    } else if (name == "jpeg 4096 progressive, one scan repeated to the block-visit limit") {
        f = JpegRepeatedScan(kMaxColourVisits);
    } else if (name == "jpeg 4096 progressive, every coefficient refined to the block-visit limit") {
        f = JpegRefinementOfEveryCoefficient();
    } else if (name == "jpeg 4096 empty refinement scans to the block-visit limit") {
        f = JpegEmptyScans(size_t(kMaxColourVisits / kBlocksPerComponent));
    } else if (name == "jpeg 4096 header alone") {
        f = JpegEmptyScans(1);
    } else if (name == "jpeg arithmetic 4096, cut after 4 KB of scan data") {
        const std::string a = Jpeg(kSide, kSide, Noise(size_t(kSide) * kSide * 3), false, false, true);
        f = a.substr(0, a.find("\xFF\xDA") + 4096);
    } else if (name == "jpeg arithmetic 4096") {
        f = Jpeg(kSide, kSide, Noise(size_t(kSide) * kSide * 3), false, false, true);
    } else if (name == "jpeg arithmetic progressive 2048") {
        f = Jpeg(2048, 2048, Noise(2048 * 2048 * 3), false, true, true);
    } else if (name == "tga 4096 32-bit") {
        f = std::string{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0} + Le16(kSide) + Le16(kSide) + std::string{32, 0x28} +
            std::string(size_t(kSide) * kSide * 4, 'x');
    } else if (name == "tga 4096 run-length to its cap") {
        f = std::string{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0} + Le16(kSide) + Le16(kSide) + std::string{32, 0x28} +
            Fill(std::string{char(0xFF), 1, 2, 3, 4}, D3DX::kMaxTgaFileBytes - 18);
    } else if (name == "bmp 4096 rle8, literals to its cap") {
        const std::string literal = std::string{0, char(255)} + std::string(256, 1);
        const std::string bits = Fill(literal, D3DX::kMaxBmpFileBytes - 54 - 1024);
        f = "BM" + Le32(uint32_t(54 + 1024 + bits.size())) + Le32(0) + Le32(54 + 1024) + Le32(40) + Le32(kSide) +
            Le32(kSide) + Le16(1) + Le16(8) + Le32(1) + Le32(uint32_t(bits.size())) + Le32(0) + Le32(0) + Le32(0) +
            Le32(0) + std::string(1024, '\x40') + bits;
    } else if (name == "bmp 4096 rle8, moves by nothing to its cap") {
        const std::string bits = Fill(std::string{0, 2, 0, 0}, D3DX::kMaxBmpFileBytes - 54 - 1024);
        f = "BM" + Le32(uint32_t(54 + 1024 + bits.size())) + Le32(0) + Le32(54 + 1024) + Le32(40) + Le32(kSide) +
            Le32(kSide) + Le16(1) + Le16(8) + Le32(1) + Le32(uint32_t(bits.size())) + Le32(0) + Le32(0) + Le32(0) +
            Le32(0) + std::string(1024, '\x40') + bits;
    } else if (name == "dds 4096 a8r8g8b8 with mips") {
        size_t bytes = 0;
        for (uint32_t s = kSide; s >= 1; s /= 2)
            bytes += size_t(s) * s * 4;
        f = "DDS " + Le32(124) + Le32(0x2100F) + Le32(kSide) + Le32(kSide) + Le32(kSide * 4) + Le32(0) + Le32(13);
        f.resize(76, '\0');
        f += Le32(32) + Le32(0x41) + Le32(0) + Le32(32) + Le32(0xFF0000) + Le32(0xFF00) + Le32(0xFF) +
             Le32(0xFF000000) + Le32(0x401008) + std::string(16, '\0') + std::string(bytes, 'x');
    } else if (name == "dds 4096 dxt5") {
        f = "DDS " + Le32(124) + Le32(0x81007) + Le32(kSide) + Le32(kSide) + Le32(kSide * kSide) + Le32(0) + Le32(0);
        f.resize(76, '\0');
        f += Le32(32) + Le32(0x4) + "DXT5" + std::string(20, '\0') + Le32(0x1000) + std::string(16, '\0');
        const std::vector<uint8_t> blocks = Noise(size_t(kSide) * kSide);
        f += std::string(blocks.begin(), blocks.end());
    } else if (name == "ppm 4096 16-bit") {
        f = "P6 4096 4096 65535\n" + std::string(size_t(kSide) * kSide * 6, 'x');
    } else if (name == "png 4096 16-bit rgba stored") {
        f = PngStored(kSide, kSide, PNG_COLOR_TYPE_RGBA, 16, Noise(size_t(kSide) * kSide * 8));
    } else if (name == "pfm 4096 colour") {
        f = "PF\n4096 4096\n-1.0\n" + std::string(size_t(kSide) * kSide * 12, '\x3E');
    } else if (name == "hdr 4096 flat") {
        const std::vector<uint8_t> pixels = Noise(size_t(kSide) * kSide * 4);
        f = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 4096 +X 4096\n" + std::string(pixels.begin(), pixels.end());
        f[f.find("+X 4096\n") + 8] = 0;   // a first pixel that is not the start of a run-length row
    } else if (name == "hdr 4096 run-length, literals") {
        // Each channel of each row in literals of 128 bytes of noise.
        const std::vector<uint8_t> noise = Noise(128);
        std::string channel;
        for (uint32_t x = 0; x < kSide; x += 128)
            channel += char(128) + std::string(noise.begin(), noise.end());
        const std::string row = std::string{2, 2, char(kSide >> 8), 0} + Repeat(channel, 4);
        f = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 4096 +X 4096\n" + Repeat(row, kSide);
    } else if (name == "jpeg 8x8 behind restart markers to its cap") {
        // Each two bytes a marker, before the frame header: walked by our
        // header reader and by libjpeg.
        const std::string j = Jpeg(8, 8, Noise(8 * 8 * 3), false, false);
        f = j.substr(0, 2) + Fill(std::string("\xFF\xD0", 2), D3DX::kMaxJpegFileBytes - j.size()) + j.substr(2);
    } else if (name == "jpeg 8x8 behind fill bytes to its cap") {
        // 0xFF bytes before the first marker after the start of the image.
        const std::string j = Jpeg(8, 8, Noise(8 * 8 * 3), false, false);
        f = j.substr(0, 2) + std::string(D3DX::kMaxJpegFileBytes - j.size(), '\xFF') + j.substr(2);
    } else if (name == "bmp 1x1 rle8, runs past the row to its cap") {
        f = Bmp1x1Rle8(std::string{1, 0});
    } else if (name == "tga 1x1 behind a full colour map, padded to its cap") {
        // 16-bit indices into 65,535 entries of 32 bits.
        f = std::string{0, 1, 1, 0, 0, char(0xFF), char(0xFF), 32, 0, 0, 0, 0} + Le16(1) + Le16(1) +
            std::string{16, 0x28} + std::string(65535 * 4, 'm') + std::string(2, '\0');
        f.resize(D3DX::kMaxTgaFileBytes, 'p');
    } else if (name == "dds 1x1, padded to its cap") {
        f = "DDS " + Le32(124) + Le32(0x100F) + Le32(1) + Le32(1) + Le32(4) + Le32(0) + Le32(0);
        f.resize(76, '\0');
        f += Le32(32) + Le32(0x41) + Le32(0) + Le32(32) + Le32(0xFF0000) + Le32(0xFF00) + Le32(0xFF) +
             Le32(0xFF000000) + Le32(0x1000) + std::string(16, '\0') + "xxxx";
        f.resize(D3DX::kMaxDdsFileBytes, 'p');
    } else if (name == "ppm 1x1 behind one-character comments to its cap") {
        f = "P6" + Fill("#\n", D3DX::kMaxPnmFileBytes - 16) + "1 1 255\nxyz";
    } else if (name == "pfm 1x1 behind white space to its cap") {
        f = "PF" + std::string(D3DX::kMaxPfmFileBytes - 32, ' ') + "1 1 -1.0\n" + std::string(12, '\0');
    } else if (name == "hdr 1x1 behind 1 MiB of one-character comments, padded to its cap") {
        // The longest header taken, of the costliest lines.
        f = "#?RADIANCE\n" + Fill("#\n", (1u << 20) - 64) + "FORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n\x01\x01\x01\x01";
        f.resize(D3DX::kMaxHdrFileBytes, 'p');
    }
    return f;
}

void BM_Decode(benchmark::State& state, const std::string& name)
{
    const std::string& file = File(name);
    bool decoded = false;
    for (auto _ : state) {
        D3DX::cImage image;
        decoded = image.Decode(file);
        benchmark::DoNotOptimize(image.Rgba());
    }
    state.counters["file_MiB"] = double(file.size()) / (1 << 20);
    state.counters["decoded"] = decoded ? 1 : 0;
}

const char* const kFiles[] = {
    "png reference 1024",
    "png 100 zTXt",
    "png 1000 zTXt",
    "png 1000 iTXt",
    "png 1x1, 1 GiB past the row",
    "png 1x1, 16 GiB past the row",
    "png 64 MiB: 1000 zTXt, 56 GiB past the row",
    "png 2x2 behind empty unknown chunks to its cap",
    "png 4096 rgba",
    "png 1x1 after empty blocks to its cap",
    "png 4096 after 80 MiB of empty blocks",
    "png 4096 grey rows, then 16 MiB of empty blocks",
    "jpeg 4096 baseline",
    "jpeg 4096 progressive",
    "jpeg 4096 progressive, one scan repeated to the block-visit limit",
    "jpeg 4096 progressive, every coefficient refined to the block-visit limit",
    "jpeg 4096 empty refinement scans to the block-visit limit",
    "jpeg 4096 baseline, every code 16 bits",
    "jpeg 4096 header alone",
    "jpeg arithmetic 4096, cut after 4 KB of scan data",
    "jpeg arithmetic 4096",
    "jpeg arithmetic progressive 2048",
    "jpeg 1024 progressive, 100 scans",
    "jpeg 2048 progressive",
    "jpeg 2048 progressive, 100 scans",
    "tga 4096 32-bit",
    "tga 4096 run-length to its cap",
    "bmp 4096 rle8, literals to its cap",
    "bmp 4096 rle8, moves by nothing to its cap",
    "dds 4096 a8r8g8b8 with mips",
    "dds 4096 dxt5",
    "ppm 4096 16-bit",
    "png 4096 16-bit rgba stored",
    "pfm 4096 colour",
    "hdr 4096 flat",
    "hdr 4096 run-length, literals",
    "jpeg 8x8 behind restart markers to its cap",
    "jpeg 8x8 behind fill bytes to its cap",
    "bmp 1x1 rle8, runs past the row to its cap",
    "tga 1x1 behind a full colour map, padded to its cap",
    "dds 1x1, padded to its cap",
    "ppm 1x1 behind one-character comments to its cap",
    "pfm 1x1 behind white space to its cap",
    "hdr 1x1 behind 1 MiB of one-character comments, padded to its cap",
};

const int kRegistered = [] {
    for (const char* name : kFiles)
        benchmark::RegisterBenchmark(name, BM_Decode, std::string(name))->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace
