#pragma once
// A continuous particle emitter (engine exhaust, trails): particles are born
// at the origin at a rate that falls with the squared distance to the
// player, drift, grow or shrink and fade over their lifetime.
//
// Ownership: the maker appends the system to the particle manager and keeps
// only a plain pointer. It ends the system by setting `stop_` (it dies once
// its last particle has expired) or `finished_` (the manager deletes it at
// its next Process), never by deleting it. After setting `finished_` the
// maker must not touch the system again.
#include <vector>
#include <boost/shared_ptr.hpp>
#include "Client/graphics/g_particle.h"
#include "Shared/math/m_vector3.h"
#include "platform/win32/w32_types.h"

namespace GRAPHICS {

class cStandardVBObject;

class cParticleSystem
{
public:
    // Quads of six vertices, format 3 (position, colour, texture coordinate).
    static constexpr DWORD kVerticesPerParticle = 6;

    cParticleSystem();
    virtual ~cParticleSystem();
    cParticleSystem(const cParticleSystem&) = delete;
    cParticleSystem& operator=(const cParticleSystem&) = delete;

    // One continuous emitter step: age, emit, refill the quads.
    virtual void Update(float dt);
    // Writes the quads in view space, so that they face the camera.
    void FillVertices();
    // Draws the system; nothing at all (no shader either) without particles.
    void Render();
    // Quads Render would draw now: 0 without particles, or when the shared
    // buffer holds no range for this system yet.
    UINT DrawableQuads() const;
    // `quads` quads from the start of this system's range of the shared
    // buffer, which may run on into the ranges of the systems after it.
    void DrawQuads(UINT quads);

    // Where the player is: the camera's position, which the player's ship
    // sets at its own position before anything else draws.
    static MATH::cVector3 PlayerPosition();
    // rand() scaled to 0..1 (by RAND_MAX, which is far larger than 32767
    // here).
    static float Random();
    static D3DCOLOR PackColor(const BYTE color[4]);

    std::vector<cParticle> particles_;   // oldest first
    // A sphere round the quads of the last FillVertices, in view space.
    MATH::cVector3 viewcentre_;
    float viewradius_ = 0.0f;
    float carry_;                        // fraction of a particle carried to the next update
    BYTE finished_;                      // the manager may delete the system
    BYTE stop_;                          // no more emission; finished once empty
    BYTE emitting_;                      // continuous emission runs only while set
    BYTE randomage_;                     // new particles start at a random age
    MATH::cVector3 origin_;
    MATH::cVector3 emittervelocity_;     // base velocity; also scales the random spread
    MATH::cVector3 addedvelocity_;       // added to every new particle's velocity
    float startsize_;
    float endsize_;
    BYTE startcolor_[4];                 // alpha, red, green, blue at age 0
    BYTE endcolor_[4];                   // alpha, red, green, blue at the end
    boost::shared_ptr<cStandardVBObject> vertices_;
    float lifetime_;
    float rate_;                         // per second, before the distance scaling
    float maxperupdate_;
    float positionspread_;
    float velocityspread_;
    BYTE velocitymode_;
    // Set once a particle manager has taken the system, which then owns it:
    // a second Add is refused without looking through the manager's list.
    BYTE listed_ = 0;

protected:
    // Ages every particle and drops the expired ones: a particle whose age
    // equals its lifetime stays one more update when `keepAtLifetime`.
    void AgeParticles(float dt, bool keepAtLifetime);
    // Colour at fraction f of the lifetime.
    D3DCOLOR ColorAt(float f) const;
    static float Centred(float width) { return width * 0.5f - Random() * width; }
    static float Inverse(float lifetime) { return lifetime > 0.0f ? 1.0f / lifetime : 0.0f; }
};

} // namespace GRAPHICS
