/*
 * Parses a PFM header (the type letter, width, height and a scale whose sign gives the byte order)
 * and decodes the samples into top-first RGBA bytes. Header is shared by ReadPfmSize and
 * DecodePfm, so both read the header the same way. DecodePfm checks that the file holds enough
 * samples before it takes a block from the budget.
 */
#include "platform/d3dx9/d3dx_pfm.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/d3dx9/d3dx_decodebudget.h"
#include "platform/d3dx9/d3dx_imagebytes.h"

namespace D3DX {

namespace {

struct sPfmHeader {
    bool colour;
    bool littleEndian;
    uint32_t width, height;
    size_t samplesFirst;
};

bool Space(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The next word after white space, at most `longest` bytes; empty when there
// is none or it is longer.
std::string Word(const unsigned char* data, size_t size, size_t* at, size_t longest)
{
    size_t i = *at;
    while (i < size && Space(data[i]))
        ++i;
    const size_t first = i;
    // The loop stops one byte past `longest`, so an overlong word is caught after at most longest
    // + 1 bytes: with longest 9, a 10-digit width reads 10 bytes and yields empty. Either way, *at
    // moves past it.
    while (i < size && !Space(data[i]) && i - first <= longest)
        ++i;
    *at = i;
    if (i - first > longest)
        return std::string();
    return std::string(reinterpret_cast<const char*>(data) + first, i - first);
}

bool Whole(const std::string& word, uint32_t* value)
{
    const char* end = word.data() + word.size();
    // The whole word must parse, and nine digits at most means no uint32 overflow. A sign or a
    // fraction stops from_chars early, so the word fails.
    return !word.empty() && std::from_chars(word.data(), end, *value).ptr == end;
}

bool Header(const unsigned char* data, size_t size, sPfmHeader* h, std::string* error)
{
    if (!IsPfm(data, size)) {
        *error = "PFM: not a PFM file";
        return false;
    }
    h->colour = data[1] == 'F';
    size_t at = 2;
    const std::string width = Word(data, size, &at, 9);
    const std::string height = Word(data, size, &at, 9);
    const std::string scale = Word(data, size, &at, 32);
    float scaleValue = 0;
    const char* scaleEnd = scale.data() + scale.size();
    // The scale's sign is the byte order: a scale that is 0 or not a finite
    // number (nan, inf) has none to trust.
    if (!Whole(width, &h->width) || !Whole(height, &h->height) || scale.empty() ||
        std::from_chars(scale.data(), scaleEnd, scaleValue).ptr != scaleEnd || scaleValue == 0 ||
        !std::isfinite(scaleValue) || at >= size) {
        *error = "PFM: damaged header";
        return false;
    }
    // at >= size was refused above, so a separator byte follows the scale and samplesFirst is at
    // most the file's end.
    h->littleEndian = scaleValue < 0;
    // One white-space byte separates the header from the samples.
    h->samplesFirst = at + 1;
    return true;
}

} // namespace

bool IsPfm(const unsigned char* data, size_t size)
{
    return size >= 3 && data[0] == 'P' && (data[1] == 'F' || data[1] == 'f') && Space(data[2]);
}

bool ReadPfmSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error)
{
    sPfmHeader h;
    if (!Header(data, size, &h, error))
        return false;
    *width = h.width;
    *height = h.height;
    return true;
}

unsigned char* DecodePfm(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error)
{
    sPfmHeader h;
    if (!Header(data, size, &h, error))
        return nullptr;
    const size_t channels = h.colour ? 3 : 1;
    // Dividing the bytes left, instead of multiplying out the declared count, keeps a huge width
    // and height from overflowing: a 2 x 2 colour image needs 48 bytes.
    if ((size - h.samplesFirst) / (channels * 4) < size_t(width) * height) {
        *error = "PFM: file holds fewer samples than it declares";
        return nullptr;
    }
    unsigned char* rgba = AllocatePixels(budget, width, height, "PFM", error);
    if (!rgba)
        return nullptr;
    const unsigned char* in = data + h.samplesFirst;
    auto sample = [&]() {
        const uint32_t bits = h.littleEndian ? LittleEndian32(in) : BigEndian32(in);
        in += 4;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return FloatTo8(value);
    };
    for (uint32_t row = 0; row < height; ++row) {
        // File row 0 is the bottom, so it lands in the last output row.
        unsigned char* out = rgba + size_t(height - 1 - row) * width * 4;
        for (uint32_t x = 0; x < width; ++x, out += 4) {
            out[0] = sample();
            out[1] = h.colour ? sample() : out[0];
            out[2] = h.colour ? sample() : out[0];
            out[3] = 255;
        }
    }
    return rgba;
}

} // namespace D3DX
