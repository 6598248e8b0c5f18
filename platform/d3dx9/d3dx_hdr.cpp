#include "platform/d3dx9/d3dx_hdr.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/d3dx9/d3dx_decodebudget.h"
#include "platform/d3dx9/d3dx_imagebytes.h"

namespace D3DX {

namespace {

// The budget of the decode running on this thread: stb_image takes and
// gives back its blocks through the hooks below.
thread_local cDecodeBudget* t_budget = nullptr;

void* HdrAllocate(size_t bytes)
{
    return t_budget ? t_budget->Allocate(bytes) : nullptr;
}

void HdrFree(void* block)
{
    if (t_budget)
        t_budget->Free(block);
}

} // namespace

} // namespace D3DX

// The HDR reader alone, its functions private to this file, with no file
// access of its own.
#define STBI_ONLY_HDR
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STBI_MALLOC(bytes) D3DX::HdrAllocate(bytes)
// The HDR reader never grows a block.
#define STBI_REALLOC_SIZED(block, oldBytes, bytes) nullptr
#define STBI_FREE(block) D3DX::HdrFree(block)
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace D3DX {

namespace {

// stb_image v2.27 (Debian's libstb-dev 0.0~git20220908.8b5f1f3) reads the
// file through these. It reads ahead: it fills a buffer of its own,
// kLookAhead bytes at a time, and takes the count a fill returns as the end
// of what it holds; any shorter read (four bytes of a flat pixel) is of
// bytes it uses at once, whatever count comes back. So a fill gets what is
// left of the file, and a read of bytes needed at once gets the whole count
// it asks for, as does any read once nothing is left: bytes of 255 where the
// file has none. Either means the pixel data ends before the image, and the
// image is refused. (stb_image would go on with zero bytes, and a run-length
// row of them never ends: a packet of no bytes, again and again.) Bytes of
// 255 are runs of 127 that end a row or break it, and a row that starts with
// them sends stb_image back to read the whole image as flat pixels; so what
// it does after the file ends is bounded by the image's size, the width x
// height the header declared: the rest of a row, then at most one pass over
// every pixel.
constexpr int kLookAhead = 128;
static_assert(sizeof(stbi__context::buffer_start) == kLookAhead, "stb_image reads ahead by another amount");

struct sHdrInput {
    const unsigned char* data;
    size_t size;
    size_t at;
    bool endsEarly;
};

int Read(void* user, char* out, int bytes)
{
    sHdrInput* in = static_cast<sHdrInput*>(user);
    if (bytes <= 0)
        return 0;
    const size_t wanted = size_t(bytes);
    const size_t left = in->size - in->at;
    const size_t n = wanted < left ? wanted : left;
    std::memcpy(out, in->data + in->at, n);
    in->at += n;
    if (n == wanted || (n > 0 && bytes >= kLookAhead))
        return int(n);
    in->endsEarly = true;
    std::memset(out + n, 0xFF, wanted - n);
    return bytes;
}

void Skip(void* user, int bytes)
{
    sHdrInput* in = static_cast<sHdrInput*>(user);
    const size_t left = in->size - in->at;
    in->at += bytes < 0 ? 0 : (size_t(bytes) < left ? size_t(bytes) : left);
}

int AtEnd(void* user)
{
    const sHdrInput* in = static_cast<const sHdrInput*>(user);
    return in->at >= in->size;
}

// stb_image reads the size line ("-Y height +X width") into a buffer of
// this many bytes, cutting a longer one, and each number with strtol into
// an int, so that one past INT_MAX becomes another number.
constexpr size_t kLongestLine = 1023;

bool Fits(long number)
{
    return number >= 0 && number <= INT_MAX;
}

// Where the line after the one at `at` starts; 0 when that one does not
// end.
size_t NextLine(const unsigned char* data, size_t size, size_t at)
{
    if (at >= size)
        return 0;
    const void* lineEnd = std::memchr(data + at, '\n', size - at);
    return lineEnd ? size_t(static_cast<const unsigned char*>(lineEnd) - data) + 1 : 0;
}

// False when the size line, found and read as stb_image does, is longer than
// it reads or holds a number that does not fit; true when there is none or
// its row order is not read (stb_image refuses those itself).
bool SizeLineFits(const unsigned char* data, size_t size)
{
    // The header's lines after the signature's, up to an empty one (or one
    // that starts with a zero byte, which stb_image takes as empty).
    size_t at = NextLine(data, size, 0);
    for (bool headerEnds = false; at != 0 && !headerEnds; at = NextLine(data, size, at))
        headerEnds = at < size && (data[at] == '\n' || data[at] == '\0');
    if (at == 0 || at >= size)
        return true;
    const void* lineEnd = std::memchr(data + at, '\n', size - at);
    const size_t length = lineEnd ? size_t(static_cast<const unsigned char*>(lineEnd) - (data + at)) : size - at;
    if (length > kLongestLine)
        return false;
    std::string text(reinterpret_cast<const char*>(data + at), length);
    char* token = text.data();
    if (std::strncmp(token, "-Y ", 3) != 0)
        return true;
    const long height = std::strtol(token + 3, &token, 10);
    while (*token == ' ')
        ++token;
    if (std::strncmp(token, "+X ", 3) != 0)
        return true;
    return Fits(height) && Fits(std::strtol(token + 3, nullptr, 10));
}

bool Signature(const unsigned char* data, size_t size, const char* signature)
{
    const size_t length = std::strlen(signature);
    return size >= length && std::memcmp(data, signature, length) == 0;
}

} // namespace

bool IsHdr(const unsigned char* data, size_t size)
{
    return Signature(data, size, "#?RADIANCE\n") || Signature(data, size, "#?RGBE\n");
}

// stb_image reads the header a line at a time, at some 16 ns a line, and
// twice (for the size, then for the image): a header of millions of one-
// character comments before a few pixels would cost a second. Honest
// headers are some lines; the header (the lines up to the first empty one)
// may take 1 MiB, about the room the file cap leaves beside the largest
// image.
constexpr size_t kMaxHeaderBytes = 1u << 20;

bool ReadHdrSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error)
{
    if (!memmem(data, size < kMaxHeaderBytes ? size : kMaxHeaderBytes, "\n\n", 2)) {
        *error = "HDR: no end of the header within its first MiB";
        return false;
    }
    int x = 0, y = 0, channels = 0;
    if (size > size_t(INT_MAX) || !SizeLineFits(data, size) ||
        !stbi_info_from_memory(data, int(size), &x, &y, &channels)) {
        *error = "HDR: damaged header, or a pixel format or row order that is not read";
        return false;
    }
    *width = x > 0 ? uint32_t(x) : 0;
    *height = y > 0 ? uint32_t(y) : 0;
    return true;
}

unsigned char* DecodeHdr(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error)
{
    const stbi_io_callbacks callbacks = {Read, Skip, AtEnd};
    sHdrInput input = {data, size, 0, false};
    int x = 0, y = 0, channels = 0;
    t_budget = &budget;
    float* floats = stbi_loadf_from_callbacks(&callbacks, &input, &x, &y, &channels, 3);
    if (input.endsEarly || !floats || uint32_t(x) != width || uint32_t(y) != height) {
        const char* reason = stbi_failure_reason();
        if (input.endsEarly)
            reason = "file ends before its image";
        else if (floats)
            reason = "image header read differently";
        else if (!reason)
            reason = "damaged file";
        else if (std::strcmp(reason, "outofmem") == 0)
            reason = "decoded image over the memory budget";
        *error = std::string("HDR: ") + reason;
        HdrFree(floats);
        floats = nullptr;
    }
    t_budget = nullptr;
    if (!floats)
        return nullptr;
    // Each pixel's three floats become its four bytes in the same block:
    // the bytes written stay behind the floats still to be read.
    unsigned char* rgba = reinterpret_cast<unsigned char*>(floats);
    const size_t pixels = size_t(width) * height;
    for (size_t i = 0; i < pixels; ++i) {
        float rgb[3];
        std::memcpy(rgb, floats + i * 3, sizeof rgb);
        unsigned char* out = rgba + i * 4;
        out[0] = FloatTo8(rgb[0]);
        out[1] = FloatTo8(rgb[1]);
        out[2] = FloatTo8(rgb[2]);
        out[3] = 255;
    }
    return rgba;
}

} // namespace D3DX
