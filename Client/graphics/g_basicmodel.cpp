/*
 * Draws a loaded model with one material per attribute range, where each material is a list of
 * shader descriptions drawn in turn. Render binds the model's own buffers and draws each range
 * indexed. RenderBatch instead moves the vertices of every copy into world space on the CPU,
 * writing them into one vertex buffer through FillBatch with the tables MakeBatchCorners builds,
 * and draws each range's copies as one unindexed run. DrawMaterials serves both paths and skips
 * names the effect file does not declare, logging each name once per model. Results drawn from the
 * effect passes are cached in opaque_, cullsbackfaces_ and batchformat_.
 */
#include "Client/graphics/g_basicmodel.h"

#include <algorithm>
#include <cmath>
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

// Row-vector convention: the point is multiplied into the rows of the 4x4 matrix, and the
// translation sits in elements 12 to 14.
inline void Move(const float* m, const float* in, float* out)
{
    const float x = in[0], y = in[1], z = in[2];
    out[0] = x * m[0] + y * m[4] + z * m[8] + m[12];
    out[1] = x * m[1] + y * m[5] + z * m[9] + m[13];
    out[2] = x * m[2] + y * m[6] + z * m[10] + m[14];
}

// Like Move without the translation, for normals and other directions.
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

// A vertex of format 5, which the loader gives every model, moved into the
// world as format 4.
inline void MoveWithoutTangents(const cVertex_NBT& in, sNormalVertex& out, const float* m)
{
    Move(m, &in.x, &out.x);
    Turn(m, &in.nx, &out.nx);
    out.tu = in.tu;
    out.tv = in.tv;
}

// Any layout: the position, then `directions` vectors right after it that
// turn with the world; the rest of the vertex is copied.
void MoveVertex(const BYTE* in, BYTE* out, DWORD stride, DWORD directions, const float* m)
{
    // With 3 directions, tail is 48 bytes: four vectors are transformed, and the stride - 48 bytes
    // after them are copied unchanged. FillBatch ensures the stride is at least tail.
    const DWORD tail = 12 * (1 + directions);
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

// The eye in the model's own space when the world only turns and moves it
// (rows of unit length at right angles, no mirror); false for any other
// world, whose faces are then all kept.
bool EyeInModel(const float* m, const float* eye, float* out)
{
    // Checks that the rows are of unit length and at right angles within 1e-4. The inverse
    // rotation is then the transpose, so the eye, minus the translation, is projected onto each
    // row.
    const float* r[3] = {m, m + 4, m + 8};
    for (int i = 0; i < 3; ++i) {
        for (int j = i; j < 3; ++j) {
            const float d = r[i][0] * r[j][0] + r[i][1] * r[j][1] + r[i][2] * r[j][2];
            if (std::fabs(d - (i == j ? 1.0f : 0.0f)) > 1e-4f)
                return false;
        }
    }
    const float det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
                      r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                      r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
    // Written as a negation so that a NaN determinant is rejected as well.
    if (!(det > 0.0f))
        return false;
    const float t[3] = {eye[0] - m[12], eye[1] - m[13], eye[2] - m[14]};
    for (int j = 0; j < 3; ++j)
        out[j] = t[0] * r[j][0] + t[1] * r[j][1] + t[2] * r[j][2];
    return true;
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
    // The batch buffer is made lazily by FillBatch and released here along with the model's own
    // buffers.
    if (batchvertices_)
        batchvertices_->Release();
}

bool cBasicModel::BindBuffers()
{
    PROCESSING::cResource* r = PROCESSING::g_resource;
    IDirect3DDevice9* device = Device();
    // Returns false while the shader manager is missing too, so the model draws nothing until one
    // exists.
    if (!device || !r->vertexbuffers_ || !r->shaders_ || !indexbuffer_ || !vertexbuffer_)
        return false;
    r->vertexbuffers_->SetVertexDeclaration(vertexformat_);
    D3DCheck(device->SetStreamSource(0, vertexbuffer_, 0, vertexstride_));
    D3DCheck(device->SetIndices(indexbuffer_));
    return true;
}

void cBasicModel::DrawRange(cShader* shader, const sAttributeRange& range)
{
    // facestart counts triangles, while the index buffer is addressed in indices, hence 3 x
    // facestart.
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
    // The caller skips a name that is not declared; Report keeps the log to one line per name.
    Report(name);
    return false;
}

void cBasicModel::Report(const std::string& name)
{
    // insert(...).second is true only the first time a name is seen in this model.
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
    // rotation is the world with its translation cleared; it is passed to the effect as
    // ModelViewIT.
    space.rotation = w;
    space.rotation.GetTranslation() = MATH::cVector3();
    space.modelviewproj = w * r->render_->view_ * r->render_->projection_;
    // The eye relative to the model's position, still in world axes.
    space.eye = r->render_->eye_ - w.GetTranslation();
    DrawMaterials(space, prams, textures, 0);
    D3DCheck(Device()->SetIndices(nullptr));
}

void cBasicModel::DrawMaterials(const sDrawSpace& space, const std::vector<cShaderPramItem>* prams,
                                const std::vector<cShaderTextureItem>* textures, UINT copies)
{
    PROCESSING::cResource* r = PROCESSING::g_resource;
    // Ranges without a material, and materials without a range, are not drawn.
    for (DWORD i = 0; i < rangecount_ && i < materials_.size(); ++i) {
        for (const cShaderDesc& d : materials_[i].descs_) {
            cShader* shader = ShaderOf(d);
            if (!shader)
                continue;
            if (shader->effect_ && !shader->effect_->File().FindTechnique(d.technique_)) {
                Report(d.technique_);
                continue;
            }
            shader->Begin(d.technique_);

            // A texture override for this range takes the place of the model's own binding of the
            // same name. Parameter overrides are applied after the model's parameters, so they
            // replace them.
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
            // copies is zero for Render, which draws from the model's index buffer; a batch draws
            // the block of triangles FillBatch wrote for this range.
            if (copies == 0) {
                DrawRange(shader, ranges_[i]);
            } else {
                // The range's block: its triangles of every copy.
                if (i < batchranges_.size() && batchranges_[i].triangles)
                    shader->DrawPrimitive(D3DPT_TRIANGLELIST, batchranges_[i].first, batchranges_[i].triangles);
            }
        }
    }
}

void cBasicModel::RenderBatch(const std::vector<const MATH::cMatrix*>& worlds)
{
    // One copy is drawn as it always was; so is a batch that cannot be made.
    PROCESSING::cResource* r = PROCESSING::g_resource;
    IDirect3DDevice9* device = Device();
    // Every case that cannot batch falls back to the base class, including a FillBatch that fails.
    if (worlds.size() < 2 || !device || !r->vertexbuffers_ || !r->shaders_ || !FillBatch(worlds)) {
        cModelBase::RenderBatch(worlds);
        return;
    }
    r->vertexbuffers_->SetVertexDeclaration(batchformat_);
    D3DCheck(device->SetStreamSource(0, batchvertices_, 0, VertexStride(batchformat_)));
    // The vertices are in world space already.
    sDrawSpace space;
    // The vertices are already in world space, so the matrix is view x projection only, and
    // space.rotation is left as it was constructed.
    space.modelviewproj = r->render_->view_ * r->render_->projection_;
    space.eye = r->render_->eye_;
    DrawMaterials(space, nullptr, nullptr, UINT(worlds.size()));
}

bool cBasicModel::MakeBatchCorners()
{
    // Built only once. A model whose ranges or indices do not fit keeps empty tables, so every
    // later call returns false as well.
    if (cornersmade_)
        return !corners_.empty();
    cornersmade_ = true;
    // Range by range, each range's triangles in their own order; every
    // range must lie within the triangles, every index within the vertices.
    std::vector<DWORD> corners(size_t(3) * trianglecount_);
    UINT64 drawn = 0;
    for (DWORD i = 0; i < rangecount_; ++i) {
        const sAttributeRange& range = ranges_[i];
        // The subtraction avoids overflowing facestart + facecount.
        if (range.facestart > trianglecount_ || range.facecount > trianglecount_ - range.facestart)
            return false;
        drawn += UINT64(3) * range.facecount;
        for (DWORD k = 3 * range.facestart; k < 3 * (range.facestart + range.facecount); ++k) {
            const DWORD index = Index(k);
            if (index >= vertexcount_)
                return false;
            corners[k] = index;
        }
    }
    // Ranges may share triangles: a copy takes as many vertices as all
    // ranges draw together.
    if (drawn > 0xFFFFFFFFull)
        return false;
    // Each triangle's normal (corner 1 - corner 0 across corner 2 - corner 0)
    // and first corner, in the model's space.
    std::vector<sFace> faces(trianglecount_);
    for (DWORD t = 0; t < trianglecount_; ++t) {
        float p[3][3];
        for (int c = 0; c < 3; ++c)
            std::memcpy(p[c], vertices_.get() + size_t(corners[3 * t + c]) * vertexstride_, sizeof p[c]);
        const float u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const float w[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        sFace& f = faces[t];
        f.n[0] = u[1] * w[2] - u[2] * w[1];
        f.n[1] = u[2] * w[0] - u[0] * w[2];
        f.n[2] = u[0] * w[1] - u[1] * w[0];
        // The squared length of the normal is stored along with the normal itself.
        f.nn = f.n[0] * f.n[0] + f.n[1] * f.n[1] + f.n[2] * f.n[2];
        std::memcpy(f.a, p[0], sizeof f.a);
    }
    corners_.swap(corners);
    faces_.swap(faces);
    drawncorners_ = DWORD(drawn);
    return true;
}

cShader* cBasicModel::ShaderOf(const cShaderDesc& desc)
{
    // Numbers at or above kMaxShaders give null, which callers treat as a description that draws
    // nothing.
    if (desc.shader_ >= cShaderManager::kMaxShaders)
        return nullptr;
    return PROCESSING::g_resource->shaders_->GetShader(desc.shader_);
}

bool cBasicModel::ReadsTangents()
{
    for (const cMaterial& material : materials_) {
        for (const cShaderDesc& d : material.descs_) {
            cShader* shader = ShaderOf(d);
            if (!shader || !shader->effect_)
                continue;
            // A mention of a_Tangent or a_Binormal anywhere in the code of any block counts as
            // reading tangents.
            for (const auto& block : shader->effect_->File().blocks)
                if (block.second.code.find("a_Tangent") != std::string::npos ||
                    block.second.code.find("a_Binormal") != std::string::npos)
                    return true;
        }
    }
    return false;
}

template <class TEST>
bool cBasicModel::EveryPass(TEST test)
{
    for (DWORD i = 0; i < rangecount_ && i < materials_.size(); ++i) {
        for (const cShaderDesc& d : materials_[i].descs_) {
            cShader* shader = ShaderOf(d);
            if (!shader || !shader->effect_)
                continue;   // draws nothing
            const D3DX::sEffectTechnique* technique = shader->effect_->File().FindTechnique(d.technique_);
            if (!technique)
                continue;   // skipped when drawn
            for (const D3DX::sEffectPass& pass : technique->passes)
                if (!test(pass))
                    return false;
        }
    }
    return true;
}

bool cBasicModel::Opaque()
{
    PROCESSING::cResource* r = PROCESSING::g_resource;
    if (!r || !r->shaders_)
        return false;
    // A negative opaque_ means not yet known; the result is cached from then on. Without a shader
    // manager, false is returned and nothing is cached.
    if (opaque_ < 0)
        opaque_ = EveryPass([](const D3DX::sEffectPass& pass) {
            return pass.blend == D3DX::BLEND_OFF && pass.ztest && pass.zwrite;
        }) ? 1 : 0;
    return opaque_ != 0;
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
    // The stride must hold the position and every direction, because MoveVertex reads them as
    // floats.
    if (!vertices_ || !indices_ || vertexstride_ < 12 * (1 + directions) || vertexcount_ == 0 || !MakeBatchCorners())
        return false;
    // Tangents no effect of the model reads are left out of the batch.
    if (batchformat_ == kFormatUnknown)
        batchformat_ = vertexformat_ == VERTEX_NBT && vertexstride_ == sizeof(cVertex_NBT) && !ReadsTangents()
                           ? VERTEX_NT
                           : vertexformat_;
    const bool dropTangents = batchformat_ == VERTEX_NT && vertexformat_ == VERTEX_NBT;
    const DWORD stride = dropTangents ? VertexStride(batchformat_) : vertexstride_;
    const UINT copies = UINT(worlds.size());
    const UINT64 corners = drawncorners_;
    // Twice the copies must fit a buffer (the room kept for growth).
    if (UINT64(2) * copies * corners * stride > 0x7FFFFFFFull)
        return false;
    IDirect3DDevice9* device = Device();
    const UINT bytes = UINT(copies * corners * stride);
    if (!batchvertices_ || batchvertexbytes_ < bytes) {
        if (batchvertices_)
            batchvertices_->Release();
        batchvertices_ = nullptr;
        batchvertexbytes_ = 0;
        // Room to grow, so a crowd that gains a ship does not rebuild it.
        const UINT room = 2 * bytes;
        if (FAILED(device->CreateVertexBuffer(room, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &batchvertices_,
                                              nullptr))) {
            batchvertices_ = nullptr;
            return false;
        }
        batchvertexbytes_ = room;
    }
    void* data = nullptr;
    // Only the bytes this batch writes are locked.
    if (FAILED(batchvertices_->Lock(0, bytes, &data, 0)))
        return false;
    if (cullsbackfaces_ < 0)
        cullsbackfaces_ = EveryPass([](const D3DX::sEffectPass& pass) { return pass.cull == D3DX::CULL_CCW; }) ? 1 : 0;
    PROCESSING::cResource* r = PROCESSING::g_resource;
    const MATH::cVector3 eye = r->render_->eye_;
    const float e[3] = {eye.x, eye.y, eye.z};
    BYTE* base = static_cast<BYTE*>(data);
    BYTE* out = base;
    const BYTE* model = vertices_.get();
    batchranges_.assign(rangecount_, sBatchRange());
    // Range by range, each range's triangles once per copy, so that a range
    // of all copies is one run of triangles. The effects cull the faces
    // turned away from the eye; those that are plainly turned away are
    // left out here already.
    for (DWORD i = 0; i < rangecount_; ++i) {
        const DWORD first = 3 * ranges_[i].facestart;
        const DWORD count = 3 * ranges_[i].facecount;
        const DWORD* corner = corners_.data() + first;
        // Counted in vertices, the unit of DrawPrimitive's start vertex.
        batchranges_[i].first = UINT((out - base) / stride);
        const sFace* face = faces_.data() + first / 3;
        for (const MATH::cMatrix* world : worlds) {
            const float* m = world->m;
            float em[3];
            // Culling is used only for worlds that rotate and move without scale or mirror, where
            // EyeInModel gives the eye in model space.
            const bool cull = cullsbackfaces_ && EyeInModel(m, e, em);
            for (DWORD k = 0; k < count; k += 3) {
                if (cull && face[k / 3].TurnedAway(em))
                    continue;
                for (DWORD c = 0; c < 3; ++c) {
                    BYTE* v = out + size_t(c) * stride;
                    if (dropTangents)
                        MoveWithoutTangents(reinterpret_cast<const cVertex_NBT*>(model)[corner[k + c]],
                                            *reinterpret_cast<sNormalVertex*>(v), m);
                    else
                        MoveVertex(model + size_t(corner[k + c]) * vertexstride_, v, stride, directions, m);
                }
                out += 3 * size_t(stride);
                // Counts the triangles this range actually wrote across all copies, after culling.
                ++batchranges_[i].triangles;
            }
        }
    }
    batchvertices_->Unlock();
    return true;
}

void cBasicModel::DrawWithShader(cShader* shader)
{
    if (!shader || !BindBuffers())
        return;
    // Draws each range once per description with the one given shader, and sets none of that
    // shader's parameters.
    for (DWORD i = 0; i < rangecount_ && i < materials_.size(); ++i)
        for (size_t k = 0; k < materials_[i].descs_.size(); ++k)
            DrawRange(shader, ranges_[i]);
    D3DCheck(Device()->SetIndices(nullptr));
}

} // namespace GRAPHICS
