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

    // Makes this texture the target of a scene of its own, cleared to 0.
    // Begun within another scene (a texture made while a frame is drawn),
    // that scene is closed first and opened again by EndRender, drawing
    // into the target it had.
    void BeginRender();
    void EndRender();

    // Copies the target into system memory and locks the copy (rows top
    // first); Unlock frees the copy.
    void Lock(void** bits) override;
    void Unlock() override;

    IDirect3DSurface9* savedtarget_;
    IDirect3DSurface9* saveddepth_;
    IDirect3DTexture9* readback_;
    BYTE nested_;      // 1: a scene was open at BeginRender
    BYTE rendering_;   // the renderer's frame flag at BeginRender
};

} // namespace GRAPHICS
