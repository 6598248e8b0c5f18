#pragma once
// Which shader and technique a material draws with, and the values and
// textures it sets.
#include <string>
#include <vector>
#include "Client/graphics/g_shaderpram.h"
#include "Client/graphics/g_texturepram.h"

namespace GRAPHICS {

class cShaderDesc
{
public:
    cShaderDesc() : shader_(0), technique_("NullTechnique") {}

    DWORD shader_;
    std::string technique_;
    std::vector<cShaderPram> prams_;
    std::vector<cTexturePram> textureprams_;
};

} // namespace GRAPHICS
