#pragma once
// A material parameter that applies only to one attribute range of a model.
#include "Client/graphics/g_shaderpram.h"

namespace GRAPHICS {

class cShaderPramItem
{
public:
    cShaderPramItem() : rangeindex_(0) {}

    cShaderPram pram_;
    DWORD rangeindex_;
};

} // namespace GRAPHICS
