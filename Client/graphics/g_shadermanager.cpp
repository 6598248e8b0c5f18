/*
 * Owns the effects, indexed by shader number. Each one is created on its first request from
 * data\shader\shader<n>.fx inside one shared effect pool, and the manager tracks which number is
 * current. GetShader ends the previously current effect when a different number is asked for, and
 * EndFrame ends it at the end of the frame. Lost-device and reset-device calls are forwarded to
 * each loaded effect. Numbers out of range fall back to an empty shader that has no effect.
 */
#include "Client/graphics/g_shadermanager.h"

#include <cstdio>

#include "Client/graphics/g_render.h"
#include "Client/processing/p_d3dcheck.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"

namespace GRAPHICS {

cShaderManager::cShaderManager() : pool_(nullptr), current_(kNone)
{
    D3DXCreateEffectPool(&pool_);
    // The empty shader is what out-of-range numbers get; its effect is null, so every call on it
    // does nothing.
    empty_.owner_ = this;
}

cShaderManager::~cShaderManager()
{
    for (cShader* s : shaders_)
        delete s;
    shaders_.clear();
    if (pool_)
        pool_->Release();
}

cShader* cShaderManager::GetShader(DWORD n)
{
    if (n >= kMaxShaders) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Shader number " + std::to_string(n) + " out of range");
        // The current shader is ended before the empty one is handed out, so it is not left begun,
        // and current_ becomes none.
        if (current_ != kNone && current_ < shaders_.size() && shaders_[current_])
            shaders_[current_]->End();
        current_ = kNone;
        return &empty_;
    }
    // The table grows to n + 1 slots filled with null; e.g. a first request for 7 makes eight
    // slots, with 0 to 6 still unloaded.
    if (shaders_.size() < n + 1)
        shaders_.resize(n + 1, nullptr);
    // A slot is filled only once. A failed load leaves a cShader with a null effect in the slot,
    // so the file is never read again.
    if (!shaders_[n]) {
        shaders_[n] = new cShader();
        Load(shaders_[n], n);
        shaders_[n]->owner_ = this;
    }
    if (n != current_) {
        if (current_ != kNone && current_ < shaders_.size() && shaders_[current_])
            shaders_[current_]->End();
        current_ = n;
    }
    return shaders_[n];
}

void cShaderManager::Load(cShader* shader, DWORD n)
{
    char file[64];
    // Even the largest number, 65534, gives a name that fits the 64-byte buffer.
    std::snprintf(file, sizeof file, "data\\shader\\shader%u.fx", unsigned(n));
    IDirect3DDevice9* device = nullptr;
    if (PROCESSING::g_resource && PROCESSING::g_resource->render_)
        device = PROCESSING::g_resource->render_->device_;
    ID3DXBuffer* errors = nullptr;
    // Without a device the load counts as failed, with D3DERR_INVALIDCALL.
    HRESULT hr = device ? D3DXCreateEffectFromFileA(device, file, nullptr, nullptr, 0, pool_, &shader->effect_, &errors)
                        : D3DERR_INVALIDCALL;
    if (SUCCEEDED(hr))
        return;
    // Clears any partial result so users get a shader that does nothing.
    shader->effect_ = nullptr;
    char text[64];
    std::snprintf(text, sizeof text, "Failed to load shader%u.fx", unsigned(n));
    PROCESSING::LogLine(__FILE__, __LINE__, text);
    // The compiler's messages are what a maintainer needs to mend the file.
    if (errors) {
        PROCESSING::LogLine(__FILE__, __LINE__, static_cast<const char*>(errors->GetBufferPointer()));
        errors->Release();
    }
}

void cShaderManager::EndFrame()
{
    if (current_ != kNone && current_ < shaders_.size() && shaders_[current_])
        shaders_[current_]->End();
    current_ = kNone;
}

void cShaderManager::OnLostDevice()
{
    // Slots that are unloaded or whose load failed are skipped; only live effects are told of the
    // lost device.
    for (cShader* s : shaders_)
        if (s && s->effect_)
            D3DCheck(s->effect_->OnLostDevice());
}

void cShaderManager::OnResetDevice()
{
    for (cShader* s : shaders_)
        if (s && s->effect_)
            D3DCheck(s->effect_->OnResetDevice());
}

} // namespace GRAPHICS
