#include "platform/d3dx9/d3dx_hdr.h"

#include <climits>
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

// stb_image reads the file through these: it fills a look-ahead buffer of
// its own, kLookAhead bytes at a time, and any shorter read is of bytes it
// needs at once. When a read finds nothing left, or fewer bytes than it
// needs at once, the pixel data ends before the image. stb_image would go on
// with zero bytes, and a run-length row of them never ends (a packet of no
// bytes, again and again); it gets bytes of 255 instead, packets that fill
// a row or break it, so that it soon stops, and the image is refused.
constexpr int kLookAhead = 128;

struct sHdrInput {
    const unsigned char* data;
    size_t size;
    size_t at;
    bool endsEarly;
};

int Read(void* user, char* out, int bytes)
{
    sHdrInput* in = static_cast<sHdrInput*>(user);
    const size_t left = in->size - in->at;
    if (left == 0) {
        in->endsEarly = true;
        std::memset(out, 0xFF, size_t(bytes));
        return bytes;
    }
    const size_t n = size_t(bytes) < left ? size_t(bytes) : left;
    if (n < size_t(bytes) && bytes < kLookAhead)
        in->endsEarly = true;
    std::memcpy(out, in->data + in->at, n);
    in->at += n;
    return int(n);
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
    if (size > size_t(INT_MAX) || !stbi_info_from_memory(data, int(size), &x, &y, &channels)) {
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
