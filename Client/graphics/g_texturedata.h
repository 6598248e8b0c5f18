#pragma once
// One loaded texture file of the cache; null when loading failed.
#include "platform/d3d9/d3d9.h"

namespace GRAPHICS {

struct sTextureData
{
    sTextureData() : texture_(nullptr) {}
    ~sTextureData()
    {
        if (texture_)
            texture_->Release();
    }
    sTextureData(const sTextureData&) = delete;
    sTextureData& operator=(const sTextureData&) = delete;

    IDirect3DTexture9* texture_;
};

} // namespace GRAPHICS
