#include "platform/d3d9/d3dx_texture.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/d3d9/d3d9_res.h"
#include "platform/d3d9/d3dx_file.h"
#include "platform/d3d9/d3dx_image.h"
#include "platform/d3d9/d3dx_mappedfile.h"
#include "platform/d3d9/d3dx_mipchain.h"

namespace {

thread_local D3DX::sTextureFileResult g_last;

// RGBA bytes of the decoded image to the texel layout of the format, in
// place: each texel is read before it is written, and no texel is larger
// than the four bytes it comes from.
void ConvertInPlace(unsigned char* texels, size_t count, D3DFORMAT format)
{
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
    for (; i < count; ++i) {
        uint32_t t;
        std::memcpy(&t, texels + i * 4, 4);
        t = (t & 0xFF00FF00u) | (t >> 16 & 0xFFu) | (t & 0xFFu) << 16;
        std::memcpy(texels + i * 4, &t, 4);
    }
}

} // namespace

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR file, UINT /*width*/, UINT /*height*/,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD /*filter*/, DWORD /*mipFilter*/, D3DCOLOR /*colorKey*/,
                                     D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette, IDirect3DTexture9** texture)
{
    g_last = D3DX::sTextureFileResult();
    if (!device || !file || !texture || srcInfo || palette)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (format == D3DFMT_UNKNOWN)
        format = D3DFMT_A8R8G8B8;
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8 && format != D3DFMT_A4R4G4B4)
        return D3DERR_INVALIDCALL;
    // One full-size copy of the image at a time beside the texture: the
    // file's bytes go before the texture is made, and the decoded pixels
    // become the texels where they lie and go to GL from there.
    D3DX::cImage image;
    {
        D3DX::cMappedFile bytes;
        if (!bytes.Open(file)) {
            g_last.error = "cannot be read, or larger than " + std::to_string(D3DX::kMaxFileBytes >> 20) + " MiB";
            return E_FAIL;
        }
        const bool decoded = image.Decode(bytes.Data(), bytes.Size());
        g_last.decodePeakBytes = image.PeakBytes();
        if (!decoded) {
            g_last.error = image.Error();
            return D3DXERR_INVALIDDATA;
        }
    }
    const UINT w = image.Width(), h = image.Height();
    ConvertInPlace(image.Pixels(), size_t(w) * h, format);
    const bool full = mipLevels == 0 || mipLevels == D3DX_DEFAULT;
    IDirect3DTexture9* t = nullptr;
    HRESULT hr = device->CreateTexture(UINT(w), UINT(h), full ? 0 : mipLevels, usage, format, pool, &t, nullptr);
    // Level 0, then each smaller level box-filtered from the one above it in
    // the same block.
    UINT lw = w, lh = h;
    for (UINT level = 0; SUCCEEDED(hr) && level < t->GetLevelCount(); ++level) {
        if (level > 0) {
            D3DX::HalveLevel(image.Pixels(), lw, lh, format);
            lw = lw > 1 ? lw / 2 : 1;
            lh = lh > 1 ? lh / 2 : 1;
        }
        hr = D3D9::WriteLevel(t, level, image.Pixels());
    }
    if (FAILED(hr)) {
        g_last.error = "no texture of " + std::to_string(w) + " x " + std::to_string(h) + " could be made";
        if (t)
            t->Release();
        return hr;
    }
    *texture = t;
    return D3D_OK;
}

const D3DX::sTextureFileResult& D3DX::LastTextureFile()
{
    return g_last;
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, LPCSTR file, IDirect3DTexture9** texture)
{
    return D3DXCreateTextureFromFileExA(device, file, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                        D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, texture);
}
