/*
 * Finds where a ray or segment crosses triangles. IntersectRayModel checks the model (non-null,
 * index and vertex data present, format NT or NBT, stride equal to that format's), copies each
 * triangle's three positions from the vertex bytes and hands them to IntersectRayTriangle, which
 * returns distance and barycentric weights.
 */
#include "Shared/math/m_collision.h"

#include <cstring>

#include "Client/graphics/g_modelbase.h"
#include "Client/graphics/g_vertexformats.h"

namespace MATH {

namespace {
const float kParallel = 1e-6f;
}

bool IntersectRayTriangle(const cVector3& origin, const cVector3& direction, const cVector3& p0, const cVector3& p1,
                          const cVector3& p2, double* t, double* u, double* v)
{
    const cVector3 e1 = p1 - p0;
    const cVector3 e2 = p2 - p0;
    const cVector3 p = direction.Cross(e2);
    const float det = e1.Dot(p);
    // A determinant near zero means the ray lies in the triangle's plane or the triangle is
    // degenerate; the threshold is absolute, so very small triangles fall under it too.
    if (det > -kParallel && det < kParallel)
        return false;
    const double inv = 1.0 / det;
    const cVector3 s = origin - p0;
    // hu is the weight of p1; outside 0..1 the ray passes beside the p0-p2 edge side.
    const double hu = s.Dot(p) * inv;
    if (hu < 0.0 || hu > 1.0)
        return false;
    const cVector3 q = s.Cross(e1);
    const double hv = direction.Dot(q) * inv;
    // hu + hv above 1 puts the point past the p1-p2 edge.
    if (hv < 0.0 || hu + hv > 1.0)
        return false;
    const double ht = e2.Dot(q) * inv;
    // A negative t lies behind the origin; t of exactly 0 still counts.
    if (ht < 0.0)
        return false;
    *t = ht;
    *u = hu;
    *v = hv;
    return true;
}

void IntersectRayModel(cVector3 origin, cVector3 direction, const GRAPHICS::cModelBase* model,
                       std::vector<cCollisionelement>* hits, uint32_t tag, bool segment)
{
    if (!model || !hits || !model->indices_ || !model->vertices_)
        return;
    if (model->vertexformat_ != GRAPHICS::VERTEX_NT && model->vertexformat_ != GRAPHICS::VERTEX_NBT)
        return;
    const size_t stride = GRAPHICS::VertexStride(model->vertexformat_);
    // Vertex data is vertex count x the model's own stride; positions are
    // read at the format's stride, so both must agree.
    if (model->vertexstride_ != stride)
        return;
    const DWORD count = model->vertexcount_;
    const BYTE* vertices = model->vertices_.get();
    for (uint32_t i = 0; i < model->trianglecount_; ++i) {
        const DWORD i0 = model->Index(3 * i), i1 = model->Index(3 * i + 1), i2 = model->Index(3 * i + 2);
        // Out-of-range indexes skip the triangle instead of reading past the vertex data.
        if (i0 >= count || i1 >= count || i2 >= count)
            continue;
        cVector3 p0, p1, p2;
        // The leading bytes of each vertex are copied as its position; memcpy avoids an unaligned
        // read.
        std::memcpy(&p0, vertices + i0 * stride, sizeof p0);
        std::memcpy(&p1, vertices + i1 * stride, sizeof p1);
        std::memcpy(&p2, vertices + i2 * stride, sizeof p2);
        double t, u, v;
        if (!IntersectRayTriangle(origin, direction, p0, p1, p2, &t, &u, &v))
            continue;
        // With direction = end - start, t of 0.5 is the midpoint and t of exactly 1, the end
        // point, is excluded.
        if (segment && t >= 1.0)
            continue;
        hits->push_back(cCollisionelement(t, u, v, i, tag));
    }
}

} // namespace MATH
