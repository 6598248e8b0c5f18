#pragma once
// A material texture that applies only to one attribute range of a model.
#include "Client/graphics/g_texturepram.h"

namespace GRAPHICS {

class cShaderTextureItem
{
public:
    explicit cShaderTextureItem(DWORD rangeindex) : rangeindex_(rangeindex) {}

    cTexturePram pram_;
    DWORD rangeindex_;
};

} // namespace GRAPHICS
