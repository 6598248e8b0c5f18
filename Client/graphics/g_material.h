#pragma once
// What one draw range of a model is drawn with: one shader description per
// draw of the range, in order.
#include <vector>
#include "Client/graphics/g_shaderdesc.h"

namespace GRAPHICS {

class cMaterial
{
public:
    std::vector<cShaderDesc> descs_;
};

} // namespace GRAPHICS
