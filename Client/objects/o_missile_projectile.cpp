/*
 * Flies one homing missile per object. The constructor loads sounds and a model and registers an
 * idle exhaust. Each frame, Update steers, ages, tests for a hit and then moves the missile.
 * Steer, Face and UpdateExhaust keep world_, velocity_, direction_ and the exhaust in step. The
 * exhaust starts emitting only once Steer finds a live target, and it is cut loose at impact.
 */
#include "Client/objects/o_missile_projectile.h"

#include <algorithm>
#include <cmath>
#include "Client/graphics/g_modelbase.h"
#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_particlesystem.h"
#include "Client/graphics/g_render.h"
#include "Client/objects/o_networkship.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Shared/math/m_thrustmovement.h"
#include "Shared/math/m_visibility.h"

namespace OBJECTS {

namespace {
const float kMinDistance = 30.0f;
const float kFlightMaxDistance = 100000.0f;
const float kImpactMaxDistance = 1000000.0f;
const float kRenderRadius = 2.0f;
// A speed limit of exactly 0 from the server would divide the steering by
// zero: it steers as this one instead. Any other limit, also below 0, is
// used as it is.
const float kZeroSpeedLimit = 0.01f;
}

cMissile_Projectile::cMissile_Projectile()
    : targetid_(0), hastarget_(0), impactsample_(Sample("data\\sound\\forcefld.wav", kMinDistance, kImpactMaxDistance)),
      flightsample_(Sample("data\\sound\\missile1.wav", kMinDistance, kFlightMaxDistance)), flightchannel_(0),
      model_(nullptr), exhaust_(nullptr)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->models_)
        model_ = res->models_->GetModel(1, 4);

    GRAPHICS::cParticleSystem* exhaust = new GRAPHICS::cParticleSystem();
    SetColours(exhaust, {240, 32, 32, 160}, {0, 64, 0, 0});
    exhaust->startsize_ = 0.15f;
    exhaust->endsize_ = 0.05f;
    // Kept off until steering starts, so a missile that never steers shows no exhaust.
    exhaust->emitting_ = 0;
    exhaust->velocityspread_ = 0.002f;
    exhaust->positionspread_ = 0.02f;
    exhaust->lifetime_ = 0.2f;
    exhaust->rate_ = 300.0f;
    exhaust->maxperupdate_ = 600.0f;
    exhaust->randomage_ = 1;
    exhaust_ = Register(exhaust);
}

cMissile_Projectile::~cMissile_Projectile()
{
    if (exhaust_)
        exhaust_->stop_ = 1;
}

void cMissile_Projectile::Render()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!model_ || !res || !res->render_)
        return;
    if (!MATH::SphereInFrustum(world_.GetTranslation(), kRenderRadius, res->render_->frustum_))
        return;
    model_->Render(&world_, nullptr, nullptr);
}

void cMissile_Projectile::Update(float dt)
{
    if (firstupdate_) {
        direction_ = MATH::cVector3();
        firstupdate_ = 0;
    }
    Steer(dt);
    // Life runs down after steering. A missile whose life drops below 0 is marked dead but still
    // tests for a hit and moves this frame.
    life_ -= dt;
    if (life_ < 0.0f)
        dead_ = 1;

    MATH::cCollisionelement hit(0.0, 0.0, 0.0, 0, 0);
    cShip* ship = nullptr;
    if (HitTest(&hit, &ship, dt)) {
        // f scales hit.t by the step, for example t 0.5 with dt 0.02 gives 0.01.
        const float f = dt * float(hit.t);
        const MATH::cVector3 shipvelocity = ship->movement_.velocity_;
        const MATH::cVector3 closing = (shipvelocity - velocity_) / 70.0f;
        EmitImpact(shipvelocity, f, std::sqrt(closing.LengthSquared()), {255, 253, 74, 24}, {0, 159, 48, 16}, 0.2f,
                   10.0f);

        PlayAt(impactsample_, position_, velocity_);

        // The manager deletes it on its next pass: the pointer goes now.
        if (exhaust_)
            exhaust_->finished_ = 1;
        exhaust_ = nullptr;
    }

    position_ += velocity_ * dt;
    world_.SetTranslation(position_);
    Follow(flightchannel_, position_, velocity_);
    UpdateExhaust();
}

void cMissile_Projectile::Face(const MATH::cVector3& heading)
{
    const MATH::cVector2 angles = MATH::DirectionToAngles(MATH::cVector3(-heading.x, heading.y, -heading.z));
    const MATH::cVector3 translation = world_.GetTranslation();
    MATH::cMatrix rz;
    rz.SetRotationZ(angles.y);
    world_.SetRotationX(angles.x);
    world_ = world_ * rz;
    world_.SetTranslation(translation);
}

void cMissile_Projectile::Steer(float dt)
{
    MATH::cVector3 a;
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    cNetworkShip* target =
        (hastarget_ && space && space->universe_) ? space->universe_->FindNetworkShip(targetid_) : nullptr;
    // Steering waits until kSteerDelay has passed since launch, counted as lifetime_ less the life
    // left. Without a target found this frame, a stays zero, so the velocity is unchanged and the
    // missile flies straight.
    if (target && lifetime_ - life_ > kSteerDelay) {
        if (exhaust_)
            exhaust_->emitting_ = 1;
        const float limit = speedlimit_ == 0.0f ? kZeroSpeedLimit : speedlimit_;
        const MATH::cVector3 targetposition = target->movement_.world_.GetTranslation();
        // This is the time to reach the target at the speed limit, with the distance floored at
        // 0.1 and the result capped at 1. For example, 150 units at limit 300 gives 0.5, while 600
        // units gives 2, which is cut to 1.
        float t = std::sqrt(std::max(MATH::DistanceSquared(targetposition, position_), 0.01f)) / limit;
        t = std::min(t, 1.0f);

        // The copy moves at the target's velocity relative to the missile, so extrapolating it
        // gives the point to turn towards from where the missile is now. The target itself is not
        // changed.
        MATH::cThrustMovement predicted = target->movement_;
        predicted.velocity_ -= velocity_;
        predicted.Extrapolate(t);
        Face(predicted.world_.GetTranslation() - position_);

        // r is the relative velocity in the missile's own frame, which is why the first Face must
        // come before this line.
        const MATH::cVector3 r = (target->movement_.velocity_ - velocity_) * world_.TransposeRotation();
        const MATH::cVector3 local(r.x * -0.2f, r.y * -0.2f, -kMaxAcceleration - kMaxAcceleration * r.z / limit);
        a = local * world_;
        const float length2 = a.LengthSquared();
        // Caps the acceleration at kMaxAcceleration, so a vector of length 300 is scaled by
        // 150/300 = 0.5. The second Face then turns the body along the thrust.
        if (length2 > kMaxAcceleration * kMaxAcceleration)
            a = a * (kMaxAcceleration / std::sqrt(length2));
        Face(a);
    }
    velocity_ += a * dt;
    direction_ = a;
}

void cMissile_Projectile::UpdateExhaust()
{
    if (!exhaust_)
        return;
    exhaust_->origin_ = position_ + MATH::cVector3(0.0f, 0.0f, 1.5f) * world_;
    exhaust_->addedvelocity_ = velocity_;
    // Particles are pushed against the acceleration. When the missile is not steering, direction_
    // is zero and they carry only the missile's velocity.
    exhaust_->emittervelocity_ = -direction_ / 20.0f;
}

} // namespace OBJECTS
