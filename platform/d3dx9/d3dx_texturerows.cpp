/*
 * Receives the decoded image one strip of rows at a time and writes it into a texture. The first
 * Rows call creates the texture at the size it is given and sets up cMipStrips over it. Each later
 * call checks the strip against that size, converts its RGBA bytes in place to the texture's
 * format and passes them to cMipStrips. The first failure is kept in hr_, and every later Rows and
 * Finish returns it. A successful Finish hands the texture to the caller; otherwise the destructor
 * releases it.
 */
#include "platform/d3dx9/d3dx_texturerows.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/d3dx9/d3dx9.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace D3DX {

namespace {

// RGBA bytes of the decoded image to the texel layout of the format, in
// place: each texel is read before it is written, and no texel is larger
// than the four bytes it comes from.
void ConvertInPlace(unsigned char* texels, size_t count, D3DFORMAT format)
{
    // Keeps the top four bits of each channel, packed A, R, G, B from the high nibble down. R
    // 0xF0, G 0x80, B 0x10, A 0xFF gives 0xFF81, and the two bytes land over bytes the loop has
    // already read.
    if (format == D3DFMT_A4R4G4B4) {
        const unsigned char* rgba = texels;
        for (size_t i = 0; i < count; ++i, rgba += 4) {
            const uint16_t t =
                uint16_t(((rgba[3] >> 4) << 12) | ((rgba[0] >> 4) << 8) | ((rgba[1] >> 4) << 4) | (rgba[2] >> 4));
            std::memcpy(texels + i * 2, &t, 2);
        }
        return;
    }
    // A8R8G8B8 and X8R8G8B8: bytes B, G, R, A. Each texel as one
    // little-endian word, four at a time where the machine can.
    static_assert(std::endian::native == std::endian::little);
    size_t i = 0;
#if defined(__SSE2__)
    // In each little-endian word the bytes are R, G, B, A. `keep` holds G and A, R moves from byte
    // 0 to byte 2 and B from byte 2 to byte 0, four texels per pass.
    const __m128i keep = _mm_set1_epi32(int(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; i + 4 <= count; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(texels + i * 4);
        const __m128i t = _mm_loadu_si128(at);
        const __m128i swapped = _mm_or_si128(_mm_and_si128(t, keep),
                                             _mm_or_si128(_mm_and_si128(_mm_srli_epi32(t, 16), low),
                                                          _mm_slli_epi32(_mm_and_si128(t, low), 16)));
        _mm_storeu_si128(at, swapped);
    }
#endif
    // Handles the texels left over (all of them without SSE2) with the same swap. Bytes 10 20 30
    // 40 read as 0x40302010 become 0x40102030, stored as 30 20 10 40.
    for (; i < count; ++i) {
        uint32_t t;
        std::memcpy(&t, texels + i * 4, 4);
        t = (t & 0xFF00FF00u) | (t >> 16 & 0xFFu) | (t & 0xFFu) << 16;
        std::memcpy(texels + i * 4, &t, 4);
    }
}

} // namespace

cTextureRows::cTextureRows(IDirect3DDevice9* device, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : device_(device), mipLevels_(mipLevels), usage_(usage), format_(format), pool_(pool)
{
}

cTextureRows::~cTextureRows()
{
    if (texture_)
        texture_->Release();
}

bool cTextureRows::Rows(uint32_t width, uint32_t height, uint32_t first, uint32_t count, unsigned char* rgba)
{
    // A failure is kept: once hr_ has failed, every later strip is refused.
    if (FAILED(hr_))
        return false;
    if (!texture_) {
        width_ = width;
        height_ = height;
        // Both values ask CreateTexture for 0 levels, the full chain, and cMipStrips is then told
        // how many levels the texture really has.
        const bool full = mipLevels_ == 0 || mipLevels_ == D3DX_DEFAULT;
        hr_ = device_->CreateTexture(UINT(width), UINT(height), full ? 0 : mipLevels_, usage_, format_, pool_,
                                     &texture_, nullptr);
        if (FAILED(hr_)) {
            texture_ = nullptr;
            return false;
        }
        strips_.emplace(texture_, UINT(width), UINT(height), UINT(texture_->GetLevelCount()), format_);
    }
    // Every strip must match the first strip's size and end inside the image. On a 256-row image,
    // first 250 with count 10 reaches 260 and is refused.
    if (width != width_ || height != height_ || first + count > height_) {
        hr_ = D3DERR_INVALIDCALL;
        return false;
    }
    // Converts width × count texels in the caller's buffer, so the caller's bytes are changed.
    ConvertInPlace(rgba, size_t(width) * count, format_);
    hr_ = strips_->Add(rgba, UINT(count));
    return SUCCEEDED(hr_);
}

void cTextureRows::InputRead()
{
    if (release_)
        release_();
}

HRESULT cTextureRows::Finish(IDirect3DTexture9** texture)
{
    // Finish without any Rows call is D3DERR_INVALIDCALL. An earlier failure is returned
    // unchanged, and the texture stays here for the destructor.
    if (SUCCEEDED(hr_))
        hr_ = texture_ ? strips_->Finish() : D3DERR_INVALIDCALL;
    if (FAILED(hr_))
        return hr_;
    *texture = texture_;
    // Clearing the pointer passes the reference to the caller, so the destructor does not release
    // it.
    texture_ = nullptr;
    return D3D_OK;
}

} // namespace D3DX
