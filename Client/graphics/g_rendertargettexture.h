#pragma once
// A texture drawn into (planet textures, noise) and read back by locking.
#include "Client/graphics/g_textureobject.h"

namespace GRAPHICS {

class cRenderTargetTexture : public cTextureObject
{
public:
    // One level, default pool.
    cRenderTargetTexture(UINT width, UINT height, D3DFORMAT format);
    ~cRenderTargetTexture() override;
    // The saved surfaces and the read-back copy are not shareable.
    cRenderTargetTexture(const cRenderTargetTexture&) = delete;
    cRenderTargetTexture& operator=(const cRenderTargetTexture&) = delete;

    // Outside the frame's own scene: makes this texture the target of a
    // scene of its own, cleared to 0.
    void BeginRender();
    void EndRender();

    // Copies the target into system memory and locks the copy (rows top
    // first); Unlock releases the copy, so a target holds no system-memory
    // copy of itself between reads.
    void Lock(void** bits) override;
    void Unlock() override;

    IDirect3DSurface9* savedtarget_;
    IDirect3DSurface9* saveddepth_;
    IDirect3DTexture9* readback_;   // while locked
};

} // namespace GRAPHICS
