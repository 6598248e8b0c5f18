#pragma once
// A rigid body driven by a linear thrust in its own axes and an angular
// thrust: every ship, station and planet carries one. No drag and no speed
// limit; limiting thrust is the controller's business.
#include "Shared/math/m_movementbase.h"
#include "Shared/math/m_movementstate.h"
#include "Shared/math/m_vector3.h"

namespace MATH {

class cThrustMovement : public cMovementBase
{
public:
    cThrustMovement();

    // Moves first (with the current rotation), then turns; both thrusts act.
    void Update(float dt) override;

    // Dead reckoning over a network delay or a lead time: turns first, then
    // moves with the new rotation; the angular thrust is ignored and the
    // angular velocity kept. dt is clamped to 0 .. MAX_EXTRAPOLATION_TIME
    // (NaN counts as 0): nothing asks to run time backwards, and a guess
    // further ahead than the network's own 50 s limit is worthless.
    void Extrapolate(float dt);

    // Installs everything but the thrust scale. A record holding NaN or an
    // infinity is refused (logged; the previous state stays) and false is
    // returned: one bad record must not poison the body for good. A non-unit
    // quaternion is installed as it is; the next step renormalises it.
    bool SetState(const sMovementState& r);

    static constexpr float MAX_EXTRAPOLATION_TIME = 50.0f;

    cVector3 angularvelocity_;   // radians per second, angle-triple order of SetFromEuler
    cVector3 angularthrust_;     // body axes
    cVector3 linearthrust_;      // body axes
    cVector3 velocity_;          // world axes, units per second
    float thrustscale_;          // multiplied into both thrusts; the server may change it

private:
    void Move(float dt);
};

} // namespace MATH
