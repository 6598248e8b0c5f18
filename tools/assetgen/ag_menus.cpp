// Textures of the star-base menu widgets:
// - data/texture/hud6.png: the number select's arrows, the up arrow in the
//   upper half and the down arrow in the lower half.
// - data/texture/effect8.png: the tree menu's expander icons, a boxed "+"
//   (collapsed) in the upper half and a boxed "-" (expanded) in the lower
//   half. Both are symmetric top to bottom, so the tree's flipped texture
//   coordinates show them the same way.
#include "tools/assetgen/assetgen.h"

#include <algorithm>
#include <cmath>

namespace ASSETGEN {

namespace {

const int kSize = 32;   // each half is kSize x kSize
const int kSamples = 4;

typedef bool (*tShape)(double x, double y);   // x, y in 0..1 within a half

// Up-pointing triangle with a little margin.
bool UpArrow(double x, double y)
{
    const double top = 0.15, bottom = 0.85;
    if (y < top || y > bottom)
        return false;
    const double half = 0.4 * (y - top) / (bottom - top);
    return std::fabs(x - 0.5) <= half;
}

bool DownArrow(double x, double y)
{
    return UpArrow(x, 1.0 - y);
}

bool Box(double x, double y)
{
    const double outer = 0.12, inner = 0.2;
    const bool inOuter = x >= outer && x <= 1 - outer && y >= outer && y <= 1 - outer;
    const bool inInner = x > inner && x < 1 - inner && y > inner && y < 1 - inner;
    return inOuter && !inInner;
}

bool Minus(double x, double y)
{
    return Box(x, y) || (x >= 0.3 && x <= 0.7 && std::fabs(y - 0.5) <= 0.05);
}

bool Plus(double x, double y)
{
    return Minus(x, y) || (y >= 0.3 && y <= 0.7 && std::fabs(x - 0.5) <= 0.05);
}

// Two halves stacked, white shapes with smooth edges on a clear background.
std::vector<uint8_t> Stack(tShape upper, tShape lower)
{
    std::vector<uint8_t> rgba(size_t(kSize) * kSize * 2 * 4, 0);
    for (int y = 0; y < 2 * kSize; ++y) {
        tShape shape = y < kSize ? upper : lower;
        for (int x = 0; x < kSize; ++x) {
            int cover = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    cover += shape((x + (sx + 0.5) / kSamples) / kSize,
                                   ((y % kSize) + (sy + 0.5) / kSamples) / kSize);
            uint8_t* texel = &rgba[(size_t(y) * kSize + x) * 4];
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = uint8_t(std::lround(255.0 * cover / (kSamples * kSamples)));
        }
    }
    return rgba;
}

} // namespace

bool GenerateMenus(const std::string& runfolder)
{
    bool ok = WriteAsset(runfolder, "data/texture/hud6.png", EncodePng(Stack(UpArrow, DownArrow), kSize, 2 * kSize));
    ok = WriteAsset(runfolder, "data/texture/effect8.png", EncodePng(Stack(Plus, Minus), kSize, 2 * kSize)) && ok;
    return ok;
}

} // namespace ASSETGEN
