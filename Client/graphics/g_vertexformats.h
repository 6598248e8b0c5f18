#pragma once
// The vertex layouts of the shared buffers and the models: format index,
// stride and the records the quad writers and model loader fill.
#include "platform/d3d9/d3d9.h"

namespace GRAPHICS {

enum eVertexFormat : DWORD {
    VERTEX_P = 0,     // position
    VERTEX_D = 1,     // position, colour
    VERTEX_T = 2,     // position, texture coordinate
    VERTEX_DT = 3,    // position, colour, texture coordinate
    VERTEX_NT = 4,    // position, normal, texture coordinate
    VERTEX_NBT = 5,   // position, normal, tangent, binormal, texture coordinate
    VERTEX_FORMATS = 6,
};

struct cVertex_P { float x, y, z; };
struct cVertex_D { float x, y, z; D3DCOLOR color; };
struct cVertex_T { float x, y, z; float tu, tv; };
struct cVertex_DT { float x, y, z; D3DCOLOR color; float tu, tv; };
struct cVertex_NBT {
    float x, y, z;
    float nx, ny, nz;
    float tx, ty, tz;
    float bx, by, bz;
    float tu, tv;
};

static_assert(sizeof(cVertex_P) == 12, "format 0 stride");
static_assert(sizeof(cVertex_D) == 16, "format 1 stride");
static_assert(sizeof(cVertex_T) == 20, "format 2 stride");
static_assert(sizeof(cVertex_DT) == 24, "format 3 stride");
static_assert(sizeof(cVertex_NBT) == 56, "format 5 stride");

// Bytes per vertex of a format; 0 for an unknown one.
inline DWORD VertexStride(DWORD format)
{
    static const DWORD kStrides[VERTEX_FORMATS] = {12, 16, 20, 24, 32, 56};
    return format < VERTEX_FORMATS ? kStrides[format] : 0;
}

} // namespace GRAPHICS
