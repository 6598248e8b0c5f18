#include "platform/d3d9/d3dx_texture.h"

#include <cstring>
#include <string>

#include "platform/d3d9/d3dx_file.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb_image.h>

namespace {

// RGBA bytes from stb to the texel layout of the format.
void Convert(const unsigned char* rgba, size_t pixels, D3DFORMAT format, void* out)
{
    if (format == D3DFMT_A4R4G4B4) {
        uint16_t* o = static_cast<uint16_t*>(out);
        for (size_t i = 0; i < pixels; ++i, rgba += 4)
            o[i] = uint16_t(((rgba[3] >> 4) << 12) | ((rgba[0] >> 4) << 8) | ((rgba[1] >> 4) << 4) | (rgba[2] >> 4));
        return;
    }
    // A8R8G8B8 and X8R8G8B8: bytes B, G, R, A.
    unsigned char* o = static_cast<unsigned char*>(out);
    for (size_t i = 0; i < pixels; ++i, rgba += 4, o += 4) {
        o[0] = rgba[2];
        o[1] = rgba[1];
        o[2] = rgba[0];
        o[3] = rgba[3];
    }
}

} // namespace

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR file, UINT /*width*/, UINT /*height*/,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD /*filter*/, DWORD /*mipFilter*/, D3DCOLOR /*colorKey*/,
                                     D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette, IDirect3DTexture9** texture)
{
    if (!device || !file || !texture || srcInfo || palette)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (format == D3DFMT_UNKNOWN)
        format = D3DFMT_A8R8G8B8;
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8 && format != D3DFMT_A4R4G4B4)
        return D3DERR_INVALIDCALL;
    std::string bytes;
    if (!D3DX::ReadWholeFile(file, bytes))
        return E_FAIL;
    int w = 0, h = 0, n = 0;
    unsigned char* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()),
                                                &w, &h, &n, 4);
    if (!rgba)
        return D3DXERR_INVALIDDATA;
    bool full = mipLevels == 0 || mipLevels == D3DX_DEFAULT;
    if (full)
        usage |= D3DUSAGE_AUTOGENMIPMAP;
    IDirect3DTexture9* t = nullptr;
    HRESULT hr = device->CreateTexture(UINT(w), UINT(h), full ? 0 : mipLevels, usage, format, pool, &t, nullptr);
    if (SUCCEEDED(hr)) {
        D3DLOCKED_RECT r;
        hr = t->LockRect(0, &r, nullptr, 0);
        if (SUCCEEDED(hr)) {
            Convert(rgba, size_t(w) * h, format, r.pBits);
            hr = t->UnlockRect(0);
        }
        // Without an automatic chain the smaller levels are made by GL too.
        if (SUCCEEDED(hr) && !full && mipLevels > 1)
            t->GenerateMipSubLevels();
    }
    stbi_image_free(rgba);
    if (FAILED(hr)) {
        if (t)
            t->Release();
        return hr;
    }
    *texture = t;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, LPCSTR file, IDirect3DTexture9** texture)
{
    return D3DXCreateTextureFromFileExA(device, file, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                        D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, texture);
}
