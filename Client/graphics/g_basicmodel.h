#pragma once
// A model with its own index and vertex buffers (managed pool, so they
// survive a device reset), drawn with its materials or with a shader the
// caller has prepared.
#include "Client/graphics/g_modelbase.h"
#include "platform/d3d9/d3d9.h"

namespace GRAPHICS {

class cShader;

class cBasicModel : public cModelBase
{
public:
    cBasicModel();
    // Each range with each shader description of its material. `prams` are
    // set after the material's own parameters of the same range (so they
    // override them); `textures` replace the material's bindings of the same
    // parameter name in their range. Either may be null.
    void Render(const MATH::cMatrix* world, const std::vector<cShaderPramItem>* prams,
                const std::vector<cShaderTextureItem>* textures) override;
    ~cBasicModel() override;

    // Every range once per shader description of its material, through
    // `shader`, whose technique and parameters the caller has set.
    void DrawWithShader(cShader* shader);

    IDirect3DIndexBuffer9* indexbuffer_;
    IDirect3DVertexBuffer9* vertexbuffer_;

private:
    // Declaration, stream 0 and indices; false when there is nothing to draw.
    bool BindBuffers();
    void DrawRange(cShader* shader, const sAttributeRange& range);
    // The effect is chosen by the model file, so a name it does not declare
    // comes from the file: such a name is skipped (and logged once) instead of
    // failing the draw.
    bool Declares(cShader* shader, const std::string& name, bool texture);
    void Report(const std::string& name);

    std::set<std::string> reported_;
};

} // namespace GRAPHICS
