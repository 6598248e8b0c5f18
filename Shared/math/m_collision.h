#pragma once
// The exact stage of the projectile hit test: a ray (or segment) against
// every triangle of a model, in the model's own frame, on the model's CPU
// copy of its indices and vertices.
#include <cstdint>
#include <vector>
#include "Shared/math/m_vector3.h"

namespace GRAPHICS { class cModelBase; }

namespace MATH {

class cCollisionelement
{
public:
    cCollisionelement(double t_, double u_, double v_, uint32_t triangle_, uint32_t tag_)
        : t(t_), u(u_), v(v_), triangle(triangle_), tag(tag_)
    {
    }

    double t;            // hit point = origin + t · direction
    double u, v;         // weights of the triangle's second and third vertex
    uint32_t triangle;   // index of the triangle in the model's index list
    uint32_t tag;        // the caller's value
};

// Möller-Trumbore; both faces count. False when the ray misses or runs
// parallel to the plane.
bool IntersectRayTriangle(const cVector3& origin, const cVector3& direction, const cVector3& p0, const cVector3& p1,
                          const cVector3& p2, double* t, double* u, double* v);

// Appends one element per triangle hit, in triangle order. With `segment`
// only hits with t < 1 count (the segment origin .. origin + direction),
// otherwise every hit with t >= 0. Nothing for a null model or a vertex
// format other than 4 or 5; triangles whose indexes lie outside the vertex
// data are passed over.
void IntersectRayModel(cVector3 origin, cVector3 direction, const GRAPHICS::cModelBase* model,
                       std::vector<cCollisionelement>* hits, uint32_t tag, bool segment);

} // namespace MATH
