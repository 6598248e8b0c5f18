#pragma once
// A particle burst (explosions, hits): Emit creates its particles all at
// once; afterwards they only age. With Emit(count, stop = true) the burst
// is finished once the last particle has expired.
#include "Client/graphics/g_particlesystem.h"

namespace GRAPHICS {

class cParticleBurst : public cParticleSystem
{
public:
    cParticleBurst();

    // count particles on the sphere of radius position spread around the
    // origin (no more than the pool has room for); the stop flag takes
    // `stop`. `perAxis` picks the velocity rule of a non-zero velocity mode.
    void Emit(DWORD count, bool stop, bool perAxis);
    // Ageing only: a particle is kept while its age is below its lifetime.
    void Update(float dt) override;

    float lifetimevariation_;   // added to each particle's lifetime, times a random 0..1
};

} // namespace GRAPHICS
