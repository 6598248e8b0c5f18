// The sky and the particle sprite:
//   data/texture/skybox0.png  the star field on every face of the sky cube
//   data/texture/effect7.png  the soft round sprite every particle is drawn with
// Both are generated from fixed seeds, so every run writes the same bytes.
#include "tools/assetgen/assetgen.h"

#include <algorithm>
#include <cmath>

namespace ASSETGEN {

namespace {

const int kSkySide = 512;
const int kStars = 1400;
const int kSpriteSide = 64;

class cRandom
{
public:
    explicit cRandom(uint32_t seed) : state_(seed) {}
    uint32_t Next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    double Unit() { return Next() / double(1u << 24); }

private:
    uint32_t state_;
};

// Adds a star of brightness b (0..1) and colour (r, g, b) centred at
// (x, y) with a one-texel soft edge; coordinates wrap, so no face edge cuts
// a star in half on one side only.
void AddStar(std::vector<double>& rgb, double x, double y, double radius, const double colour[3])
{
    const int x0 = int(std::floor(x - radius - 1)), x1 = int(std::ceil(x + radius + 1));
    const int y0 = int(std::floor(y - radius - 1)), y1 = int(std::ceil(y + radius + 1));
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            const double d = std::hypot(px + 0.5 - x, py + 0.5 - y);
            const double k = std::clamp(radius + 0.5 - d, 0.0, 1.0);
            if (k <= 0.0)
                continue;
            const int wx = (px % kSkySide + kSkySide) % kSkySide;
            const int wy = (py % kSkySide + kSkySide) % kSkySide;
            for (int c = 0; c < 3; ++c)
                rgb[3 * (wy * kSkySide + wx) + c] += colour[c] * k;
        }
    }
}

std::vector<uint8_t> StarField()
{
    std::vector<double> rgb(size_t(kSkySide) * kSkySide * 3);
    // A faint blue-violet haze, so that the sky is not flat black.
    for (int y = 0; y < kSkySide; ++y) {
        for (int x = 0; x < kSkySide; ++x) {
            const double u = 2.0 * M_PI * x / kSkySide, v = 2.0 * M_PI * y / kSkySide;
            const double haze = 0.5 + 0.25 * std::sin(u + 2.0 * std::cos(v)) + 0.25 * std::sin(2.0 * v - u);
            double* p = &rgb[3 * (size_t(y) * kSkySide + x)];
            p[0] = 0.010 + 0.025 * haze;
            p[1] = 0.008 + 0.012 * haze;
            p[2] = 0.025 + 0.045 * haze;
        }
    }
    cRandom random(0x5CA7u);
    for (int i = 0; i < kStars; ++i) {
        const double x = random.Unit() * kSkySide, y = random.Unit() * kSkySide;
        // Most stars are faint points, a few are bright.
        const double b = std::pow(random.Unit(), 3.0);
        const double radius = 0.35 + 1.1 * b;
        const double tint = random.Unit();
        const double colour[3] = {(0.35 + 0.65 * b) * (0.85 + 0.15 * tint), (0.35 + 0.65 * b) * 0.92,
                                  (0.35 + 0.65 * b) * (1.0 - 0.15 * tint)};
        AddStar(rgb, x, y, radius, colour);
    }
    std::vector<uint8_t> rgba(size_t(kSkySide) * kSkySide * 4);
    for (size_t i = 0; i < size_t(kSkySide) * kSkySide; ++i) {
        for (int c = 0; c < 3; ++c)
            rgba[4 * i + c] = uint8_t(std::lround(std::clamp(rgb[3 * i + c], 0.0, 1.0) * 255.0));
        rgba[4 * i + 3] = 255;
    }
    return rgba;
}

// White, with an alpha that falls smoothly from the centre to 0 at the
// edge; the particle's vertex colour tints it.
std::vector<uint8_t> Sprite()
{
    std::vector<uint8_t> rgba(size_t(kSpriteSide) * kSpriteSide * 4);
    const double half = kSpriteSide / 2.0;
    for (int y = 0; y < kSpriteSide; ++y) {
        for (int x = 0; x < kSpriteSide; ++x) {
            const double r = std::hypot(x + 0.5 - half, y + 0.5 - half) / half;
            const double k = r < 1.0 ? (1.0 - r * r) * (1.0 - r * r) : 0.0;
            uint8_t* p = &rgba[4 * (size_t(y) * kSpriteSide + x)];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(k * 255.0));
        }
    }
    return rgba;
}

} // namespace

bool GenerateSky(const std::string& runfolder)
{
    bool ok = WriteAsset(runfolder, "data/texture/skybox0.png", EncodePng(StarField(), kSkySide, kSkySide));
    ok = WriteAsset(runfolder, "data/texture/effect7.png", EncodePng(Sprite(), kSpriteSide, kSpriteSide)) && ok;
    return ok;
}

} // namespace ASSETGEN
