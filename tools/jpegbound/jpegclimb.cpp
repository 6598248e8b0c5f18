// jpegclimb: searches for the 8 x 8 picture that libjpeg codes in the most
// bytes at quality 100 with its standard luminance tables, a restart marker
// after the block (as every block of a grey file, or of a colour file stored
// as R, G, B one component a scan, with a restart interval of one). The
// search is simulated annealing on the samples, scored by the size of the
// file libjpeg really writes; it prints the picture as 64 numbers, row by
// row. jpegbound says how far above what this finds any block can go.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "t_imagefiles.h"

namespace {

// The file of two copies of the block side by side, grey: each copy starts
// on a byte and codes its DC against 0, as after a restart.
long TwoBlockFile(const unsigned char* block)
{
    std::vector<uint8_t> rgb(16 * 8 * 3);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            rgb[(y * 16 + x) * 3] = block[y * 8 + x % 8];
    IMAGEFILES::sJpegSettings settings;
    settings.restartMcus = 1;
    return long(IMAGEFILES::Jpeg(16, 8, rgb, true, settings).size());
}

} // namespace

int main(int argc, char** argv)
{
    const unsigned seed = argc > 1 ? unsigned(std::strtoul(argv[1], nullptr, 10)) : 14;
    const long steps = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 20000000;
    if (steps <= 0) {
        std::fprintf(stderr, "usage: jpegclimb [seed [steps]]\n");
        return 2;
    }
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    unsigned char current[64], best[64];
    for (unsigned char& s : current)
        s = (rng() & 1) ? 255 : 0;
    long size = TwoBlockFile(current), bestSize = size;
    std::memcpy(best, current, 64);
    for (long step = 0; step < steps; ++step) {
        unsigned char next[64];
        std::memcpy(next, current, 64);
        // One to three samples moved: to black or white, anywhere, or a little.
        for (int m = 1 + int(rng() % 3); m > 0; --m) {
            const int i = int(rng() % 64);
            switch (rng() % 3) {
            case 0: next[i] = (rng() & 1) ? 255 : 0; break;
            case 1: next[i] = uint8_t(rng() % 256); break;
            default: next[i] = uint8_t(std::min(255, std::max(0, next[i] + int(rng() % 9) - 4))); break;
            }
        }
        const long nextSize = TwoBlockFile(next);
        const double temperature = 6.0 * (1.0 - double(step) / double(steps));
        if (nextSize >= size || unit(rng) < std::exp(double(nextSize - size) / temperature)) {
            std::memcpy(current, next, 64);
            size = nextSize;
            if (size > bestSize) {
                bestSize = size;
                std::memcpy(best, current, 64);
            }
        }
    }
    const unsigned char flat[64] = {};
    std::printf("two-block file %ld bytes (%ld for a flat block): %.1f bytes a block beyond a flat one\n", bestSize,
                TwoBlockFile(flat), (bestSize - TwoBlockFile(flat)) / 2.0);
    for (int i = 0; i < 64; ++i)
        std::printf("%d%s", best[i], i % 8 == 7 ? ",\n" : ", ");
    return 0;
}
