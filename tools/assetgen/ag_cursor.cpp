// The mouse cursor (data/texture/hud5.png): a white arrow with a dark rim on
// a clear background. The game stretches it over a quad 8:9 wide to high
// whose hot spot lies 3/16 across and 1/18 down, so the tip is drawn there.
#include "tools/assetgen/assetgen.h"

#include <algorithm>
#include <cmath>

namespace ASSETGEN {

namespace {

const int kSize = 32;
// Subsamples per texel side, for smooth edges.
const int kSamples = 4;
const double kRim = 1.0;

struct sPoint { double x, y; };

// The arrow's outline in texels, tip first.
const sPoint kArrow[] = {{6.0, 1.5}, {6.0, 26.0}, {11.5, 20.5}, {15.5, 29.5},
                         {20.0, 27.5}, {16.0, 19.0}, {23.5, 19.0}};
const int kCorners = int(sizeof kArrow / sizeof kArrow[0]);

bool Inside(double x, double y)
{
    bool inside = false;
    for (int i = 0, j = kCorners - 1; i < kCorners; j = i++) {
        const sPoint& a = kArrow[i];
        const sPoint& b = kArrow[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

double EdgeDistance(double x, double y)
{
    double best = 1e9;
    for (int i = 0, j = kCorners - 1; i < kCorners; j = i++) {
        const sPoint& a = kArrow[j];
        const sPoint& b = kArrow[i];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)));
    }
    return best;
}

} // namespace

bool GenerateCursor(const std::string& runfolder)
{
    std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            double white = 0.0, cover = 0.0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
                    const bool inside = Inside(px, py);
                    const bool rim = EdgeDistance(px, py) < kRim;
                    if (inside || rim)
                        cover += 1.0;
                    if (inside && !rim)
                        white += 1.0;
                }
            }
            uint8_t* texel = &rgba[(size_t(y) * kSize + x) * 4];
            const double shade = cover > 0.0 ? white / cover : 0.0;
            const uint8_t level = uint8_t(std::lround(20.0 + 235.0 * shade));
            texel[0] = texel[1] = texel[2] = level;
            texel[3] = uint8_t(std::lround(255.0 * cover / (kSamples * kSamples)));
        }
    }
    return WriteAsset(runfolder, "data/texture/hud5.png", EncodePng(rgba, kSize, kSize));
}

} // namespace ASSETGEN
