#pragma once
// Makes the texture of a texture file from the decoded image's rows as they
// come: the texture is made for the first strip, each strip is turned into
// the texture's format where it lies and written, and the smaller levels
// are made from it (see cMipStrips).
#include <functional>
#include <optional>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/d3dx_mipstrips.h"
#include "platform/d3dx9/d3dx_rowsink.h"

namespace D3DX {

class cTextureRows : public cRowSink
{
public:
    // `format`: A8R8G8B8, X8R8G8B8 or A4R4G4B4; `mipLevels` 0 or
    // D3DX_DEFAULT for the full chain.
    cTextureRows(IDirect3DDevice9* device, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    ~cTextureRows() override;
    cTextureRows(const cTextureRows&) = delete;
    cTextureRows& operator=(const cTextureRows&) = delete;

    bool Rows(uint32_t width, uint32_t height, uint32_t first, uint32_t count, unsigned char* rgba) override;
    void InputRead() override;
    // What lets the file's bytes go once the decoder has read them all.
    void WhenInputRead(std::function<void()> release) { release_ = std::move(release); }

    // Once every row is in: the texture, handed to the caller.
    HRESULT Finish(IDirect3DTexture9** texture);
    // Why the texture could not be made or filled; D3D_OK while it could.
    HRESULT Failure() const { return hr_; }
    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }

private:
    IDirect3DDevice9* device_;
    UINT mipLevels_;
    DWORD usage_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    IDirect3DTexture9* texture_ = nullptr;
    std::optional<cMipStrips> strips_;
    std::function<void()> release_;
    HRESULT hr_ = D3D_OK;
    uint32_t width_ = 0, height_ = 0;
};

} // namespace D3DX
