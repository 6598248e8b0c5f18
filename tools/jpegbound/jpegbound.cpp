// jpegbound: the most bytes one 8 x 8 block can take in a JPEG that libjpeg
// writes with its standard Huffman tables (those jpeg_set_defaults gives),
// and from it the largest such file of a 4096 x 4096 image. The texture
// loader's JPEG cap is set from what this prints.
//
// What bounds a block:
// - Its samples lie in -128..127 once shifted, and the DCT is orthonormal,
//   so its coefficients square to at most 64 x 128^2 = 2^20. At quality 100
//   every quantizer is 1, and libjpeg's accurate DCTs (the integer one, its
//   default, and the float one) land within a unit of each true
//   coefficient (0.66 the most we have seen), so the coded coefficients
//   square to at most (1024 + 8)^2.
// - After a restart its DC is coded against 0, so it is of category 11 at
//   most and takes its share of that energy; amid other blocks its DC
//   difference may be anything of category 11 or less, at no cost in
//   energy.
// - libjpeg codes no AC coefficient beyond category 10.
// - Every 0xFF byte that the codes, the value bits or the padding before a
//   restart marker make is followed by a stuffed zero byte; a restart
//   marker takes 2 bytes.
// The search goes over every coefficient sequence the codes can express,
// keeping the energy spent (each coefficient's square rounded down to whole
// units of --unit, which can only raise the bound), the bit at which the
// next code starts and whether the byte so far is all ones.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <jpeglib.h>

namespace {

// Where the next bit goes: the bit offset in the byte (0-7) and whether the
// byte so far is all ones. 0 is a byte boundary; 1 + 2 (off - 1) + allOnes
// otherwise.
constexpr int kStates = 15;

struct sStep {
    uint8_t state;
    uint8_t bytes;   // bytes finished on the way, stuffed zeros included
};

sStep Emit(int state, uint32_t bits, int length)
{
    int off = (state + 1) / 2, ones = (state + 1) % 2;
    int bytes = 0;
    for (int i = length - 1; i >= 0; --i) {
        if (off == 0)
            ones = 1;
        ones &= (bits >> i) & 1;
        if (++off == 8) {
            bytes += 1 + ones;
            off = 0;
        }
    }
    return {uint8_t(off == 0 ? 0 : 2 * off - 1 + ones), uint8_t(bytes)};
}

// The padding with ones to the byte boundary before a restart marker.
int PadBytes(int state)
{
    return state == 0 ? 0 : 1 + (state + 1) % 2;
}

struct sCode {
    uint32_t bits = 0;
    int length = 0;   // 0: no such symbol
};

std::vector<sCode> Codes(const JHUFF_TBL& table)
{
    std::vector<sCode> codes(256);
    uint32_t code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < table.bits[length]; ++i)
            codes[table.huffval[k++]] = {code++, length};
        code <<= 1;
    }
    return codes;
}

// Coding one value of a category from a given state: for each state and
// number of bytes it can end in, the least energy (in units) that does so.
struct sOutcome {
    uint8_t state;
    uint8_t bytes;
    uint32_t cost;
};

std::vector<sOutcome> ValueOutcomes(int category, int state, uint64_t unit, bool free)
{
    std::vector<sOutcome> out;
    auto add = [&](sStep step, uint32_t cost) {
        for (sOutcome& o : out)
            if (o.state == step.state && o.bytes == step.bytes) {
                o.cost = std::min(o.cost, cost);
                return;
            }
        out.push_back({step.state, step.bytes, cost});
    };
    if (category == 0) {
        add({uint8_t(state), 0}, 0);
        return out;
    }
    const int32_t low = 1 << (category - 1), high = (1 << category) - 1;
    for (int32_t magnitude = low; magnitude <= high; ++magnitude)
        for (int sign : {1, -1}) {
            const int32_t v = sign * magnitude;
            const uint32_t bits = uint32_t(v > 0 ? v : v + high);
            const uint32_t cost = free ? 0 : uint32_t(uint64_t(magnitude) * magnitude / unit);
            add(Emit(state, bits, category), cost);
        }
    return out;
}

struct sTables {
    const char* name;
    std::vector<sCode> dc, ac;
};

class cBlockSearch
{
public:
    cBlockSearch(const sTables& t, uint64_t energy, uint64_t unit) : t_(t), units_(uint32_t(energy / unit))
    {
        for (int symbol = 0; symbol < 256; ++symbol)
            for (int st = 0; st < kStates; ++st) {
                dcSteps_[symbol][st] = Emit(st, t.dc[symbol].bits, t.dc[symbol].length);
                acSteps_[symbol][st] = Emit(st, t.ac[symbol].bits, t.ac[symbol].length);
            }
        for (int s = 0; s <= 11; ++s)
            for (int st = 0; st < kStates; ++st) {
                dcValues_[s][st] = ValueOutcomes(s, st, unit, false);
                dcFree_[s][st] = ValueOutcomes(s, st, unit, true);
                if (s <= 10)
                    acValues_[s][st] = ValueOutcomes(s, st, unit, false);
            }
    }

    // The most bytes finished from any of `starts` to each end state
    // (padding and marker not counted), the DC energy-bound or free.
    std::vector<int> Run(const std::vector<int>& starts, bool freeDc)
    {
        const size_t plane = (units_ + 1) * kStates;
        std::vector<int16_t> a(64 * plane, -1), z(64 * plane, -1), c(11 * plane, -1);
        auto at = [&](std::vector<int16_t>& v, int k, uint32_t e, int st) -> int16_t& {
            return v[k * plane + e * kStates + st];
        };
        for (int start : starts)
        for (int s = 0; s <= 11; ++s) {
            if (!t_.dc[s].length)
                continue;
            const sStep step = dcSteps_[s][start];
            for (const sOutcome& o : (freeDc ? dcFree_ : dcValues_)[s][step.state])
                if (o.cost <= units_) {
                    int16_t& cell = at(a, 0, o.cost, o.state);
                    cell = std::max<int16_t>(cell, int16_t(step.bytes + o.bytes));
                }
        }
        std::vector<int> best(kStates, -1);
        auto finish = [&](int k, bool eob) {
            for (uint32_t e = 0; e <= units_; ++e)
                for (int st = 0; st < kStates; ++st) {
                    const int16_t v = at(a, k, e, st);
                    if (v < 0)
                        continue;
                    sStep step{uint8_t(st), 0};
                    if (eob)
                        step = acSteps_[0x00][st];
                    best[step.state] = std::max(best[step.state], v + step.bytes);
                }
        };
        finish(0, true);
        for (int k = 1; k <= 63; ++k) {
            // Sixteen zeros ending here, after a coefficient or after more zeros.
            if (k >= 16)
                for (auto* from : {&a, &z})
                    for (uint32_t e = 0; e <= units_; ++e)
                        for (int st = 0; st < kStates; ++st) {
                            const int16_t v = at(*from, k - 16, e, st);
                            if (v < 0)
                                continue;
                            const sStep step = acSteps_[0xF0][st];
                            int16_t& cell = at(z, k, e, step.state);
                            cell = std::max<int16_t>(cell, int16_t(v + step.bytes));
                        }
            // A coefficient here after a run of r zeros: its code first...
            std::fill(c.begin(), c.end(), -1);
            for (int r = 0; r <= 15 && k - 1 - r >= 0; ++r)
                for (auto* from : {&a, &z})
                    for (uint32_t e = 0; e <= units_; ++e)
                        for (int st = 0; st < kStates; ++st) {
                            const int16_t v = at(*from, k - 1 - r, e, st);
                            if (v < 0)
                                continue;
                            for (int s = 1; s <= 10; ++s) {
                                if (!t_.ac[r << 4 | s].length)
                                    continue;
                                const sStep step = acSteps_[r << 4 | s][st];
                                int16_t& cell = at(c, s, e, step.state);
                                cell = std::max<int16_t>(cell, int16_t(v + step.bytes));
                            }
                        }
            // ...then its value.
            for (int s = 1; s <= 10; ++s)
                for (uint32_t e = 0; e <= units_; ++e)
                    for (int st = 0; st < kStates; ++st) {
                        const int16_t v = at(c, s, e, st);
                        if (v < 0)
                            continue;
                        for (const sOutcome& o : acValues_[s][st])
                            if (e + o.cost <= units_) {
                                int16_t& cell = at(a, k, e + o.cost, o.state);
                                cell = std::max<int16_t>(cell, int16_t(v + o.bytes));
                            }
                    }
            finish(k, k < 63);
        }
        return best;
    }

private:
    const sTables& t_;
    uint32_t units_;
    sStep dcSteps_[256][kStates], acSteps_[256][kStates];
    std::vector<sOutcome> dcValues_[12][kStates], dcFree_[12][kStates], acValues_[11][kStates];
};

} // namespace

int main(int argc, char** argv)
{
    // Rounding to units of 64 to 4096 gives the same bound; 64 takes some
    // twenty seconds.
    uint64_t unit = 64;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--unit") && i + 1 < argc)
            unit = std::strtoull(argv[++i], nullptr, 10);
    // Finer units than 16 would take gigabytes.
    if (unit < 16) {
        std::fprintf(stderr, "usage: jpegbound [--unit N]  (energy rounded down to units of N, N >= 16)\n");
        return 2;
    }
    // libjpeg's own standard tables.
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    c.in_color_space = JCS_RGB;
    c.input_components = 3;
    jpeg_set_defaults(&c);
    const sTables tables[] = {{"luminance", Codes(*c.dc_huff_tbl_ptrs[0]), Codes(*c.ac_huff_tbl_ptrs[0])},
                              {"chrominance", Codes(*c.dc_huff_tbl_ptrs[1]), Codes(*c.ac_huff_tbl_ptrs[1])}};
    jpeg_destroy_compress(&c);

    const uint64_t energy = 1032 * 1032;
    // 4096 x 4096, three components at full resolution (CMYK is not read).
    const uint64_t blocks = 3 * 512 * 512;
    double worstPerBlock = 0;
    for (const sTables& t : tables) {
        cBlockSearch search(t, energy, unit);
        // A restart after every block: each starts on a byte, codes its DC
        // against 0, and ends with padding and a 2-byte marker.
        const std::vector<int> aligned = search.Run({0}, false);
        int restartEvery = 0;
        for (int st = 0; st < kStates; ++st)
            if (aligned[st] >= 0)
                restartEvery = std::max(restartEvery, aligned[st] + PadBytes(st) + 2);
        // Any other block: from any state, to any state, its DC free. A
        // block after a restart marker that does not start on a byte (the
        // second or third of an MCU) is among them.
        std::vector<int> everyState;
        for (int st = 0; st < kStates; ++st)
            everyState.push_back(st);
        int chained = 0;
        for (int v : search.Run(everyState, true))
            chained = std::max(chained, v);
        // A restart interval of n >= 2 blocks adds at most 2 + 2 bytes (padding,
        // its stuffed zero, marker) a block to the chained figure divided by n.
        const double perBlock = std::max({double(restartEvery), chained + 4.0 / 2});
        std::printf("%s: restart after every block %d bytes a block; chained %d (+4/n for a restart every n >= 2 "
                    "blocks); at most %.1f\n",
                    t.name, restartEvery, chained, perBlock);
        worstPerBlock = std::max(worstPerBlock, perBlock);
    }
    const double total = worstPerBlock * double(blocks);
    std::printf("energy %llu (in units of %llu): %llu blocks of at most %.1f bytes, %.0f bytes (%.2f MiB), and the "
                "headers\n",
                (unsigned long long)energy, (unsigned long long)unit, (unsigned long long)blocks, worstPerBlock, total,
                total / 1048576.0);
    return 0;
}
