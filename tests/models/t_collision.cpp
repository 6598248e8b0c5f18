// Ray and segment against the triangles of a model, on its CPU arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Client/graphics/g_basicmodel.h"
#include "Client/graphics/g_vertexformats.h"
#include "Shared/math/m_collision.h"

using MATH::cCollisionelement;
using MATH::cVector3;

namespace {

// A model made in code (no buffers): positions at the format's stride, the
// rest of each vertex zero.
class cMesh : public GRAPHICS::cBasicModel
{
public:
    cMesh(DWORD format, const std::vector<cVector3>& positions, const std::vector<uint32_t>& indices,
          bool index32 = false)
    {
        vertexformat_ = format;
        vertexstride_ = GRAPHICS::VertexStride(format);
        vertexcount_ = DWORD(positions.size());
        vertices_.reset(new BYTE[positions.size() * vertexstride_]());
        for (size_t i = 0; i < positions.size(); ++i)
            std::memcpy(&vertices_[i * vertexstride_], &positions[i], sizeof(cVector3));
        flags_ = index32 ? 1 : 0;
        trianglecount_ = DWORD(indices.size() / 3);
        indices_.reset(new BYTE[indices.size() * IndexSize()]);
        for (size_t i = 0; i < indices.size(); ++i) {
            if (index32) {
                std::memcpy(&indices_[i * 4], &indices[i], 4);
            } else {
                const uint16_t s = uint16_t(indices[i]);
                std::memcpy(&indices_[i * 2], &s, 2);
            }
        }
    }
};

// The unit square in z = 0 as two triangles sharing the diagonal (0,0)-(1,1):
// in triangle 0 the diagonal is the edge p0-p2 (u = 0 on it), in triangle 1
// the edge p1-p2 (u + v = 1 on it).
const std::vector<cVector3> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<uint32_t> kSquareIndices = {0, 1, 2, 3, 0, 2};

std::vector<cCollisionelement> Hits(const GRAPHICS::cModelBase* m, cVector3 origin, cVector3 direction, bool segment,
                                    uint32_t tag = 9)
{
    std::vector<cCollisionelement> hits;
    MATH::IntersectRayModel(origin, direction, m, &hits, tag, segment);
    return hits;
}

} // namespace

TEST(RayModel, RayThroughTheSharedEdgeHitsBothTriangles)
{
    for (DWORD format : {GRAPHICS::VERTEX_NT, GRAPHICS::VERTEX_NBT}) {
        for (bool index32 : {false, true}) {
            cMesh m(format, kSquare, kSquareIndices, index32);
            std::vector<cCollisionelement> hits = Hits(&m, {0.5f, 0.5f, -1}, {0, 0, 2}, true);
            ASSERT_EQ(hits.size(), 2u) << format << index32;
            EXPECT_EQ(hits[0].triangle, 0u);
            EXPECT_EQ(hits[0].u, 0.0);
            EXPECT_EQ(hits[0].v, 0.5);
            EXPECT_EQ(hits[1].triangle, 1u);
            EXPECT_EQ(hits[1].u + hits[1].v, 1.0);
            for (const cCollisionelement& h : hits) {
                EXPECT_EQ(h.t, 0.5);
                EXPECT_EQ(h.tag, 9u);
            }
        }
    }
}

TEST(RayModel, SegmentEndAndRayStartOnTheTriangle)
{
    cMesh m(GRAPHICS::VERTEX_NT, kSquare, {0, 1, 2});
    // Ends exactly on it: t = 1 is not on the segment, but is on the ray.
    EXPECT_TRUE(Hits(&m, {0.75f, 0.25f, -1}, {0, 0, 1}, true).empty());
    ASSERT_EQ(Hits(&m, {0.75f, 0.25f, -1}, {0, 0, 1}, false).size(), 1u);
    EXPECT_EQ(Hits(&m, {0.75f, 0.25f, -1}, {0, 0, 1}, false)[0].t, 1.0);
    // Starts on it: t = 0 counts in both modes.
    for (bool segment : {true, false}) {
        std::vector<cCollisionelement> hits = Hits(&m, {0.75f, 0.25f, 0}, {0, 0, 1}, segment);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].t, 0.0);
    }
    // Behind the origin, beside the triangle, parallel to its plane.
    EXPECT_TRUE(Hits(&m, {0.75f, 0.25f, 1}, {0, 0, 1}, false).empty());
    EXPECT_TRUE(Hits(&m, {0.25f, 0.75f, -1}, {0, 0, 1}, false).empty());
    EXPECT_TRUE(Hits(&m, {-1, 0.25f, 0}, {1, 0, 0}, false).empty());
}

TEST(RayModel, HitsComeInTriangleOrderWhateverTheirDistance)
{
    const std::vector<cVector3> p = {{-1, -1, 5}, {1, -1, 5}, {0, 1, 5}, {-1, -1, 2}, {1, -1, 2}, {0, 1, 2}};
    cMesh m(GRAPHICS::VERTEX_NBT, p, {0, 1, 2, 3, 4, 5});
    std::vector<cCollisionelement> hits = Hits(&m, {0, 0, 0}, {0, 0, 1}, false, 77);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].triangle, 0u);
    EXPECT_FLOAT_EQ(float(hits[0].t), 5.0f);
    EXPECT_EQ(hits[1].triangle, 1u);
    EXPECT_FLOAT_EQ(float(hits[1].t), 2.0f);
    EXPECT_EQ(hits[1].tag, 77u);
    // The segment to z = 3 reaches only the near one.
    hits = Hits(&m, {0, 0, 0}, {0, 0, 3}, true);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].triangle, 1u);
}

TEST(RayModel, OtherFormatsNullModelsAndBadIndexesGiveNothing)
{
    for (DWORD format : {GRAPHICS::VERTEX_T, GRAPHICS::VERTEX_DT}) {
        cMesh m(format, kSquare, kSquareIndices);
        EXPECT_TRUE(Hits(&m, {0.5f, 0.5f, -1}, {0, 0, 2}, false).empty()) << format;
    }
    EXPECT_TRUE(Hits(nullptr, {0.5f, 0.5f, -1}, {0, 0, 2}, false).empty());
    // A triangle naming a vertex the model does not have is passed over; the
    // good one after it still counts.
    cMesh bad(GRAPHICS::VERTEX_NT, kSquare, {0, 1, 60000, 3, 0, 2});
    std::vector<cCollisionelement> hits = Hits(&bad, {0.5f, 0.5f, -1}, {0, 0, 2}, false);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].triangle, 1u);
}

TEST(ModelBounds, BoxAlwaysHoldsTheOrigin)
{
    cMesh m(GRAPHICS::VERTEX_NBT, {{2, -1, 0}, {3, 1, 0}, {2.5f, 0, 4}}, {0, 1, 2});
    m.ComputeBounds();
    EXPECT_FLOAT_EQ(m.centre_.x, 1.5f);
    EXPECT_FLOAT_EQ(m.halfsize_.x, 1.5f);
    EXPECT_FLOAT_EQ(m.centre_.y, 0.0f);
    EXPECT_FLOAT_EQ(m.halfsize_.y, 1.0f);
    EXPECT_FLOAT_EQ(m.centre_.z, 2.0f);
    EXPECT_FLOAT_EQ(m.halfsize_.z, 2.0f);
    EXPECT_FLOAT_EQ(m.radius_, std::sqrt(2.5f * 2.5f + 16.0f));
}
