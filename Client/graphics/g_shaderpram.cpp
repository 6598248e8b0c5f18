/*
 * Holds one named effect value of up to 16 floats and passes it to a shader with the byte count
 * its type calls for.
 */
#include "Client/graphics/g_shaderpram.h"

#include <cstring>

#include "Client/graphics/g_shader.h"

namespace GRAPHICS {

cShaderPram::cShaderPram() : type_(0)
{
    // Zeroed so that components never set are sent as zero.
    std::memset(value_, 0, sizeof value_);
}

void cShaderPram::Apply(cShader* shader) const
{
    if (type_ == TYPE_FLOAT)
        shader->SetValue(name_.c_str(), value_, 4);
    else if (type_ >= TYPE_VECTOR_FIRST && type_ <= TYPE_VECTOR_LAST)
        shader->SetValue(name_.c_str(), value_, 16);
    else if (type_ == TYPE_MATRIX)
        shader->SetValue(name_.c_str(), value_, 64);
}

} // namespace GRAPHICS
