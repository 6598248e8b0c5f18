/*
 * Holds a model's raw index and vertex bytes and its draw ranges. It reads indices in either width
 * and derives the bounds from the vertices' leading positions. Drawing is left to subclasses
 * through Render.
 */
#include "Client/graphics/g_modelbase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace GRAPHICS {

cModelBase::cModelBase()
    : radius_(0.0f), spare_(0), flags_(0), trianglecount_(0), vertexcount_(0), vertexformat_(0), vertexstride_(0),
      rangecount_(0)
{
}

cModelBase::~cModelBase() = default;

void cModelBase::RenderBatch(const std::vector<const MATH::cMatrix*>& worlds)
{
    for (const MATH::cMatrix* world : worlds)
        Render(world, nullptr, nullptr);
}

DWORD cModelBase::Index(DWORD k) const
{
    if (flags_ & kIndex32) {
        uint32_t i;
        // k is widened before the multiply, so a large k cannot overflow a DWORD; memcpy reads the
        // bytes without needing alignment.
        std::memcpy(&i, &indices_[size_t(k) * 4], 4);
        return i;
    }
    uint16_t i;
    std::memcpy(&i, &indices_[size_t(k) * 2], 2);
    return i;
}

void cModelBase::ComputeBounds()
{
    MATH::cVector3 max, min;
    float radius2 = 0.0f;
    // Each vertex's first 12 bytes are read as its position, so a smaller stride or no vertex
    // array skips the loop and gives radius 0.
    if (vertices_ && vertexstride_ >= 12) {
        for (DWORD i = 0; i < vertexcount_; ++i) {
            MATH::cVector3 p;
            std::memcpy(&p, &vertices_[size_t(i) * vertexstride_], sizeof p);
            max.x = std::max(max.x, p.x);
            max.y = std::max(max.y, p.y);
            max.z = std::max(max.z, p.z);
            min.x = std::min(min.x, p.x);
            min.y = std::min(min.y, p.y);
            min.z = std::min(min.z, p.z);
            // The radius is measured from the model origin, not from centre_. Vertices at x = 2
            // and x = 6 give centre 3, half size 3 and radius 6, with the box reaching back to the
            // origin.
            radius2 = std::max(radius2, p.LengthSquared());
        }
    }
    centre_ = (max + min) / 2.0f;
    halfsize_ = (max - min) / 2.0f;
    radius_ = std::sqrt(radius2);
}

} // namespace GRAPHICS
