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
    // first); Unlock lets the copy go. The copy's memory is kept for the next
    // Lock while the target lives: a target drawn and read again and again
    // is not given fresh memory each time.
    void Lock(void** bits) override;
    void Unlock() override;

    IDirect3DSurface9* savedtarget_;
    IDirect3DSurface9* saveddepth_;
    IDirect3DTexture9* readback_;   // while locked
    IDirect3DTexture9* spare_;      // the last copy, unlocked
};

} // namespace GRAPHICS
