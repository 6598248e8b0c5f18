#pragma once
// One texture of a material: a file texture of the cache (kind, index) or a
// texture object made by the program (source kSourceObject).
#include <string>
#include "platform/win32/w32_types.h"

namespace GRAPHICS {

class cShader;
class cTextureObject;

class cTexturePram
{
public:
    static constexpr DWORD kSourceObject = 65535;

    cTexturePram() : source_(0), kind_(0), index_(0), textureobject_(nullptr) {}

    // SetTextureObject for source kSourceObject, else SetTexture(kind, index).
    void Apply(cShader* shader) const;

    DWORD source_;
    DWORD kind_;
    DWORD index_;
    std::string name_;
    cTextureObject* textureobject_;   // not owned
};

} // namespace GRAPHICS
