#pragma once
// A run of vertices in one of the two shared vertex buffers, with its own
// CPU copy. The vertex-buffer manager places it and packs it.
#include <vector>
#include "Shared/math/m_matrix.h"
#include "platform/d3d9/d3d9.h"

namespace GRAPHICS {

class cBaseVBObject
{
public:
    static constexpr DWORD kFormatNone = 255;
    enum { KIND_STATIC = 0, KIND_DYNAMIC = 1 };

    cBaseVBObject();
    virtual ~cBaseVBObject();
    cBaseVBObject(const cBaseVBObject&) = delete;
    cBaseVBObject& operator=(const cBaseVBObject&) = delete;

    // Draws the whole object: count / 3 triangles or count / 2 lines.
    virtual void Render(const MATH::cMatrix* proj) = 0;
    virtual void Draw(UINT startVertex, UINT primitiveCount, const MATH::cMatrix* proj) = 0;

    // Count, stride by format, flags that follow from the format, and a CPU
    // copy of count x stride zero bytes.
    void SetVertexCount(DWORD count);
    BYTE* GetVertexData() { return vertices_.data(); }
    // Dynamic objects outside drawing only; anything else is logged.
    void Resize(DWORD newCount);
    // Copies the CPU copy into the object's range of its buffer.
    bool Upload();
    void SetStreamSource(UINT stream);
    void SetVertexDeclaration();
    DWORD Bytes() const { return count_ * stride_; }

    DWORD format_;
    DWORD count_;
    DWORD stride_;
    BYTE alpha_;
    BYTE depth_;
    BYTE textured_;
    BYTE trianglelist_;
    BYTE changed_;
    BYTE drawn_;
    DWORD offset_;
    DWORD kind_;
    std::vector<BYTE> vertices_;
};

} // namespace GRAPHICS
