/*
 * Builds the bolt's two trails and, each frame, ages the bolt and tests its flight against the
 * ships. On a hit it throws sparks, plays the impact sound and gives up both trails, then moves
 * the bolt and drags the sound and trails along. After a hit both trail pointers are null, so
 * UpdateTrails skips them.
 */
#include "Client/objects/o_plasmaboltcannon_projectile.h"

#include "Client/graphics/g_particlesystem.h"
#include "Client/objects/o_ship.h"

namespace OBJECTS {

namespace {
// Near and far distances for the 3-D falloff of both samples, in world units.
const float kMinDistance = 30.0f;
const float kMaxDistance = 100000.0f;
const float kOuterSpeed = -4.0f;
const float kCoreSpeed = 150.0f;
}

cPlasmaBoltCannon_Projectile::cPlasmaBoltCannon_Projectile()
    : impactsample_(Sample("data\\sound\\forcefld.wav", kMinDistance, kMaxDistance)),
      flightsample_(Sample("data\\sound\\missile1.wav", kMinDistance, kMaxDistance)), flightchannel_(0),
      outertrail_(nullptr), coretrail_(nullptr)
{
    GRAPHICS::cParticleSystem* outer = new GRAPHICS::cParticleSystem();
    SetColours(outer, {255, 255, 48, 48}, {0, 0, 0, 0});
    outer->velocityspread_ = 0.4f;
    outer->positionspread_ = 0.02f;
    outer->lifetime_ = 0.2f;
    outer->rate_ = 300.0f;
    outer->randomage_ = 0;
    // Register returns null when there is no particle manager, so either trail pointer may be null
    // from here on.
    outertrail_ = Register(outer);

    GRAPHICS::cParticleSystem* core = new GRAPHICS::cParticleSystem();
    SetColours(core, {191, 191, 48, 48}, {32, 64, 0, 0});
    core->startsize_ = 0.2f;
    core->endsize_ = 0.05f;
    core->velocityspread_ = 0.002f;
    core->positionspread_ = 0.02f;
    core->lifetime_ = 0.5f;
    core->rate_ = 200.0f;
    core->randomage_ = 1;
    coretrail_ = Register(core);
}

cPlasmaBoltCannon_Projectile::~cPlasmaBoltCannon_Projectile()
{
    if (outertrail_)
        outertrail_->stop_ = 1;
    if (coretrail_)
        coretrail_->stop_ = 1;
}

// Once life_ drops below zero the bolt is marked dead but still finishes this update; HitTest also
// marks it dead on a hit.
void cPlasmaBoltCannon_Projectile::Update(float dt)
{
    firstupdate_ = 0;
    life_ -= dt;
    if (life_ < 0.0f)
        dead_ = 1;

    MATH::cCollisionelement hit(0.0, 0.0, 0.0, 0, 0);
    cShip* ship = nullptr;
    if (HitTest(&hit, &ship, dt)) {
        // f is the part of dt flown before contact: with dt 0.02 and t 0.5, f is 0.01 seconds.
        const float f = dt * float(hit.t);
        const MATH::cVector3 shipvelocity = ship->movement_.velocity_;
        EmitImpact(shipvelocity, f, 0.5f, {255, 255, 5, 5}, {0, 64, 0, 0}, 0.15f, 40.0f);

        PlayAt(impactsample_, position_, velocity_);

        // The manager deletes finished systems on its next pass: the
        // pointers must go now.
        if (outertrail_)
            outertrail_->finished_ = 1;
        if (coretrail_)
            coretrail_->finished_ = 1;
        outertrail_ = nullptr;
        coretrail_ = nullptr;
    }

    // HitTest takes position_ as the start of this frame's segment, so the move must come after
    // it.
    position_ += velocity_ * dt;
    Follow(flightchannel_, position_, velocity_);
    UpdateTrails(kCoreSpeed);
}

void cPlasmaBoltCannon_Projectile::UpdateTrails(float corespeed)
{
    if (outertrail_) {
        outertrail_->origin_ = position_;
        outertrail_->addedvelocity_ = velocity_;
        // The negative speed along the heading sends outer particles back slowly, 4 units per
        // second; core particles go back at corespeed.
        outertrail_->emittervelocity_ = direction_ * kOuterSpeed;
    }
    if (coretrail_) {
        coretrail_->origin_ = position_;
        coretrail_->addedvelocity_ = velocity_;
        coretrail_->emittervelocity_ = -direction_ * corespeed;
    }
}

} // namespace OBJECTS
