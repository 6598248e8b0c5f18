#include "Client/graphics/g_basicmodel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shader.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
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

inline void Move(const float* m, const float* in, float* out)
{
    const float x = in[0], y = in[1], z = in[2];
    out[0] = x * m[0] + y * m[4] + z * m[8] + m[12];
    out[1] = x * m[1] + y * m[5] + z * m[9] + m[13];
    out[2] = x * m[2] + y * m[6] + z * m[10] + m[14];
}

inline void Turn(const float* m, const float* in, float* out)
{
    const float x = in[0], y = in[1], z = in[2];
    out[0] = x * m[0] + y * m[4] + z * m[8];
    out[1] = x * m[1] + y * m[5] + z * m[9];
    out[2] = x * m[2] + y * m[6] + z * m[10];
}

// Format 4: position, normal, texture coordinate.
struct sNormalVertex
{
    float x, y, z;
    float nx, ny, nz;
    float tu, tv;
};
static_assert(sizeof(sNormalVertex) == 32, "format 4 stride");

// The vertices of format 5, which the loader gives every model, moved into
// the world as format 4.
void MoveWithoutTangents(const cVertex_NBT* in, sNormalVertex* out, DWORD count, const float* m)
{
    for (DWORD v = 0; v < count; ++v) {
        Move(m, &in[v].x, &out[v].x);
        Turn(m, &in[v].nx, &out[v].nx);
        out[v].tu = in[v].tu;
        out[v].tv = in[v].tv;
    }
}

// Any layout: the position, then `directions` vectors right after it that
// turn with the world; the rest of each vertex is copied.
void MoveVertices(const BYTE* in, BYTE* out, DWORD count, DWORD stride, DWORD directions, const float* m)
{
    const DWORD tail = 12 * (1 + directions);
    for (DWORD v = 0; v < count; ++v, in += stride, out += stride) {
        float a[3], b[3];
        std::memcpy(a, in, sizeof a);
        Move(m, a, b);
        std::memcpy(out, b, sizeof b);
        for (DWORD d = 1; d <= directions; ++d) {
            std::memcpy(a, in + 12 * d, sizeof a);
            Turn(m, a, b);
            std::memcpy(out + 12 * d, b, sizeof b);
        }
        std::memcpy(out + tail, in + tail, stride - tail);
    }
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
    if (batchindices_)
        batchindices_->Release();
    if (batchvertices_)
        batchvertices_->Release();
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
    sDrawSpace space;
    space.rotation = w;
    space.rotation.GetTranslation() = MATH::cVector3();
    space.modelviewproj = w * r->render_->view_ * r->render_->projection_;
    space.eye = r->render_->eye_ - w.GetTranslation();
    DrawMaterials(space, prams, textures, 0);
    D3DCheck(Device()->SetIndices(nullptr));
}

void cBasicModel::DrawMaterials(const sDrawSpace& space, const std::vector<cShaderPramItem>* prams,
                                const std::vector<cShaderTextureItem>* textures, UINT copies)
{
    PROCESSING::cResource* r = PROCESSING::g_resource;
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
                shader->SetMatrix("ModelViewProj", space.modelviewproj);
            if (Declares(shader, "ModelViewIT", false))
                shader->SetMatrix("ModelViewIT", space.rotation);
            if (Declares(shader, "LightVec", false))
                shader->SetVector3("LightVec", r->render_->light_);
            if (Declares(shader, "EyeVec", false))
                shader->SetVector3("EyeVec", space.eye);
            if (copies == 0) {
                DrawRange(shader, ranges_[i]);
            } else {
                // The range's block holds batchcopies_ copies; the first
                // `copies` are drawn.
                const sAttributeRange& range = ranges_[i];
                shader->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, copies * vertexcount_,
                                             3 * range.facestart * batchcopies_, range.facecount * copies);
            }
        }
    }
}

void cBasicModel::RenderBatch(const std::vector<const MATH::cMatrix*>& worlds)
{
    // One copy is drawn as it always was; so is a batch that cannot be made.
    PROCESSING::cResource* r = PROCESSING::g_resource;
    IDirect3DDevice9* device = Device();
    if (worlds.size() < 2 || !device || !r->vertexbuffers_ || !r->shaders_ || !FillBatch(worlds)) {
        cModelBase::RenderBatch(worlds);
        return;
    }
    r->vertexbuffers_->SetVertexDeclaration(batchformat_);
    D3DCheck(device->SetStreamSource(0, batchvertices_, 0, VertexStride(batchformat_)));
    D3DCheck(device->SetIndices(batchindices_));
    // The vertices are in world space already.
    sDrawSpace space;
    space.modelviewproj = r->render_->view_ * r->render_->projection_;
    space.eye = r->render_->eye_;
    DrawMaterials(space, nullptr, nullptr, UINT(worlds.size()));
    D3DCheck(device->SetIndices(nullptr));
}

bool cBasicModel::MakeBatchIndices(UINT copies)
{
    if (batchindices_ && batchcopies_ >= copies)
        return true;
    IDirect3DDevice9* device = Device();
    if (batchindices_)
        batchindices_->Release();
    batchindices_ = nullptr;
    batchcopies_ = 0;
    // Room to grow, so a crowd that gains a ship does not rebuild it.
    const UINT room = 2 * copies;
    // The vertex count of all copies must fit 32-bit indices.
    if (UINT64(room) * vertexcount_ > 0xFFFFFFFFull)
        return false;
    const size_t total = size_t(3) * trianglecount_ * room;
    if (FAILED(device->CreateIndexBuffer(UINT(total * 4), D3DUSAGE_WRITEONLY, D3DFMT_INDEX32, D3DPOOL_MANAGED,
                                         &batchindices_, nullptr))) {
        batchindices_ = nullptr;
        return false;
    }
    void* data = nullptr;
    if (FAILED(batchindices_->Lock(0, 0, &data, 0)))
        return false;
    uint32_t* out = static_cast<uint32_t*>(data);
    size_t n = 0;
    // Range by range (ranges cover their own triangles; all must fit the
    // triangle count), each with its triangles once per copy.
    for (DWORD i = 0; i < rangecount_; ++i) {
        const sAttributeRange& range = ranges_[i];
        if (range.facestart > trianglecount_ || range.facecount > trianglecount_ - range.facestart) {
            batchindices_->Unlock();
            return false;
        }
        n = size_t(3) * range.facestart * room;
        for (UINT c = 0; c < room; ++c)
            for (DWORD k = 3 * range.facestart; k < 3 * (range.facestart + range.facecount); ++k)
                out[n++] = Index(k) + c * vertexcount_;
    }
    batchindices_->Unlock();
    batchcopies_ = room;
    return true;
}

bool cBasicModel::ReadsTangents()
{
    PROCESSING::cResource* r = PROCESSING::g_resource;
    for (const cMaterial& material : materials_) {
        for (const cShaderDesc& d : material.descs_) {
            cShader* shader = r->shaders_->GetShader(d.shader_);
            if (!shader->effect_)
                continue;
            for (const auto& block : shader->effect_->File().blocks)
                if (block.second.code.find("a_Tangent") != std::string::npos ||
                    block.second.code.find("a_Binormal") != std::string::npos)
                    return true;
        }
    }
    return false;
}

bool cBasicModel::FillBatch(const std::vector<const MATH::cMatrix*>& worlds)
{
    // Position first; normal, tangent and binormal after it where the
    // format has them: these turn with the world, the rest is copied.
    DWORD directions = 0;
    if (vertexformat_ == VERTEX_NT)
        directions = 1;
    else if (vertexformat_ == VERTEX_NBT)
        directions = 3;
    if (!vertices_ || !indices_ || vertexstride_ < 12 * (1 + directions) || vertexcount_ == 0)
        return false;
    // Tangents no effect of the model reads are left out of the batch.
    if (batchformat_ == kFormatUnknown)
        batchformat_ = vertexformat_ == VERTEX_NBT && vertexstride_ == sizeof(cVertex_NBT) && !ReadsTangents()
                           ? VERTEX_NT
                           : vertexformat_;
    const DWORD stride = batchformat_ == vertexformat_ ? vertexstride_ : VertexStride(batchformat_);
    const UINT copies = UINT(worlds.size());
    // Twice the copies must fit a buffer (the room kept for growth).
    if (UINT64(2) * worlds.size() * vertexcount_ * stride > 0x7FFFFFFFull || !MakeBatchIndices(copies))
        return false;
    IDirect3DDevice9* device = Device();
    const UINT bytes = copies * vertexcount_ * stride;
    if (!batchvertices_ || batchvertexbytes_ < bytes) {
        if (batchvertices_)
            batchvertices_->Release();
        batchvertices_ = nullptr;
        batchvertexbytes_ = 0;
        const UINT room = batchcopies_ * vertexcount_ * stride;
        if (FAILED(device->CreateVertexBuffer(room, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &batchvertices_,
                                              nullptr))) {
            batchvertices_ = nullptr;
            return false;
        }
        batchvertexbytes_ = room;
    }
    void* data = nullptr;
    if (FAILED(batchvertices_->Lock(0, bytes, &data, 0)))
        return false;
    BYTE* out = static_cast<BYTE*>(data);
    const BYTE* model = vertices_.get();
    for (const MATH::cMatrix* world : worlds) {
        if (batchformat_ == VERTEX_NT && vertexformat_ == VERTEX_NBT)
            MoveWithoutTangents(reinterpret_cast<const cVertex_NBT*>(model), reinterpret_cast<sNormalVertex*>(out),
                                vertexcount_, world->m);
        else
            MoveVertices(model, out, vertexcount_, stride, directions, world->m);
        out += size_t(vertexcount_) * stride;
    }
    batchvertices_->Unlock();
    return true;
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
