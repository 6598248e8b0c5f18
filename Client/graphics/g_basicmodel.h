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
    // Two or more copies are moved into world space on the CPU and drawn
    // together, each range in one draw with its material set once: a
    // crowd of small models costs a few draws instead of one per copy.
    // The picture is the one Render gives for each world matrix.
    void RenderBatch(const std::vector<const MATH::cMatrix*>& worlds) override;
    // From the passes of the materials' techniques, worked out once.
    bool Opaque() override;

    // Every range once per shader description of its material, through
    // `shader`, whose technique and parameters the caller has set.
    void DrawWithShader(cShader* shader);

    IDirect3DIndexBuffer9* indexbuffer_;
    IDirect3DVertexBuffer9* vertexbuffer_;

private:
    // What a draw of the materials needs besides the ranges.
    struct sDrawSpace
    {
        MATH::cMatrix modelviewproj;
        MATH::cMatrix rotation;   // world without its translation
        MATH::cVector3 eye;       // relative to the world's translation
    };
    // Each range with each shader description of its material; `copies` 0
    // draws the model's own buffers, more draws that many from the batch.
    void DrawMaterials(const sDrawSpace& space, const std::vector<cShaderPramItem>* prams,
                       const std::vector<cShaderTextureItem>* textures, UINT copies);
    // The batch buffers hold `copies` models in world space; false when
    // they cannot (no CPU copy of the vertices, no device).
    bool FillBatch(const std::vector<const MATH::cMatrix*>& worlds);
    // corners_ from the index array, once; false when a range or an index
    // lies outside the model.
    bool MakeBatchCorners();
    // The description's shader; null for a number no shader has (logged
    // when the model was loaded), which draws nothing.
    cShader* ShaderOf(const cShaderDesc& desc);
    // Whether an effect of the materials reads tangents or binormals.
    bool ReadsTangents();
    // Whether every pass of the materials' techniques meets `test`.
    template <class TEST>
    bool EveryPass(TEST test);
    // Declaration, stream 0 and indices; false when there is nothing to draw.
    bool BindBuffers();
    void DrawRange(cShader* shader, const sAttributeRange& range);
    // The effect is chosen by the model file, so a name it does not declare
    // comes from the file: such a name is skipped (and logged once) instead of
    // failing the draw.
    bool Declares(cShader* shader, const std::string& name, bool texture);
    void Report(const std::string& name);

    std::set<std::string> reported_;
    // The batch: for each range, the corners of its triangles once per copy,
    // in world space, drawn without indices, so that the faces each copy
    // turns away can be left out. corners_ holds the vertex of every
    // triangle corner; drawncorners_ is the corners all ranges draw.
    IDirect3DVertexBuffer9* batchvertices_ = nullptr;
    UINT batchvertexbytes_ = 0;
    std::vector<DWORD> corners_;
    DWORD drawncorners_ = 0;
    // Each triangle's face in the model's space.
    struct sFace
    {
        float n[3];   // normal, not of unit length
        float nn;     // its length squared
        float a[3];   // first corner
        // Whether the face shows its back to an eye (in the model's space)
        // by a clear margin: such a face is culled by any pass that culls
        // counter-clockwise faces, whatever the rounding of the
        // rasteriser. Faces seen nearly edge-on are kept for it to decide.
        bool TurnedAway(const float* eye) const
        {
            const float t[3] = {eye[0] - a[0], eye[1] - a[1], eye[2] - a[2]};
            const float s = n[0] * t[0] + n[1] * t[1] + n[2] * t[2];
            // The cosine of the angle between normal and eye below -1/100,
            // squared to spare the roots.
            return s < 0.0f && s * s > 1e-4f * nn * (t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
        }
    };
    std::vector<sFace> faces_;
    bool cornersmade_ = false;
    // Each range's run in the batch buffer as last filled.
    struct sBatchRange
    {
        UINT first = 0;       // vertex
        UINT triangles = 0;
    };
    std::vector<sBatchRange> batchranges_;
    // Whether every pass of the materials culls counter-clockwise faces
    // (then faces turned away are not even handed over); -1 not known yet.
    int cullsbackfaces_ = -1;
    // Whether every pass draws opaque with the depth tested and written;
    // -1 not known yet.
    int opaque_ = -1;
    // The batch's vertex format: the model's, or the model's without the
    // tangents when nothing reads them; chosen at the first batch.
    static constexpr DWORD kFormatUnknown = 255;
    DWORD batchformat_ = kFormatUnknown;
};

} // namespace GRAPHICS
