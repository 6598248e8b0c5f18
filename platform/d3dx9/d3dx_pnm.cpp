/*
 * Reads binary PGM and PPM files. A shared Header parse gives the width, height and largest value
 * to both ReadPnmSize and DecodePnm. DecodePnm checks that all the samples are there, builds a
 * table scaling every value from 0 to maxValue to 8 bits, and fills RGBA pixels in file order.
 */
#include "platform/d3dx9/d3dx_pnm.h"

#include "platform/d3dx9/d3dx_decodebudget.h"
#include "platform/d3dx9/d3dx_imagebytes.h"

namespace D3DX {

namespace {

struct sPnmHeader {
    bool colour;
    uint32_t width, height, maxValue;
    size_t samplesFirst;
};

bool Space(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The next decimal number after white space and comments ('#' to the end of
// the line); false when there is none or it has more than 9 digits.
bool Number(const unsigned char* data, size_t size, size_t* at, uint32_t* value)
{
    size_t i = *at;
    // A '#' runs to the end of the line, and the next pass skips that newline as space, so
    // comments may sit between any two numbers.
    while (i < size && (Space(data[i]) || data[i] == '#')) {
        if (data[i] == '#')
            while (i < size && data[i] != '\n' && data[i] != '\r')
                ++i;
        else
            ++i;
    }
    uint32_t v = 0;
    size_t digits = 0;
    for (; i < size && data[i] >= '0' && data[i] <= '9'; ++i, ++digits) {
        // A tenth digit fails the number, so v stays below 10^9 and never overflows.
        if (digits == 9)
            return false;
        v = v * 10 + uint32_t(data[i] - '0');
    }
    *at = i;
    *value = v;
    return digits > 0;
}

bool Header(const unsigned char* data, size_t size, sPnmHeader* h, std::string* error)
{
    if (!IsPnm(data, size)) {
        *error = "PNM: not a binary PGM or PPM file";
        return false;
    }
    h->colour = data[1] == '6';
    size_t at = 2;
    if (!Number(data, size, &at, &h->width) || !Number(data, size, &at, &h->height) ||
        !Number(data, size, &at, &h->maxValue) || at >= size || !Space(data[at])) {
        *error = "PNM: damaged header";
        return false;
    }
    // A largest value of 0 leaves no range to scale, and values above 65535 do not fit the two
    // bytes a sample can take.
    if (h->maxValue == 0 || h->maxValue > 65535) {
        *error = "PNM: largest sample value not between 1 and 65535";
        return false;
    }
    // One white-space byte separates the header from the samples.
    h->samplesFirst = at + 1;
    return true;
}

} // namespace

bool IsPnm(const unsigned char* data, size_t size)
{
    return size >= 2 && data[0] == 'P' && (data[1] == '5' || data[1] == '6');
}

bool ReadPnmSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error)
{
    sPnmHeader h;
    if (!Header(data, size, &h, error))
        return false;
    *width = h.width;
    *height = h.height;
    return true;
}

unsigned char* DecodePnm(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error)
{
    sPnmHeader h;
    if (!Header(data, size, &h, error))
        return nullptr;
    const size_t channels = h.colour ? 3 : 1;
    // Largest values above 255 take two bytes a sample, high byte first: with a largest value of
    // 1000, the value 1000 is stored as 0x03, 0xE8.
    const size_t sampleBytes = h.maxValue > 255 ? 2 : 1;
    const size_t pixels = size_t(width) * height;
    // Dividing the bytes left keeps width x height x bytes from overflowing: a 3 x 2 PPM with a
    // largest value of 255 needs 18 bytes.
    if ((size - h.samplesFirst) / (channels * sampleBytes) < pixels) {
        *error = "PNM: file holds fewer samples than it declares";
        return nullptr;
    }
    unsigned char* rgba = AllocatePixels(budget, width, height, "PNM", error);
    // Every sample value scaled once.
    unsigned char* scale = static_cast<unsigned char*>(budget.Allocate(size_t(h.maxValue) + 1));
    if (!rgba || !scale) {
        budget.Free(rgba);
        budget.Free(scale);
        *error = "PNM: decoded image over the memory budget";
        return nullptr;
    }
    // Each value needs one ScaleTo8 call instead of one a sample, for at most 65,536 entries.
    for (uint32_t v = 0; v <= h.maxValue; ++v)
        scale[v] = ScaleTo8(v, h.maxValue);
    const unsigned char* in = data + h.samplesFirst;
    auto sample = [&]() {
        uint32_t v = in[0];
        if (sampleBytes == 2)
            v = v << 8 | in[1];
        in += sampleBytes;
        // A sample over the declared largest value becomes 255 instead of indexing past the table:
        // with a largest value of 1000, a sample of 1200 gives 255.
        return v > h.maxValue ? (unsigned char)255 : scale[v];
    };
    for (size_t i = 0; i < pixels; ++i) {
        unsigned char* out = rgba + i * 4;
        out[0] = sample();
        out[1] = h.colour ? sample() : out[0];
        out[2] = h.colour ? sample() : out[0];
        out[3] = 255;
    }
    budget.Free(scale);
    return rgba;
}

} // namespace D3DX
