#pragma once
// One particle of a particle system: a camera-facing coloured square.
#include "Shared/math/m_vector3.h"
#include "platform/d3d9/d3d9.h"

namespace GRAPHICS {

struct cParticle
{
    MATH::cVector3 position;
    MATH::cVector3 velocity;   // units per second
    float size;                // half the edge of its square
    float age;                 // seconds
    float lifetime;            // seconds
    float inverselifetime;     // 0 for a lifetime of 0 or less
    D3DCOLOR color;
};

} // namespace GRAPHICS
