/*
 * Advances a thrust-driven body. Move integrates linear thrust into velocity and position. Update
 * adds the angular step and rebuilds the rotation part of world_. Extrapolate coasts on the
 * current angular velocity, and SetState installs a checked record.
 */
#include "Shared/math/m_thrustmovement.h"

#include <cmath>
#include "Client/processing/p_log.h"

namespace MATH {

cThrustMovement::cThrustMovement() : thrustscale_(0.01f) {}

// Half the thrust before the position step and half after: exact for a
// constant thrust (p += v·dt + A·dt²/2, v += A·dt).
void cThrustMovement::Move(float dt)
{
    const float h = dt * thrustscale_ * 0.5f;
    // The body-axis thrust is turned into world axes by world_'s 3×3. Example: dt 0.1, thrust (0,
    // 0, 100), identity rotation: a = (0, 0, 0.05), the position moves 0.005 and the velocity ends
    // at 0.1.
    const cVector3 a = (linearthrust_ * world_) * h;
    velocity_ += a;
    world_.GetTranslation() += velocity_ * dt;
    velocity_ += a;
}

void cThrustMovement::Update(float dt)
{
    Move(dt);

    const float h = dt * thrustscale_ * 0.5f;
    const cVector3 b = angularthrust_ * h;
    angularvelocity_ += b;
    const cVector3 r = angularvelocity_ * dt;
    angularvelocity_ += b;

    cQuaternion dq;
    orientation_ *= dq.SetFromEuler(r);
    world_.SetRotation(orientation_);
}

void cThrustMovement::Extrapolate(float dt)
{
    // The negated test also sends NaN to 0; a dt of 60 becomes 50.
    if (!(dt > 0.0f))
        dt = 0.0f;
    else if (dt > MAX_EXTRAPOLATION_TIME)
        dt = MAX_EXTRAPOLATION_TIME;

    cQuaternion dq;
    orientation_ *= dq.SetFromEuler(angularvelocity_ * dt);
    world_.SetRotation(orientation_);

    Move(dt);
}

bool cThrustMovement::SetState(const sMovementState& r)
{
    if (!r.IsFinite())
    {
        PROCESSING::LogLine(__FILE__, __LINE__, "Movement record refused: it holds a value that is not a finite number");
        return false;
    }
    angularvelocity_ = r.angularvelocity;
    angularthrust_ = r.angularthrust;
    linearthrust_ = r.linearthrust;
    velocity_ = r.velocity;
    orientation_ = r.orientation;
    world_.SetRotation(orientation_);
    world_.SetTranslation(r.position);
    return true;
}

} // namespace MATH
