/*
 * Holds a Direct3D texture that the program creates itself and shares by reference count. The
 * public constructor creates it in the managed pool on the renderer's device. Copies and
 * assignment share the same texture with AddRef and Release. Lock and Unlock give access to the
 * whole of level 0.
 */
#include "Client/graphics/g_textureobject.h"

#include "Client/graphics/g_render.h"
#include "Client/processing/p_d3dcheck.h"
#include "Client/processing/p_resource.h"

namespace GRAPHICS {

IDirect3DDevice9* RenderDevice()
{
    if (!PROCESSING::g_resource || !PROCESSING::g_resource->render_)
        return nullptr;
    return PROCESSING::g_resource->render_->device_;
}

cTextureObject::cTextureObject(UINT width, UINT height, D3DFORMAT format)
    : texture_(nullptr), format_(format), width_(width), height_(height)
{
}

cTextureObject::cTextureObject(UINT width, UINT height, D3DFORMAT format, UINT levels)
    : texture_(nullptr), format_(format), width_(width), height_(height)
{
    IDirect3DDevice9* device = RenderDevice();
    // Levels 0 asks for automatic mipmap generation. Without a device, D3DCheck gets an
    // invalid-call result instead of a null device being dereferenced.
    D3DCheck(device ? device->CreateTexture(width, height, levels, levels == 0 ? D3DUSAGE_AUTOGENMIPMAP : 0, format,
                                            D3DPOOL_MANAGED, &texture_, nullptr)
                    : D3DERR_INVALIDCALL);
}

cTextureObject::cTextureObject(const cTextureObject& other)
    : texture_(other.texture_), format_(other.format_), width_(other.width_), height_(other.height_)
{
    if (texture_)
        texture_->AddRef();
}

cTextureObject& cTextureObject::operator=(const cTextureObject& other)
{
    // AddRef comes before Release, so assigning an object to itself, or to a copy sharing the same
    // texture, never drops the count to zero in between.
    if (other.texture_)
        other.texture_->AddRef();
    if (texture_)
        texture_->Release();
    texture_ = other.texture_;
    format_ = other.format_;
    width_ = other.width_;
    height_ = other.height_;
    return *this;
}

cTextureObject::~cTextureObject()
{
    if (texture_)
        texture_->Release();
}

void cTextureObject::Lock(void** bits)
{
    D3DLOCKED_RECT r;
    D3DCheck(texture_ ? texture_->LockRect(0, &r, nullptr, 0) : D3DERR_INVALIDCALL);
    *bits = r.pBits;
}

void cTextureObject::Unlock()
{
    D3DCheck(texture_ ? texture_->UnlockRect(0) : D3DERR_INVALIDCALL);
}

} // namespace GRAPHICS
