// The menu and loading-screen background (data/texture/effect4.png): a dark
// star field with a soft nebula and the limb of a planet, 4:3 like the
// overlay it covers. Kept dark so that white and grey menu text stays legible
// over every part of it.
#include "tools/assetgen/assetgen.h"

#include <algorithm>
#include <cmath>

namespace ASSETGEN {

namespace {

const int kWidth = 1024;
const int kHeight = 768;

// Fixed generator: the picture must be the same on every run.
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

// Smooth value noise on a 64-cell lattice that wraps, summed over octaves.
class cValueNoise
{
public:
    cValueNoise()
    {
        cRandom random(0x5EEDu);
        for (double& v : lattice_)
            v = random.Unit();
    }
    double At(double x, double y) const
    {
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const double fx = Smooth(x - x0), fy = Smooth(y - y0);
        const double a = Cell(x0, y0), b = Cell(x0 + 1, y0), c = Cell(x0, y0 + 1), d = Cell(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) * (1.0 - fy) + (c + (d - c) * fx) * fy;
    }
    double Fractal(double x, double y, int octaves) const
    {
        double sum = 0.0, amplitude = 0.5, scale = 1.0;
        for (int i = 0; i < octaves; ++i) {
            sum += amplitude * At(x * scale, y * scale);
            amplitude *= 0.5;
            scale *= 2.0;
        }
        return sum;
    }

private:
    static double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }
    double Cell(int x, int y) const { return lattice_[size_t((y & 63) * 64 + (x & 63))]; }
    double lattice_[64 * 64];
};

struct sColour { double r, g, b; };

void Add(sColour& c, const sColour& d, double k)
{
    c.r += d.r * k;
    c.g += d.g * k;
    c.b += d.b * k;
}

} // namespace

bool GenerateBackground(const std::string& runfolder)
{
    std::vector<sColour> image(size_t(kWidth) * kHeight);
    const cValueNoise noise;

    // Sky: a vertical gradient and a nebula band across the upper half.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double u = double(x) / kWidth, v = double(y) / kHeight;
            sColour c{0.010 + 0.015 * (1.0 - v), 0.014 + 0.020 * (1.0 - v), 0.040 + 0.045 * (1.0 - v)};
            const double band = std::exp(-std::pow((v - 0.35 - 0.15 * std::sin(u * 3.0)) / 0.22, 2.0));
            const double cloud = std::max(0.0, noise.Fractal(u * 6.0, v * 6.0, 5) - 0.35) * band;
            Add(c, {0.35, 0.12, 0.45}, cloud * 0.55);
            Add(c, {0.10, 0.25, 0.50}, std::max(0.0, noise.Fractal(u * 9.0 + 17.0, v * 9.0, 4) - 0.45) * band * 0.6);
            image[size_t(y) * kWidth + x] = c;
        }
    }

    // Stars: mostly faint single pixels, a few brighter ones with a halo.
    cRandom random(0xC0FFEEu);
    for (int i = 0; i < 1800; ++i) {
        const int x = int(random.Next() % kWidth), y = int(random.Next() % kHeight);
        const double brightness = std::pow(random.Unit(), 3.0) * 0.9 + 0.1;
        const double tint = random.Unit();
        const sColour star{0.8 + 0.2 * tint, 0.85, 1.0 - 0.2 * tint};
        const int radius = brightness > 0.7 ? 2 : 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= kWidth || py >= kHeight)
                    continue;
                const double fall = std::exp(-double(dx * dx + dy * dy));
                Add(image[size_t(py) * kWidth + px], star, brightness * fall);
            }
    }

    // A planet's limb in the lower right, lit from the upper left.
    const double cx = 1.05 * kWidth, cy = 1.35 * kHeight, radius = 0.62 * kWidth;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double dx = x - cx, dy = y - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            sColour& c = image[size_t(y) * kWidth + x];
            if (d < radius) {
                const double nx = dx / radius, ny = dy / radius;
                const double light = std::clamp(-0.7 * nx - 0.7 * ny, 0.0, 1.0);
                const double surface = noise.Fractal(x / 90.0 + 40.0, y / 30.0, 4);
                c = {0.02 + 0.10 * light * surface, 0.04 + 0.16 * light * surface, 0.08 + 0.22 * light};
            }
            const double rim = std::exp(-std::pow((d - radius) / 6.0, 2.0));
            Add(c, {0.25, 0.45, 0.8}, rim * 0.5);
        }
    }

    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < image.size(); ++i) {
        const sColour& c = image[i];
        rgba[i * 4 + 0] = uint8_t(std::lround(std::clamp(c.r, 0.0, 1.0) * 255.0));
        rgba[i * 4 + 1] = uint8_t(std::lround(std::clamp(c.g, 0.0, 1.0) * 255.0));
        rgba[i * 4 + 2] = uint8_t(std::lround(std::clamp(c.b, 0.0, 1.0) * 255.0));
        rgba[i * 4 + 3] = 255;
    }
    return WriteAsset(runfolder, "data/texture/effect4.png", EncodePng(rgba, kWidth, kHeight));
}

} // namespace ASSETGEN
