// The whole texture path the game's loader takes for the largest images and
// the crafted files: the file read from disk, decoded (or refused), the
// texture made, filled and its mip chain built, on an offscreen device. Each
// row is the process's CPU time for one load: the decode, the GL driver's
// threads and the page faults of all the memory the load touches, the
// driver's copy of the texture included.
//
// The files are written once to <build>/bench-textures/ and kept there, so a
// later run (say, one case alone under /usr/bin/time for its peak memory)
// only loads them.
#include <benchmark/benchmark.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/b_benchdevice.h"
#include "platform/d3dx9/d3dx9.h"
#include "t_imagefiles.h"

namespace {

using namespace IMAGEFILES;

const uint32_t kSide = 4096;

// A picture that compresses as photographs do: smooth gradients and a
// little noise.
std::vector<uint8_t> Picture(uint32_t side, int channels)
{
    std::vector<uint8_t> out(size_t(side) * side * channels);
    const std::vector<uint8_t> noise = Noise(4096);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
            for (int c = 0; c < channels; ++c)
                out[(size_t(y) * side + x) * channels + c] =
                    uint8_t((x * (c + 1) + y * (3 - c)) / 32 + noise[(x * 7 + y * 13 + c) % 4096] % 8);
    return out;
}

std::string Make(const std::string& name)
{
    if (name == "png 4096 rgba picture")
        return Png(kSide, kSide, PNG_COLOR_TYPE_RGBA, 8, false, Picture(kSide, 4));
    if (name == "jpeg 4096 baseline picture")
        return Jpeg(kSide, kSide, Picture(kSide, 3), false, false);
    if (name == "jpeg 4096 progressive picture")
        return Jpeg(kSide, kSide, Picture(kSide, 3), false, true);
    // The densest an ordinary encoder makes: noise at quality 100, without
    // subsampling.
    if (name == "jpeg 4096 progressive noise")
        return Jpeg(kSide, kSide, Noise(size_t(kSide) * kSide * 3), false, true);
    if (name == "tga 4096 32-bit")
        return std::string{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0} + Le16(kSide) + Le16(kSide) + std::string{32, 0x28} +
               std::string(size_t(kSide) * kSide * 4, 'x');
    if (name == "bmp 4096 rle8, 1080 bytes")
        return "BM" + Le32(54 + 1024 + 2) + Le32(0) + Le32(54 + 1024) + Le32(40) + Le32(kSide) + Le32(kSide) +
               Le16(1) + Le16(8) + Le32(1) + Le32(2) + Le32(0) + Le32(0) + Le32(0) + Le32(0) +
               std::string(1024, '\x40') + std::string{0, 1};
    if (name == "jpeg 4096 header alone") {
        const std::string whole = Jpeg(64, 64, Noise(64 * 64 * 3), false, false);
        std::string header = whole.substr(0, whole.find("\xFF\xDA"));
        const size_t frame = header.find("\xFF\xC0");
        header.replace(frame + 5, 4, std::string{char(kSide >> 8), char(kSide & 255), char(kSide >> 8), 0});
        const size_t scan = whole.find("\xFF\xDA");
        return header + whole.substr(scan, 2 + (uint8_t(whole[scan + 2]) << 8 | uint8_t(whole[scan + 3])));
    }
    if (name == "png 4096 after 64 MiB of empty blocks")
        return PngAfterEmptyBlocks(kSide, 64u << 20);
    return std::string();
}

const char* const kFiles[] = {
    "png 4096 rgba picture",
    "jpeg 4096 baseline picture",
    "jpeg 4096 progressive picture",
    "jpeg 4096 progressive noise",
    "tga 4096 32-bit",
    "bmp 4096 rle8, 1080 bytes",
    "jpeg 4096 header alone",
    "png 4096 after 64 MiB of empty blocks",
};

// The file's name in the folder, made if it is not there yet.
std::string FileName(const std::string& name)
{
    std::string file;
    for (char c : name)
        file += (c == ' ' || c == ',') ? '-' : c;
    file += ".img";
    struct stat st;
    if (stat(file.c_str(), &st) != 0) {
        const std::string bytes = Make(name);
        std::ofstream(file + ".part", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        std::rename((file + ".part").c_str(), file.c_str());
    }
    return file;
}

void BM_Load(benchmark::State& state, const std::string& name)
{
    BENCHSUPPORT::UseOffscreenDriver();
    const std::string folder = BENCHSUPPORT::RunFolder() + "/../bench-textures";
    mkdir(folder.c_str(), 0755);
    if (chdir(folder.c_str()) != 0) {
        state.SkipWithError("no folder for the files");
        return;
    }
    const std::string file = FileName(name);
    BENCHSUPPORT::cBenchDevice device(64, 48);
    if (!device.ok()) {
        state.SkipWithError("no device");
        return;
    }
    bool loaded = false;
    for (auto _ : state) {
        IDirect3DTexture9* texture = nullptr;
        loaded = SUCCEEDED(D3DXCreateTextureFromFileA(device.device(), file.c_str(), &texture));
        if (texture)
            texture->Release();
    }
    state.counters["loaded"] = loaded ? 1 : 0;
    state.counters["decode_MiB"] = double(D3DX::LastTextureFile().decodePeakBytes) / (1 << 20);
}

const int kRegistered = [] {
    for (const char* name : kFiles)
        benchmark::RegisterBenchmark(name, BM_Load, std::string(name))
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    return 0;
}();

} // namespace
