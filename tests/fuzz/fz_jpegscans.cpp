// The progressive scan decoder against libjpeg's own on the same bytes:
// any difference in the image, or in whether and why the file is refused,
// ends the run. An input that is a JPEG file is decoded as it is; any other
// input becomes the scan data of one of a few progressive files (its first
// byte picks which), shared out among their scans as it comes, markers and
// all.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fz_support.h"
#include "platform/d3d9/d3dx_decodebudget.h"
#include "platform/d3d9/d3dx_jpeg.h"
#include "platform/d3d9/d3dx_jpegscans.h"
#include "t_imagefiles.h"

namespace {

using IMAGEFILES::sJpegScan;
using IMAGEFILES::sJpegSettings;

// A file cut into what comes before each scan's data: the headers up to
// and including the first scan's, then each later scan's header.
struct sShape {
    std::vector<std::string> headers;
};

std::vector<uint8_t> Picture(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out(size_t(width) * height * 3);
    uint32_t x = 7;
    for (size_t i = 0; i < out.size(); ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        out[i] = uint8_t(i % 3 == 0 ? x : i / 7);
    }
    return out;
}

// Where the entropy-coded data from `begin` ends: at the first marker that
// is not a restart.
size_t DataEnd(const std::string& f, size_t begin)
{
    size_t end = begin;
    while (end + 1 < f.size() &&
           !(uint8_t(f[end]) == 0xFF && uint8_t(f[end + 1]) != 0 && (uint8_t(f[end + 1]) & 0xF8) != 0xD0))
        ++end;
    return end;
}

sShape Shape(const std::string& f)
{
    sShape s;
    size_t from = 0;
    for (size_t at = f.find("\xFF\xDA"); at != std::string::npos; at = f.find("\xFF\xDA", at + 2)) {
        const size_t data = at + 2 + (uint8_t(f[at + 2]) << 8 | uint8_t(f[at + 3]));
        // Everything between one scan's data and the next (tables, restart
        // interval, the scan header) stays.
        s.headers.push_back(f.substr(from, data - from));
        from = DataEnd(f, data);
        at = from - 2;   // the next header is searched for from here
    }
    return s;
}

const std::vector<sShape>& Shapes()
{
    static std::vector<sShape> shapes;
    if (!shapes.empty())
        return shapes;
    sJpegSettings usual;
    usual.quality = 90;
    usual.lumaH = usual.lumaV = 2;
    usual.progressive = true;
    shapes.push_back(Shape(IMAGEFILES::Jpeg(40, 24, Picture(40, 24), false, usual)));
    sJpegSettings restarts = usual;
    restarts.restartMcus = 2;
    restarts.lumaV = 1;
    shapes.push_back(Shape(IMAGEFILES::Jpeg(33, 17, Picture(33, 17), false, restarts)));
    sJpegSettings deep;
    deep.script = {{1, {0}, 0, 0, 0, 2}, {1, {0}, 1, 9, 0, 3}, {1, {0}, 10, 63, 0, 2}, {1, {0}, 1, 9, 3, 2},
                   {1, {0}, 1, 63, 2, 1},  {1, {0}, 0, 0, 2, 1},  {1, {0}, 1, 63, 1, 0},  {1, {0}, 0, 0, 1, 0}};
    deep.restartMcus = 3;
    shapes.push_back(Shape(IMAGEFILES::Jpeg(24, 24, Picture(24, 24), true, deep)));
    return shapes;
}

struct sResult {
    bool ok = false;
    std::string error;
    std::vector<uint8_t> rgba;
};

sResult Decode(const std::string& file, bool scanDecoder)
{
    sResult r;
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    uint32_t width = 0, height = 0;
    if (!D3DX::ReadJpegSize(data, file.size(), &width, &height, &r.error))
        return r;
    // Small images only: a large one costs time and shows nothing more.
    D3DX::cDecodeBudget budget(8u << 20);
    D3DX::cJpegScanDecoder::Enable(scanDecoder);
    unsigned char* pixels = D3DX::DecodeJpeg(data, file.size(), width, height, budget, &r.error);
    D3DX::cJpegScanDecoder::Enable(true);
    if (pixels) {
        r.ok = true;
        r.rgba.assign(pixels, pixels + size_t(width) * height * 4);
        budget.Free(pixels);
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string file;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
        file.assign(reinterpret_cast<const char*>(data), size);
    } else {
        const sShape& shape = Shapes()[data[0] % Shapes().size()];
        const size_t rest = size - 1;
        const size_t n = shape.headers.size();
        for (size_t i = 0; i < n; ++i)
            file += shape.headers[i] +
                    std::string(reinterpret_cast<const char*>(data) + 1 + rest * i / n, rest * (i + 1) / n - rest * i / n);
        file += "\xFF\xD9";
    }
    const sResult mine = Decode(file, true);
    const sResult reference = Decode(file, false);
    if (mine.ok != reference.ok || mine.error != reference.error || mine.rgba != reference.rgba)
        std::abort();
    return 0;
}
