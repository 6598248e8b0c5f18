/*
 * Emit places particles around the origin with one of three velocity rules. Update ages them,
 * refills the vertices and marks the burst finished when stop was asked and nothing is left.
 */
#include "Client/graphics/g_particleburst.h"

#include <algorithm>
#include <cmath>

namespace GRAPHICS {

namespace {

const float kTwoPi = 6.2831853f;

// A direction from two random angles, scaled per axis.
MATH::cVector3 SpherePoint(float sx, float sy, float sz)
{
    const float a = cParticleSystem::Random() * kTwoPi;
    const float b = cParticleSystem::Random() * kTwoPi;
    // With both angles in 0..2π the unscaled vector has length 1, since sin²a sin²b + cos²a sin²b
    // + cos²b = 1. Unequal scales stretch it into an ellipsoid.
    return MATH::cVector3(std::sin(a) * std::sin(b) * sx, -std::cos(a) * std::sin(b) * sy, std::cos(b) * sz);
}

} // namespace

cParticleBurst::cParticleBurst() : lifetimevariation_(0.1f)
{
}

void cParticleBurst::Emit(DWORD count, bool stop, bool perAxis)
{
    stop_ = stop ? 1 : 0;
    const MATH::cVector3& ev = emittervelocity_;
    for (DWORD i = 0; i < count; ++i) {
        cParticle p;
        const float r = positionspread_;
        p.position = origin_ + SpherePoint(r, r, r);
        if (velocitymode_ == 0) {
            p.velocity = ev + addedvelocity_;
            p.velocity.x += Centred(velocityspread_);
            p.velocity.y += Centred(velocityspread_);
            p.velocity.z += Centred(velocityspread_);
        } else if (!perAxis) {
            // The radius grows with the emitter speed summed over the axes: velocity (3, -4, 0)
            // and spread 0.5 give 3.5.
            const float s = (std::fabs(ev.x) + std::fabs(ev.y) + std::fabs(ev.z)) * velocityspread_;
            p.velocity = ev + addedvelocity_ + SpherePoint(s, s, s);
        } else {
            const float q = Random() * velocityspread_;
            // The emitter velocity itself is not added here. Its components, each raised by the
            // same random amount, become the per-axis radii.
            p.velocity = addedvelocity_ + SpherePoint(ev.x + q, ev.y + q, ev.z + q);
        }
        p.size = startsize_;
        p.lifetime = lifetime_ + Random() * lifetimevariation_;
        p.inverselifetime = Inverse(p.lifetime);
        p.age = 0.0f;
        p.color = PackColor(startcolor_);
        particles_.push_back(p);
    }
}

void cParticleBurst::Update(float dt)
{
    AgeParticles(dt, false);
    // A burst emitted with stop false is never marked finished, even when empty.
    if (stop_ && particles_.empty())
        finished_ = 1;
    FillVertices();
}

} // namespace GRAPHICS
