/*
 * Wraps one D3DX effect. The setters forward named parameters to the effect. Begin selects a
 * technique and keeps it running, and the two draw calls repeat one primitive draw inside every
 * pass that Begin reported. Every method first checks effect_, so a shader whose effect is null
 * does nothing at all. The draws return early until Begin has run; End, or a Begin with another
 * technique, ends the running one.
 */
#include "Client/graphics/g_shader.h"

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_textureobject.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/processing/p_d3dcheck.h"
#include "Client/processing/p_resource.h"

namespace GRAPHICS {

cShader::cShader() : owner_(nullptr), passes_(0), begun_(0), effect_(nullptr)
{
}

cShader::~cShader()
{
    if (effect_)
        effect_->Release();
}

void cShader::SetValue(const char* name, const void* data, UINT bytes)
{
    if (effect_)
        D3DCheck(effect_->SetValue(name, data, bytes));
}

void cShader::SetFloat(const char* name, float f)
{
    SetValue(name, &f, sizeof f);
}

void cShader::SetVector3(const char* name, const MATH::cVector3& v)
{
    // The fourth float is padded with zero so a float4 parameter gets all 16 bytes; e.g. (1, 2, 3)
    // is sent as {1, 2, 3, 0}.
    const float value[4] = {v.x, v.y, v.z, 0.0f};
    SetValue(name, value, sizeof value);
}

void cShader::SetMatrix(const char* name, const MATH::cMatrix& m)
{
    if (effect_)
        D3DCheck(effect_->SetMatrix(name, reinterpret_cast<const D3DXMATRIX*>(m.m)));
}

void cShader::SetTextureObject(const char* name, cTextureObject* t)
{
    // A null object clears the effect's texture slot instead of leaving the old texture bound.
    if (effect_)
        D3DCheck(effect_->SetTexture(name, t ? t->texture_ : nullptr));
}

void cShader::SetTexture(const char* name, DWORD kind, DWORD index)
{
    if (!effect_ || !PROCESSING::g_resource || !PROCESSING::g_resource->render_)
        return;
    cTextureState* cache = PROCESSING::g_resource->render_->texturestate_.get();
    // When the cache has no such texture, the parameter keeps whatever texture it held before.
    IDirect3DTexture9* texture = cache ? cache->GetTexture(kind, index) : nullptr;
    if (texture)
        D3DCheck(effect_->SetTexture(name, texture));
}

void cShader::Begin(const std::string& technique)
{
    if (!effect_)
        return;
    // Asking again for the running technique is a no-op, so repeated draws with one technique do
    // not restart the effect.
    if (begun_ && technique == technique_)
        return;
    // A different technique: the running one is ended before the new one is set and begun.
    if (begun_) {
        begun_ = 0;
        D3DCheck(effect_->End());
    }
    technique_ = technique;
    D3DCheck(effect_->SetTechnique(technique.c_str()));
    passes_ = 0;
    // Begin writes the technique's pass count into passes_, and the draw calls loop over that
    // count.
    D3DCheck(effect_->Begin(&passes_, 0));
    begun_ = 1;
}

void cShader::End()
{
    // Ending an effect that was never begun would be an error of D3DX.
    if (!effect_ || !begun_)
        return;
    begun_ = 0;
    D3DCheck(effect_->End());
}

void cShader::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    if (!effect_ || !begun_)
        return;
    // GetDevice returns an added reference that is dropped straight away; the pointer is only used
    // inside this call.
    IDirect3DDevice9* device = nullptr;
    D3DCheck(effect_->GetDevice(&device));
    device->Release();   // the effect keeps its own reference
    // Every pass draws the same vertex range; a count of zero passes draws nothing.
    for (UINT i = 0; i < passes_; ++i) {
        D3DCheck(effect_->BeginPass(i));
        D3DCheck(device->DrawPrimitive(type, startVertex, primitiveCount));
        D3DCheck(effect_->EndPass());
    }
}

void cShader::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                   UINT startIndex, UINT primitiveCount)
{
    if (!effect_ || !begun_)
        return;
    // Same pass loop as DrawPrimitive, with an indexed draw inside each pass.
    IDirect3DDevice9* device = nullptr;
    D3DCheck(effect_->GetDevice(&device));
    device->Release();
    for (UINT i = 0; i < passes_; ++i) {
        D3DCheck(effect_->BeginPass(i));
        D3DCheck(device->DrawIndexedPrimitive(type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount));
        D3DCheck(effect_->EndPass());
    }
}

} // namespace GRAPHICS
