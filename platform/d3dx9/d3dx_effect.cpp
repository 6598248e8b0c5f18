/*
 * Builds D3DX-style effects on GL from parsed effect-file text: Create parses the text, then Build
 * points each parameter at a value of its own or one shared through the pool, makes one GL sampler
 * per declared texture and links one program per pass. The expected call order is SetTechnique,
 * then Begin, then BeginPass and EndPass for each pass, then End. Every set gives the value a
 * fresh serial from one counter, so a pass uploads only the parameters whose serial differs from
 * the one it last sent. DeleteGL frees the programs and samplers when the effect goes or the
 * device is released.
 */
#include "platform/d3dx9/d3dx_effect.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>
#include <fstream>
#include <sstream>

#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_res.h"
#include "platform/d3dx9/d3dx_file.h"
#include "platform/d3dx9/d3dx_glprogram.h"

// ---- Buffer and pool --------------------------------------------------------

ID3DXBuffer::ID3DXBuffer(const std::string& text) : data_(text.begin(), text.end())
{
    // The stored zero lets GetBufferPointer be read as a C string, and GetBufferSize counts it:
    // the text "ab" gives a size of 3.
    data_.push_back('\0');
}

ULONG ID3DXBuffer::Release()
{
    // At zero the object deletes itself, so the caller must not touch it after this returns 0.
    ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

namespace D3DX {
uint64_t NextSerial()
{
    // The first call returns 2. A set value can therefore never match the 0 that fresh upload
    // slots hold or the default serial of 1.
    static uint64_t serial = 1;
    return ++serial;
}
} // namespace D3DX

ULONG ID3DXEffectPool::Release()
{
    ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

D3DX::sParamValue* ID3DXEffectPool::Declare(const D3DX::sEffectParam& param)
{
    // A repeated name returns the existing slot, so every effect of the pool reads and writes the
    // same value, and the first declarer's initial value wins. A type mismatch gives null, which
    // makes Build fail.
    auto it = values_.find(param.name);
    if (it != values_.end())
        return it->second.type == param.type ? &it->second : nullptr;
    // A std::map keeps its elements in place on later inserts, so the pointer handed to an effect
    // stays valid while the pool lives.
    D3DX::sParamValue& v = values_[param.name];
    v.type = param.type;
    std::memcpy(v.value, param.init, sizeof(v.value));
    v.serial = D3DX::NextSerial();
    return &v;
}

HRESULT D3DXCreateEffectPool(ID3DXEffectPool** pool)
{
    if (!pool)
        return D3DERR_INVALIDCALL;
    *pool = new ID3DXEffectPool();
    return D3D_OK;
}

// ---- Effect -----------------------------------------------------------------

ID3DXEffect::ID3DXEffect(IDirect3DDevice9* device, ID3DXEffectPool* pool) : cDeviceChild(device), pool_(pool)
{
    // The reference keeps the pool, and the values that values_ points into, alive as long as the
    // effect.
    if (pool_)
        pool_->AddRef();
}

ID3DXEffect::~ID3DXEffect()
{
    DeleteGL();
    for (IDirect3DTexture9* t : textures_)
        if (t)
            t->Release();
    if (pool_)
        pool_->Release();
}

void ID3DXEffect::DeleteGL()
{
    IDirect3DDevice9* dev = device();
    // Without a context the programs and samplers went with it.
    if (!D3D9::UseContext(dev)) {
        // Zeroed names keep a later DeleteGL from deleting GL names that now belong to another
        // context.
        for (sTechnique& t : techniques_)
            for (sProgram& p : t.passes)
                p.program = 0;
        samplers_.clear();
        return;
    }
    for (sTechnique& t : techniques_) {
        for (sProgram& p : t.passes) {
            if (p.program) {
                dev->gl().ForgetProgram(p.program);
                glDeleteProgram(p.program);
                p.program = 0;
            }
        }
    }
    if (!samplers_.empty()) {
        // GL unbinds deleted samplers; the draw state must forget them too,
        // since a new sampler may get the same name.
        if (D3D9::cDrawState* draw = D3D9::FindDraw(dev))
            for (uint32_t& bound : draw->samplers)
                bound = D3D9::cDrawState::kUnknown;
        glDeleteSamplers(GLsizei(samplers_.size()), samplers_.data());
    }
    samplers_.clear();
}

void ID3DXEffect::OnDeviceRelease()
{
    DeleteGL();
}

ID3DXEffect* ID3DXEffect::Create(IDirect3DDevice9* device, const std::string& text, const std::string& name,
                                 ID3DXEffectPool* pool, std::string& log)
{
    // On either failure the partly built effect is released and null is returned, with the reason
    // added to log under the effect's name.
    ID3DXEffect* fx = new ID3DXEffect(device, pool);
    std::string error;
    if (!D3DX::ParseEffectFile(text, fx->file_, error)) {
        log += name + ": " + error + "\n";
        fx->Release();
        return nullptr;
    }
    if (!fx->Build(name, log)) {
        fx->Release();
        return nullptr;
    }
    return fx;
}

bool ID3DXEffect::Build(const std::string& name, std::string& log)
{
    // Values: unshared parameters live here, shared ones in the pool.
    const size_t nparams = file_.params.size();
    // Both vectors are sized once, before any pointer into own_ is taken, and are never resized
    // afterwards, so values_ can hold pointers into own_.
    own_.resize(nparams);
    values_.resize(nparams);
    for (size_t i = 0; i < nparams; ++i) {
        const D3DX::sEffectParam& p = file_.params[i];
        if (p.shared && pool_) {
            values_[i] = pool_->Declare(p);
            if (!values_[i]) {
                log += name + ": shared parameter " + p.name + " has another type in an effect of the same pool\n";
                return false;
            }
        } else {
            own_[i].type = p.type;
            std::memcpy(own_[i].value, p.init, sizeof(own_[i].value));
            own_[i].serial = D3DX::NextSerial();
            values_[i] = &own_[i];
        }
    }
    // Textures stay null until SetTexture. One slot per declared texture, indexed like samplers_
    // and the texture units.
    textures_.assign(file_.textures.size(), nullptr);

    IDirect3DDevice9* dev = device();
    if (!D3D9::UseContext(dev)) {
        log += name + ": no device\n";
        return false;
    }

    samplers_.resize(file_.textures.size());
    if (!samplers_.empty())
        glGenSamplers(GLsizei(samplers_.size()), samplers_.data());
    for (size_t i = 0; i < samplers_.size(); ++i) {
        const D3DX::sEffectTexture& t = file_.textures[i];
        // For example, filter LINEAR with mip POINT gives GL_LINEAR_MIPMAP_NEAREST. Any other mip
        // setting leaves min equal to mag, so no mip levels are sampled.
        GLint mag = t.filter == D3DX::FILTER_LINEAR ? GL_LINEAR : GL_NEAREST;
        GLint min = mag;
        if (t.mip == D3DX::FILTER_POINT)
            min = t.filter == D3DX::FILTER_LINEAR ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (t.mip == D3DX::FILTER_LINEAR)
            min = t.filter == D3DX::FILTER_LINEAR ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        GLint wrap = t.address == D3DX::ADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, min);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, mag);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, wrap);
    }

    // A failed pass does not stop the others, so the log collects every compile error. The result
    // is still false.
    bool ok = true;
    techniques_.resize(file_.techniques.size());
    for (size_t t = 0; t < file_.techniques.size(); ++t) {
        const D3DX::sEffectTechnique& tech = file_.techniques[t];
        techniques_[t].passes.resize(tech.passes.size());
        for (size_t p = 0; p < tech.passes.size(); ++p) {
            sProgram& prog = techniques_[t].passes[p];
            std::string where = name + ", technique " + tech.name + ", pass " + std::to_string(p);
            prog.program = D3DX::BuildPassProgram(file_, tech.passes[p], where, log);
            if (!prog.program) {
                ok = false;
                continue;
            }
            // Locations of -1 (optimised away) are skipped at upload.
            for (const D3DX::sEffectParam& param : file_.params)
                prog.paramLocations.push_back(glGetUniformLocation(prog.program, param.name.c_str()));
            // Zeros never match a serial, which is always 1 or more, so the first BeginPass of
            // this pass uploads every parameter.
            prog.uploaded.assign(nparams, 0);
            // glUniform1i applies to the current program, hence UseProgram first. Sampler uniform
            // i is tied to texture unit i, matching the binding in BeginPass.
            dev->gl().UseProgram(prog.program);
            for (size_t i = 0; i < file_.textures.size(); ++i) {
                GLint loc = glGetUniformLocation(prog.program, file_.textures[i].name.c_str());
                prog.samplerLocations.push_back(loc);
                if (loc >= 0)
                    glUniform1i(loc, GLint(i));
            }
            prog.flipLocation = glGetUniformLocation(prog.program, D3DX::kFlipUniform);
        }
    }
    // Leaves no program current once the build is done.
    dev->gl().UseProgram(0);
    return ok;
}

// A linear search by name, which gives the index into values_, or null for an unknown name.
D3DX::sParamValue* ID3DXEffect::FindValue(const char* name)
{
    if (!name)
        return nullptr;
    for (size_t i = 0; i < file_.params.size(); ++i)
        if (file_.params[i].name == name)
            return values_[i];
    return nullptr;
}

HRESULT ID3DXEffect::GetDevice(IDirect3DDevice9** out)
{
    if (!out || !device())
        return D3DERR_INVALIDCALL;
    *out = device();
    (*out)->AddRef();
    return D3D_OK;
}

HRESULT ID3DXEffect::SetTechnique(D3DXHANDLE technique)
{
    if (!technique)
        return D3DERR_INVALIDCALL;
    for (size_t i = 0; i < file_.techniques.size(); ++i) {
        if (file_.techniques[i].name == technique) {
            current_ = int(i);
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

// Needs a technique chosen with SetTechnique and no Begin still open.
HRESULT ID3DXEffect::Begin(UINT* passes, DWORD /*flags*/)
{
    if (current_ < 0 || !passes || begun_)
        return D3DERR_INVALIDCALL;
    *passes = UINT(techniques_[current_].passes.size());
    begun_ = true;
    return D3D_OK;
}

void ID3DXEffect::ApplyPassState(const D3DX::sEffectPass& pass)
{
    D3D9::cGLState& gl = device()->gl();
    gl.DepthTest(pass.ztest);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(pass.zwrite);
    gl.Blend(pass.blend != D3DX::BLEND_OFF);
    // With BLEND_OFF the blend function is left as it was, since blending is disabled anyway.
    if (pass.blend == D3DX::BLEND_ALPHA)
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else if (pass.blend == D3DX::BLEND_ADD)
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
    gl.BlendEquation(GL_FUNC_ADD);
    gl.CullMode(pass.cull == D3DX::CULL_NONE ? D3DCULL_NONE
                                             : pass.cull == D3DX::CULL_CW ? D3DCULL_CW : D3DCULL_CCW);
}

void ID3DXEffect::UploadUniforms(sProgram& p)
{
    // Index i of paramLocations matches values_[i], because Build pushed one location per
    // parameter in file order.
    for (size_t i = 0; i < p.paramLocations.size(); ++i) {
        GLint loc = p.paramLocations[i];
        const D3DX::sParamValue* v = values_[i];
        if (loc < 0 || p.uploaded[i] == v->serial)
            continue;
        switch (v->type) {
        case D3DX::PARAM_FLOAT: glUniform1f(loc, v->value[0]); break;
        case D3DX::PARAM_FLOAT4: glUniform4fv(loc, 1, v->value); break;
        // Row-major with row vectors, untransposed: GLSL's M * v is v x M.
        case D3DX::PARAM_FLOAT4X4: glUniformMatrix4fv(loc, 1, GL_FALSE, v->value); break;
        }
        p.uploaded[i] = v->serial;
    }
    // p.flip starts at 0, so the first use of a program with a flip uniform uploads the current
    // sign.
    float flip = device()->gl().FlipYSign();
    if (p.flipLocation >= 0 && p.flip != flip) {
        glUniform1f(p.flipLocation, flip);
        p.flip = flip;
    }
}

HRESULT ID3DXEffect::BeginPass(UINT pass)
{
    // Checking begun_ first ensures current_ is valid before it indexes techniques_.
    if (!begun_ || activePass_ >= 0 || pass >= techniques_[current_].passes.size())
        return D3DERR_INVALIDCALL;
    IDirect3DDevice9* dev = device();
    if (!dev)
        return D3DERR_INVALIDCALL;
    sProgram& p = techniques_[current_].passes[pass];
    if (!D3D9::UseContext(dev))
        return D3DERR_INVALIDCALL;
    D3D9::cDrawState& draw = D3D9::Draw(dev);
    // The program must be current before UploadUniforms, because glUniform calls go to the current
    // program.
    dev->gl().UseProgram(p.program);
    ApplyPassState(file_.techniques[current_].passes[pass]);
    UploadUniforms(p);
    // Textures this pass never samples are not bound. Each used texture goes to unit i with its
    // effect sampler.
    for (size_t i = 0; i < textures_.size(); ++i) {
        if (p.samplerLocations[i] < 0)
            continue;
        dev->gl().BindTexture(GLuint(i), GL_TEXTURE_2D, D3D9::TextureName(textures_[i]));
        draw.BindSampler(GLuint(i), samplers_[i]);
    }
    // Records the program in the draw state, which EndPass and End reset to 0.
    draw.program = p.program;
    activePass_ = int(pass);
    return D3D_OK;
}

HRESULT ID3DXEffect::EndPass()
{
    if (activePass_ < 0)
        return D3DERR_INVALIDCALL;
    activePass_ = -1;
    if (D3D9::cDrawState* draw = D3D9::FindDraw(device()))
        draw->program = 0;
    return D3D_OK;
}

HRESULT ID3DXEffect::End()
{
    if (!begun_)
        return D3DERR_INVALIDCALL;
    // Also closes a pass left open, since activePass_ is reset as well.
    begun_ = false;
    activePass_ = -1;
    if (IDirect3DDevice9* dev = device()) {
        if (D3D9::cDrawState* draw = D3D9::FindDraw(dev))
            draw->program = 0;
        // Put the device's default state back, as D3DX does for Begin(flags 0).
        D3D9::cGLState& gl = dev->gl();
        gl.DepthTest(true);
        gl.DepthFunc(GL_LEQUAL);
        gl.DepthMask(true);
        gl.Blend(false);
        gl.CullMode(D3DCULL_CCW);
    }
    return D3D_OK;
}

HRESULT ID3DXEffect::SetValue(D3DXHANDLE name, LPCVOID data, UINT bytes)
{
    D3DX::sParamValue* v = FindValue(name);
    if (!v || !data)
        return D3DERR_INVALIDCALL;
    // The copy is capped at the parameter's declared size. SetFloat on a float4 parameter changes
    // only value[0], and 64 bytes sent to a float parameter copy 4.
    UINT size = std::min(bytes, UINT(D3DX::ParamFloats(v->type) * sizeof(float)));
    // The same value again (a projection set before every draw) is not
    // uploaded again.
    if (std::memcmp(v->value, data, size) == 0)
        return D3D_OK;
    std::memcpy(v->value, data, size);
    // The new serial marks the value as changed for every pass, and for every effect sharing the
    // pool slot.
    v->serial = D3DX::NextSerial();
    return D3D_OK;
}

HRESULT ID3DXEffect::GetValue(D3DXHANDLE name, LPVOID data, UINT bytes)
{
    D3DX::sParamValue* v = FindValue(name);
    if (!v || !data)
        return D3DERR_INVALIDCALL;
    // Copies out at most the declared size, and never more than the caller's bytes.
    UINT size = D3DX::ParamFloats(v->type) * sizeof(float);
    std::memcpy(data, v->value, std::min(bytes, size));
    return D3D_OK;
}

HRESULT ID3DXEffect::SetFloat(D3DXHANDLE name, FLOAT value)
{
    return SetValue(name, &value, sizeof(value));
}

HRESULT ID3DXEffect::SetMatrix(D3DXHANDLE name, const D3DXMATRIX* matrix)
{
    D3DX::sParamValue* v = FindValue(name);
    // Checks the type first: a matrix sent to a float parameter is refused here rather than
    // truncated by SetValue to its first float.
    if (!v || !matrix || v->type != D3DX::PARAM_FLOAT4X4)
        return D3DERR_INVALIDCALL;
    return SetValue(name, matrix, sizeof(D3DXMATRIX));
}

HRESULT ID3DXEffect::SetTexture(D3DXHANDLE name, IDirect3DTexture9* texture)
{
    const D3DX::sEffectTexture* t = name ? file_.FindTexture(name) : nullptr;
    if (!t)
        return D3DERR_INVALIDCALL;
    // FindTexture's result points into file_.textures, so the pointer difference is the texture
    // index.
    size_t i = size_t(t - file_.textures.data());
    // AddRef comes before Release, so setting the texture already bound never drops its count to
    // zero in between.
    if (texture)
        texture->AddRef();
    if (textures_[i])
        textures_[i]->Release();
    textures_[i] = texture;
    return D3D_OK;
}

// ---- Creation from a file -------------------------------------------------

HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, LPCSTR file, const void* defines, void* include,
                                  DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect, ID3DXBuffer** errors)
{
    // *errors is cleared first, so it is null on every path that does not fill it.
    if (errors)
        *errors = nullptr;
    // Any define, include or flag is refused outright rather than ignored.
    if (!device || !file || !effect || defines || include || flags)
        return D3DERR_INVALIDCALL;
    *effect = nullptr;
    std::string text;
    // Files over the size limit are reported like unreadable ones, with the limit given in KiB.
    if (!D3DX::ReadWholeFile(file, D3DX::kMaxEffectFileBytes, text)) {
        if (errors)
            *errors = new ID3DXBuffer(std::string(file) + ": cannot be read, or larger than " +
                                      std::to_string(D3DX::kMaxEffectFileBytes >> 10) + " KiB\n");
        return D3DERR_NOTFOUND;
    }
    std::string log;
    *effect = ID3DXEffect::Create(device, text, file, pool, log);
    if (!*effect) {
        if (errors)
            *errors = new ID3DXBuffer(log);
        return E_FAIL;
    }
    return D3D_OK;
}
