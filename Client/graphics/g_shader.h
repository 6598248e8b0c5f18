#pragma once
// One effect (shader number N = data\shader\shaderN.fx) with parameter
// setters, technique selection and draws that run every pass. A shader whose
// file failed to load has no effect: all its calls do nothing, so its users
// draw nothing.
#include <string>
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_vector3.h"
#include "platform/d3dx9/d3dx9.h"

namespace GRAPHICS {

class cShaderManager;
class cTextureObject;

class cShader
{
public:
    cShader();
    ~cShader();
    cShader(const cShader&) = delete;
    cShader& operator=(const cShader&) = delete;

    void SetValue(const char* name, const void* data, UINT bytes);
    void SetFloat(const char* name, float f);
    // Sent as four floats with w = 0.
    void SetVector3(const char* name, const MATH::cVector3& v);
    void SetMatrix(const char* name, const MATH::cMatrix& m);
    void SetTextureObject(const char* name, cTextureObject* t);
    // A file texture of the cache; nothing at all when the cache has none.
    void SetTexture(const char* name, DWORD kind, DWORD index);

    // Keeps the effect begun across draws with the same technique.
    void Begin(const std::string& technique);
    void End();
    void DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
    void DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                              UINT startIndex, UINT primitiveCount);

    cShaderManager* owner_;
    UINT passes_;
    BYTE begun_;
    ID3DXEffect* effect_;
    std::string technique_;
};

} // namespace GRAPHICS
