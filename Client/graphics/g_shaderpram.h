#pragma once
// One effect parameter of a material: name, kind of value and the value.
#include <string>
#include "platform/win32/w32_types.h"

namespace GRAPHICS {

class cShader;

class cShaderPram
{
public:
    enum { TYPE_FLOAT = 0, TYPE_VECTOR_FIRST = 1, TYPE_VECTOR_LAST = 3, TYPE_MATRIX = 4 };

    cShaderPram();

    // SetValue of 4 bytes (a float), 16 (types 1-3, a four-float vector) or
    // 64 (a matrix); any other type sets nothing.
    void Apply(cShader* shader) const;

    std::string name_;
    DWORD type_;
    float value_[16];
};

} // namespace GRAPHICS
