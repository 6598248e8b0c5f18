#include "Client/objects/o_thruster.h"

#include <cmath>
#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_particlesystem.h"
#include "Client/objects/o_thrusterdesc.h"
#include "Client/processing/p_resource.h"

namespace OBJECTS {

namespace {

// Exhaust look: small blue particles that shrink and fade within 0.2 s.
const float kStartSize = 0.1f;
const float kEndSize = 0.02f;
const BYTE kStartColor[4] = {255, 32, 32, 255};   // alpha, red, green, blue
const BYTE kEndColor[4] = {32, 0, 0, 32};
const float kLifetime = 0.2f;
const float kSpread = 0.1f;
// Particles leave against the exhaust vector, and the rate follows its size.
const float kExhaustSpeed = -0.07f;
const float kRatePerThrust = 5.0f;

// The direction of one signed component: the positive vector scaled by c
// above 0, else the negative one scaled by -c.
MATH::cVector3 Signed(float c, const MATH::cVector3& positive, const MATH::cVector3& negative)
{
    return c > 0.0f ? positive * c : negative * -c;
}

} // namespace

cThruster::cThruster(const cThrusterDesc& desc) : offset_(desc.position_), emitter_(nullptr)
{
    for (int i = 0; i < 6; ++i) {
        lineardirections_[i] = desc.linear_[i];
        rotationaldirections_[i] = desc.rotational_[i];
    }
    PROCESSING::cResource* res = PROCESSING::g_resource;
    // Only the particle manager may end an emitter's life; without one there
    // is nobody to hand it to, so no exhaust is shown.
    if (!res || !res->particles_)
        return;
    GRAPHICS::cParticleSystem* emitter = new GRAPHICS::cParticleSystem();
    emitter->startsize_ = kStartSize;
    emitter->endsize_ = kEndSize;
    for (int i = 0; i < 4; ++i) {
        emitter->startcolor_[i] = kStartColor[i];
        emitter->endcolor_[i] = kEndColor[i];
    }
    emitter->lifetime_ = kLifetime;
    emitter->positionspread_ = kSpread;
    emitter->velocityspread_ = kSpread;
    emitter->randomage_ = 1;
    res->particles_->Add(emitter);
    emitter_ = emitter;
}

cThruster::~cThruster()
{
    // The manager deletes the emitter once its last particle has died.
    if (emitter_)
        emitter_->stop_ = 1;
}

MATH::cVector3 cThruster::Exhaust(const MATH::cVector3& l, const MATH::cVector3& r) const
{
    const MATH::cVector3* ld = lineardirections_;
    const MATH::cVector3* rd = rotationaldirections_;
    MATH::cVector3 s;
    s += Signed(l.x, ld[0], ld[1]);
    s += Signed(l.y, ld[2], ld[3]);
    s += Signed(l.z, ld[4], ld[5]);
    s += Signed(r.x, rd[0], rd[1]);
    s += Signed(r.y, rd[2], rd[3]);
    s += Signed(r.z, rd[4], rd[5]);
    return s;
}

void cThruster::Update(float /*dt*/, const MATH::cThrustMovement& movement)
{
    if (!emitter_)
        return;
    const MATH::cMatrix& world = movement.world_;
    const MATH::cVector3 s = Exhaust(movement.linearthrust_, movement.angularthrust_) * world;
    emitter_->origin_ = world.GetTranslation() + offset_ * world;
    emitter_->addedvelocity_ = movement.velocity_;
    emitter_->emittervelocity_ = s * kExhaustSpeed;
    emitter_->rate_ = (std::fabs(s.x) + std::fabs(s.y) + std::fabs(s.z)) * kRatePerThrust;
}

} // namespace OBJECTS
