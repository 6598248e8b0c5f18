#pragma once
// Textures from image files: PNG, JPEG, BMP, TGA, DDS and binary PGM/PPM
// (see d3dx_image.h); at most 4096 pixels a side.
#include <cstddef>
#include <string>

#include "platform/d3d9/d3d9.h"

#define D3DX_DEFAULT ((UINT)-1)
#define D3DX_DEFAULT_NONPOW2 ((UINT)-2)
#define D3DXERR_INVALIDDATA ((HRESULT)0x88760B59)

struct D3DXIMAGE_INFO;
struct PALETTEENTRY;

// Loads the image at its own size (Direct3D would round D3DX_DEFAULT up to
// powers of two; GL needs no such thing, and any other size is also taken
// as the image's own). Levels 0 or D3DX_DEFAULT give a full mipmap chain,
// generated from the image. Formats: A8R8G8B8, X8R8G8B8, A4R4G4B4
// (D3DFMT_UNKNOWN means A8R8G8B8). Filters and colour key are ignored; the
// image information and palette must be null.
// An unreadable file is E_FAIL; one of another format, damaged or too large
// D3DXERR_INVALIDDATA.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR file, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                     DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo,
                                     PALETTEENTRY* palette, IDirect3DTexture9** texture);

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, LPCSTR file, IDirect3DTexture9** texture);

namespace D3DX {

// What the last texture-file call of this thread found (Direct3D only has a
// debug channel for it): why it failed ("" after a success), and the most
// memory its decode held at once.
struct sTextureFileResult {
    std::string error;
    size_t decodePeakBytes = 0;
};
const sTextureFileResult& LastTextureFile();

} // namespace D3DX
