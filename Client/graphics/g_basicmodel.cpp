#include "Client/graphics/g_basicmodel.h"

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shader.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_d3dcheck.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"

namespace GRAPHICS {

namespace {

IDirect3DDevice9* Device()
{
    PROCESSING::cResource* r = PROCESSING::g_resource;
    return r && r->render_ ? r->render_->device_ : nullptr;
}

} // namespace

cBasicModel::cBasicModel() : indexbuffer_(nullptr), vertexbuffer_(nullptr)
{
}

cBasicModel::~cBasicModel()
{
    if (indexbuffer_)
        indexbuffer_->Release();
    if (vertexbuffer_)
        vertexbuffer_->Release();
    indexbuffer_ = nullptr;
    vertexbuffer_ = nullptr;
}

bool cBasicModel::BindBuffers()
{
    PROCESSING::cResource* r = PROCESSING::g_resource;
    IDirect3DDevice9* device = Device();
    if (!device || !r->vertexbuffers_ || !r->shaders_ || !indexbuffer_ || !vertexbuffer_)
        return false;
    r->vertexbuffers_->SetVertexDeclaration(vertexformat_);
    D3DCheck(device->SetStreamSource(0, vertexbuffer_, 0, vertexstride_));
    D3DCheck(device->SetIndices(indexbuffer_));
    return true;
}

void cBasicModel::DrawRange(cShader* shader, const sAttributeRange& range)
{
    shader->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, range.vertexstart, range.vertexcount, 3 * range.facestart,
                                 range.facecount);
}

bool cBasicModel::Declares(cShader* shader, const std::string& name, bool texture)
{
    // Without an effect every call of the shader does nothing anyway.
    if (!shader->effect_)
        return true;
    const D3DX::sEffectFile& file = shader->effect_->File();
    if (texture ? file.FindTexture(name) != nullptr : file.FindParam(name) != nullptr)
        return true;
    Report(name);
    return false;
}

void cBasicModel::Report(const std::string& name)
{
    if (reported_.insert(name).second)
        PROCESSING::LogLine(__FILE__, __LINE__,
                            "Model material names \"" + name + "\", which its effect file does not declare; skipped");
}

void cBasicModel::Render(const MATH::cMatrix* world, const std::vector<cShaderPramItem>* prams,
                         const std::vector<cShaderTextureItem>* textures)
{
    if (!BindBuffers())
        return;
    PROCESSING::cResource* r = PROCESSING::g_resource;
    const MATH::cMatrix w = world ? *world : MATH::cMatrix();
    MATH::cMatrix rotation = w;
    rotation.GetTranslation() = MATH::cVector3();
    const MATH::cMatrix modelviewproj = w * r->render_->view_ * r->render_->projection_;
    const MATH::cVector3 eye = r->render_->eye_ - w.GetTranslation();

    for (DWORD i = 0; i < rangecount_ && i < materials_.size(); ++i) {
        for (const cShaderDesc& d : materials_[i].descs_) {
            cShader* shader = r->shaders_->GetShader(d.shader_);
            if (shader->effect_ && !shader->effect_->File().FindTechnique(d.technique_)) {
                Report(d.technique_);
                continue;
            }
            shader->Begin(d.technique_);

            std::set<std::string> overridden;
            if (textures) {
                for (const cShaderTextureItem& t : *textures) {
                    if (t.rangeindex_ != i || !Declares(shader, t.pram_.name_, true))
                        continue;
                    t.pram_.Apply(shader);
                    overridden.insert(t.pram_.name_);
                }
            }
            // The source of the model's own bindings is not consulted: they
            // always name a file texture.
            for (const cTexturePram& t : d.textureprams_)
                if (!overridden.count(t.name_) && Declares(shader, t.name_, true))
                    shader->SetTexture(t.name_.c_str(), t.kind_, t.index_);
            for (const cShaderPram& p : d.prams_)
                if (Declares(shader, p.name_, false))
                    p.Apply(shader);
            if (prams)
                for (const cShaderPramItem& p : *prams)
                    if (p.rangeindex_ == i && Declares(shader, p.pram_.name_, false))
                        p.pram_.Apply(shader);

            if (Declares(shader, "ModelViewProj", false))
                shader->SetMatrix("ModelViewProj", modelviewproj);
            if (Declares(shader, "ModelViewIT", false))
                shader->SetMatrix("ModelViewIT", rotation);
            if (Declares(shader, "LightVec", false))
                shader->SetVector3("LightVec", r->render_->light_);
            if (Declares(shader, "EyeVec", false))
                shader->SetVector3("EyeVec", eye);
            DrawRange(shader, ranges_[i]);
        }
    }
    D3DCheck(Device()->SetIndices(nullptr));
}

void cBasicModel::DrawWithShader(cShader* shader)
{
    if (!shader || !BindBuffers())
        return;
    for (DWORD i = 0; i < rangecount_ && i < materials_.size(); ++i)
        for (size_t k = 0; k < materials_[i].descs_.size(); ++k)
            DrawRange(shader, ranges_[i]);
    D3DCheck(Device()->SetIndices(nullptr));
}

} // namespace GRAPHICS
