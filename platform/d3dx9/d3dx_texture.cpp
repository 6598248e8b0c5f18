#include "platform/d3dx9/d3dx_texture.h"

#include <string>

#include "platform/d3dx9/d3dx_file.h"
#include "platform/d3dx9/d3dx_image.h"
#include "platform/d3dx9/d3dx_mappedfile.h"
#include "platform/d3dx9/d3dx_texturerows.h"

namespace {

thread_local D3DX::sTextureFileResult g_last;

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
    // One full-size copy of the image at a time beside the texture. A JPEG
    // goes to the texture a strip at a time as it is decoded. Any other
    // image is decoded whole, the file's bytes go, and the pixels become the
    // texels where they lie and go to the texture from there.
    D3DX::cTextureRows rows(device, mipLevels, usage, format, pool);
    D3DX::cImage image;
    {
        D3DX::cMappedFile bytes;
        if (!bytes.Open(file)) {
            g_last.error =
                "cannot be read, or larger than " + std::to_string(D3DX::kMaxTextureFileBytes / D3DX::kMiB) + " MiB";
            return E_FAIL;
        }
        // A progressive JPEG is read whole before its first rows: its bytes
        // go then, before the texture is made.
        rows.WhenInputRead([&bytes] { bytes.Close(); });
        const bool decoded = image.Decode(bytes.Data(), bytes.Size(), &rows);
        rows.WhenInputRead(nullptr);
        g_last.decodePeakBytes = image.PeakBytes();
        if (!decoded && SUCCEEDED(rows.Failure())) {
            g_last.error = image.Error();
            return D3DXERR_INVALIDDATA;
        }
    }
    if (image.Rgba())
        rows.Rows(image.Width(), image.Height(), 0, image.Height(), image.Pixels());
    const HRESULT hr = rows.Finish(texture);
    if (FAILED(hr)) {
        g_last.error =
            "no texture of " + std::to_string(rows.Width()) + " x " + std::to_string(rows.Height()) + " could be made";
        return hr;
    }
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
