#pragma once
// A mesh split into draw ranges, each with its material. The index and vertex
// arrays stay in memory for the life of the model: the ray-against-model
// collision reads them.
#include <set>
#include <string>
#include <vector>
#include <boost/scoped_array.hpp>
#include "Client/graphics/g_material.h"
#include "Client/graphics/g_shaderpramitem.h"
#include "Client/graphics/g_shadertextureitem.h"
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_vector3.h"
#include "platform/win32/w32_types.h"

namespace GRAPHICS {

// One draw range, laid out as a Direct3D attribute range (as in .kmf files).
struct sAttributeRange
{
    DWORD attribid;       // kept, not interpreted
    DWORD facestart;      // first triangle
    DWORD facecount;
    DWORD vertexstart;    // lowest vertex the range uses
    DWORD vertexcount;
};
static_assert(sizeof(sAttributeRange) == 20, "attribute ranges are 20 bytes in model files");

class cModelBase
{
public:
    // Flag bit 0: the indices are 32-bit, else 16-bit.
    static constexpr DWORD kIndex32 = 1;

    cModelBase();
    virtual void Render(const MATH::cMatrix* world, const std::vector<cShaderPramItem>* prams,
                        const std::vector<cShaderTextureItem>* textures) = 0;
    // The model once at each world matrix, with its own materials. This one
    // draws them one by one; a model that can do better draws them together.
    virtual void RenderBatch(const std::vector<const MATH::cMatrix*>& worlds);
    // Whether every range draws opaque and keeps the depth: no blending, the
    // depth tested and written. Such draws may come in any order and give
    // the same picture. Unknown here, so no.
    virtual bool Opaque() { return false; }
    virtual ~cModelBase();
    cModelBase(const cModelBase&) = delete;
    cModelBase& operator=(const cModelBase&) = delete;

    // Radius, half size and centre from the vertex positions; the box always
    // holds the model origin.
    void ComputeBounds();

    DWORD IndexSize() const { return (flags_ & kIndex32) ? 4 : 2; }
    // Index k of the index array (3 per triangle); the caller keeps k in range.
    DWORD Index(DWORD k) const;

    float radius_;
    MATH::cVector3 halfsize_;
    MATH::cVector3 centre_;
    DWORD spare_;
    DWORD flags_;
    DWORD trianglecount_;
    boost::scoped_array<BYTE> indices_;
    DWORD vertexcount_;
    DWORD vertexformat_;
    DWORD vertexstride_;
    boost::scoped_array<BYTE> vertices_;
    DWORD rangecount_;
    boost::scoped_array<sAttributeRange> ranges_;
    std::vector<cMaterial> materials_;
};

} // namespace GRAPHICS
