#pragma once
// The loaded effects by shader number, loaded on first use into one shared
// effect pool, and which one is current.
#include <vector>
#include "Client/graphics/g_shader.h"

namespace GRAPHICS {

class cShaderManager
{
public:
    static constexpr DWORD kNone = 65535;
    // Shader numbers come from model files too, as 32-bit words that would
    // otherwise size the table. Every number below "none" is a shader; the
    // table then holds at most 65535 pointers.
    static constexpr DWORD kMaxShaders = kNone;

    cShaderManager();
    ~cShaderManager();
    cShaderManager(const cShaderManager&) = delete;
    cShaderManager& operator=(const cShaderManager&) = delete;

    // Loads data\shader\shader<n>.fx on the first request (once: a failed
    // load is not tried again) and ends the previous current shader when the
    // number changes. A number of kMaxShaders or more yields an empty shader
    // that draws nothing.
    cShader* GetShader(DWORD n);
    void EndFrame();
    void OnLostDevice();
    void OnResetDevice();

    std::vector<cShader*> shaders_;
    ID3DXEffectPool* pool_;
    DWORD current_;

private:
    void Load(cShader* shader, DWORD n);
    cShader empty_;
};

} // namespace GRAPHICS
