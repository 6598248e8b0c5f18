#pragma once
// A texture made by the program itself (planet surfaces, noise tables),
// filled by locking: rows are tightly packed, width x bytes per texel.
#include "platform/d3d9/d3d9.h"

namespace GRAPHICS {

class cTextureObject
{
public:
    // Managed pool; levels 0 gives a full mipmap chain made automatically.
    cTextureObject(UINT width, UINT height, D3DFORMAT format, UINT levels);
    // Copies share the Direct3D texture; each releases its own reference.
    cTextureObject(const cTextureObject& other);
    cTextureObject& operator=(const cTextureObject& other);
    // Virtual so that a render target deleted through this type also frees
    // its read-back copy.
    virtual ~cTextureObject();

    // Level 0, whole surface.
    virtual void Lock(void** bits);
    virtual void Unlock();

    IDirect3DTexture9* texture_;
    D3DFORMAT format_;
    UINT width_;
    UINT height_;

protected:
    // For derived textures that create their own Direct3D texture.
    cTextureObject(UINT width, UINT height, D3DFORMAT format);
};

// The device of the application's renderer (null without one).
IDirect3DDevice9* RenderDevice();

} // namespace GRAPHICS
