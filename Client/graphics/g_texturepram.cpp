/*
 * Binds one material texture to the shader under its name: a program-made texture object, or a
 * cached file texture chosen by kind and index.
 */
#include "Client/graphics/g_texturepram.h"

#include "Client/graphics/g_shader.h"

namespace GRAPHICS {

void cTexturePram::Apply(cShader* shader) const
{
    if (source_ == kSourceObject)
        shader->SetTextureObject(name_.c_str(), textureobject_);
    else
        shader->SetTexture(name_.c_str(), kind_, index_);
}

} // namespace GRAPHICS
