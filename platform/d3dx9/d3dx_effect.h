#pragma once
// The D3DX effect subset the game uses, over our own effect-file format
// (d3dx_effectfile.h) holding GLSL: an effect pool for parameters declared
// `shared`, effects with techniques, passes and typed parameters, and the
// error buffer that carries compiler messages.
#include <map>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9_child.h"
#include "platform/d3d9/d3d9_types.h"
#include "platform/d3dx9/d3dx_effectfile.h"

// Names of parameters and techniques; the game passes strings.
typedef LPCSTR D3DXHANDLE;
typedef D3DMATRIX D3DXMATRIX;

// Text returned by effect creation (compiler and linker messages).
class ID3DXBuffer
{
public:
    explicit ID3DXBuffer(const std::string& text);
    void* GetBufferPointer() { return data_.data(); }
    DWORD GetBufferSize() const { return static_cast<DWORD>(data_.size()); }
    ULONG AddRef() { return ++refs_; }
    ULONG Release();

private:
    std::vector<char> data_;   // the text and its terminating zero
    ULONG refs_ = 1;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

namespace D3DX {
// The current value of a parameter, with a serial number that changes with
// every set, so a pass uploads only what changed since its last use.
struct sParamValue
{
    eParamType type = PARAM_FLOAT;
    float value[16] = {};
    uint64_t serial = 1;
};
uint64_t NextSerial();
} // namespace D3DX

// One value per `shared` parameter name for every effect created with it.
class ID3DXEffectPool
{
public:
    ULONG AddRef() { return ++refs_; }
    ULONG Release();

    // The pool's value for a shared parameter; created by the first effect
    // that declares it. Null when an earlier effect declared the name with
    // another type.
    D3DX::sParamValue* Declare(const D3DX::sEffectParam& param);

private:
    std::map<std::string, D3DX::sParamValue> values_;
    ULONG refs_ = 1;
};
typedef ID3DXEffectPool* LPD3DXEFFECTPOOL;

class ID3DXEffect : public D3D9::cDeviceChild
{
public:
    // Selects a technique by name; an undeclared name is D3DERR_INVALIDCALL.
    HRESULT SetTechnique(D3DXHANDLE technique);
    // Pass count of the current technique. Flags are accepted and ignored:
    // End always puts the device's default state back.
    HRESULT Begin(UINT* passes, DWORD flags);
    // Program, render states, uniforms and textures of pass `pass`.
    HRESULT BeginPass(UINT pass);
    HRESULT EndPass();
    HRESULT End();

    // Copies min(bytes, declared size) into the parameter.
    HRESULT SetValue(D3DXHANDLE name, LPCVOID data, UINT bytes);
    // Copies min(bytes, declared size) out of the parameter.
    HRESULT GetValue(D3DXHANDLE name, LPVOID data, UINT bytes);
    HRESULT SetFloat(D3DXHANDLE name, FLOAT value);
    HRESULT SetMatrix(D3DXHANDLE name, const D3DXMATRIX* matrix);
    // Keeps a reference to the texture until it is replaced or the effect
    // goes; null unbinds.
    HRESULT SetTexture(D3DXHANDLE name, IDirect3DTexture9* texture);

    // The device the effect was made on, with a reference added.
    HRESULT GetDevice(IDirect3DDevice9** device);

    // Nothing of ours lives in the default pool: GL programs survive a reset.
    HRESULT OnLostDevice() { return D3D_OK; }
    HRESULT OnResetDevice() { return D3D_OK; }

    // For tests and tools: the parsed file.
    const D3DX::sEffectFile& File() const { return file_; }

    // Builds the effect from file text; null with messages in log on failure.
    static ID3DXEffect* Create(IDirect3DDevice9* device, const std::string& text,
                               const std::string& name, ID3DXEffectPool* pool, std::string& log);

    void OnDeviceRelease() override;

private:
    struct sProgram
    {
        unsigned program = 0;
        std::vector<int> paramLocations;     // by parameter index; -1 unused
        std::vector<uint64_t> uploaded;      // serial last uploaded, by parameter
        std::vector<int> samplerLocations;   // by texture index
        int flipLocation = -1;
        float flip = 0.0f;                   // last uploaded; 0 = never
    };
    struct sTechnique
    {
        std::vector<sProgram> passes;
    };

    ID3DXEffect(IDirect3DDevice9* device, ID3DXEffectPool* pool);
    ~ID3DXEffect() override;
    bool Build(const std::string& name, std::string& log);
    D3DX::sParamValue* FindValue(const char* name);
    void DeleteGL();
    void UploadUniforms(sProgram& p);
    void ApplyPassState(const D3DX::sEffectPass& pass);

    D3DX::sEffectFile file_;
    ID3DXEffectPool* pool_;
    std::vector<D3DX::sParamValue> own_;        // by parameter index (unshared ones)
    std::vector<D3DX::sParamValue*> values_;    // by parameter index: own or pool
    std::vector<IDirect3DTexture9*> textures_;  // by texture index
    std::vector<unsigned> samplers_;            // GL sampler objects, by texture index
    std::vector<sTechnique> techniques_;        // by technique index
    int current_ = -1;                          // technique index
    int activePass_ = -1;
    bool begun_ = false;
};
typedef ID3DXEffect* LPD3DXEFFECT;

HRESULT D3DXCreateEffectPool(ID3DXEffectPool** pool);

// Reads, parses and compiles an effect file. `defines` and `include` must be
// null and `flags` 0 (the game passes nothing else). A missing file is
// D3DERR_NOTFOUND, a parse or compile failure E_FAIL; in both cases *errors
// (when asked for) holds the messages.
HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, LPCSTR file, const void* defines,
                                  void* include, DWORD flags, ID3DXEffectPool* pool,
                                  ID3DXEffect** effect, ID3DXBuffer** errors);
