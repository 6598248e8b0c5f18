/*
 * Draws a vertex object with the GUI effect, shader 4, using a technique name built from the
 * object's texture, format, alpha and depth flags. It also writes screen-space quads into the
 * object's vertex data. Each writer fills six vertices at a given index and sets changed_, and the
 * next Draw uploads the data before drawing. Draw does nothing until the vertex buffer manager has
 * a buffer for the object's kind. Each writer checks the format and the room first, and logs
 * instead of writing when either does not fit.
 */
#include "Client/graphics/g_standardvbobject.h"

#include <cstring>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"

namespace GRAPHICS {

namespace {

// Texture coordinates of the writers without their own: a small inset keeps
// linear filtering from pulling in the texels beyond the edge.
const float kUv0 = 0.01f;
const float kUv1 = 0.99f;

const int kQuadVertices = 6;

// The corners in drawing order: (x0,y1) (x1,y0) (x1,y1) (x0,y1) (x0,y0) (x1,y0);
// true picks x1 / y1.
const bool kCornerX[kQuadVertices] = {false, true, true, false, false, true};
const bool kCornerY[kQuadVertices] = {true, false, true, true, false, false};

} // namespace

cStandardVBObject::cStandardVBObject() : texturekind_(0), textureindex_(0)
{
}

void cStandardVBObject::Render(const MATH::cMatrix* proj)
{
    // Draws the whole object. count_ vertices make count_ / 3 triangles or count_ / 2 lines; e.g.
    // 12 vertices give 4 triangles or 6 lines.
    Draw(0, trianglelist_ ? count_ / 3 : count_ / 2, proj);
}

std::string cStandardVBObject::TechniqueName() const
{
    // e.g. a textured, coloured object with alpha and no depth test gives
    // "GuiTexColorAlphaNoDepth"; the effect technique is looked up by this name.
    std::string name = "Gui";
    if (textured_)
        name += "Tex";
    if (format_ == VERTEX_D || format_ == VERTEX_DT)
        name += "Color";
    if (alpha_)
        name += "Alpha";
    if (!depth_)
        name += "NoDepth";
    return name;
}

void cStandardVBObject::Draw(UINT startVertex, UINT primitiveCount, const MATH::cMatrix* proj)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->render_ || !res->shaders_ || !res->vertexbuffers_)
        return;
    // Not placed in a buffer yet (nothing was packed since it was added).
    if (!res->vertexbuffers_->GetVertexBuffer(kind_))
        return;
    // Uploads only when a writer has changed the data since the last upload.
    if (changed_) {
        Upload();
        changed_ = 0;
    }
    drawn_ = 1;
    SetVertexDeclaration();
    SetStreamSource(0);
    cShader* shader = res->shaders_->GetShader(4);
    shader->Begin(TechniqueName());
    // A null proj draws with the renderer's current projection.
    shader->SetMatrix("Proj", proj ? *proj : res->render_->projection_);
    if (textured_)
        shader->SetTexture("Diffuse", DWORD(int(texturekind_)), DWORD(int(textureindex_)));
    shader->DrawPrimitive(trianglelist_ ? D3DPT_TRIANGLELIST : D3DPT_LINELIST, startVertex, primitiveCount);
}

bool cStandardVBObject::QuadFits(DWORD first, DWORD format, const char* writer) const
{
    // first <= count_ is tested before the subtraction so that count_ - first cannot wrap; e.g.
    // with count_ 12, first may be 0 to 6.
    if (format_ == format && first <= count_ && count_ - first >= DWORD(kQuadVertices))
        return true;
    PROCESSING::LogLine(__FILE__, __LINE__,
                        std::string(writer) + ": six vertices from " + std::to_string(first) + " do not fit an object of " +
                            std::to_string(count_) + " vertices of format " + std::to_string(format_));
    return false;
}

void cStandardVBObject::SetTexturedQuad(DWORD first, float x0, float y0, float x1, float y1, float z)
{
    SetTexturedQuadUV(first, x0, y0, x1, y1, kUv0, kUv0, kUv1, kUv1, z);
}

void cStandardVBObject::SetTexturedQuadUV(DWORD first, float x0, float y0, float x1, float y1, float tu0, float tv0,
                                          float tu1, float tv1, float z)
{
    if (!QuadFits(first, VERTEX_T, "SetTexturedQuad"))
        return;
    // The raw bytes are read as vertices of the format just checked, starting `first` vertices in.
    cVertex_T* v = reinterpret_cast<cVertex_T*>(GetVertexData()) + first;
    for (int i = 0; i < kQuadVertices; ++i)
        v[i] = {kCornerX[i] ? x1 : x0, kCornerY[i] ? y1 : y0, z, kCornerX[i] ? tu1 : tu0, kCornerY[i] ? tv1 : tv0};
    changed_ = 1;
}

void cStandardVBObject::SetColoredTexturedQuad(DWORD first, float x0, float y0, float x1, float y1, D3DCOLOR color,
                                               float z)
{
    if (!QuadFits(first, VERTEX_DT, "SetColoredTexturedQuad"))
        return;
    cVertex_DT* v = reinterpret_cast<cVertex_DT*>(GetVertexData()) + first;
    for (int i = 0; i < kQuadVertices; ++i)
        v[i] = {kCornerX[i] ? x1 : x0, kCornerY[i] ? y1 : y0, z, color, kCornerX[i] ? kUv1 : kUv0,
                kCornerY[i] ? kUv1 : kUv0};
    changed_ = 1;
}

void cStandardVBObject::SetColoredQuad(DWORD first, float x0, float y0, float x1, float y1, D3DCOLOR color, float z)
{
    if (!QuadFits(first, VERTEX_D, "SetColoredQuad"))
        return;
    cVertex_D* v = reinterpret_cast<cVertex_D*>(GetVertexData()) + first;
    for (int i = 0; i < kQuadVertices; ++i)
        v[i] = {kCornerX[i] ? x1 : x0, kCornerY[i] ? y1 : y0, z, color};
    changed_ = 1;
}

} // namespace GRAPHICS
