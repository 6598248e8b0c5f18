#pragma once
// One engine of another player's ship shown as exhaust: a particle emitter
// at the nozzle whose strength and direction follow the ship's current
// linear and rotational thrust.
//
// The emitter belongs to the particle manager once handed over; the thruster
// keeps a plain pointer and ends it with the stop flag, so the exhaust fades
// out after the ship has gone. Without a particle manager no emitter is made.
#include "Shared/math/m_thrustmovement.h"
#include "Shared/math/m_vector3.h"

namespace GRAPHICS { class cParticleSystem; }

namespace OBJECTS {

class cThrusterDesc;

class cThruster
{
public:
    explicit cThruster(const cThrusterDesc& desc);
    ~cThruster();
    cThruster(const cThruster&) = delete;
    cThruster& operator=(const cThruster&) = delete;

    // Places the emitter at the nozzle and sets its strength, direction and
    // the ship's velocity from the movement's current thrusts. dt is unused.
    void Update(float dt, const MATH::cThrustMovement& movement);

    // The exhaust vector in ship coordinates for these thrusts: for each of
    // linear x, y, z and rotational x, y, z, the positive direction scaled by
    // a component above 0, else the negative one scaled by its magnitude.
    MATH::cVector3 Exhaust(const MATH::cVector3& linear, const MATH::cVector3& rotational) const;

    MATH::cVector3 lineardirections_[6];       // +x, -x, +y, -y, +z, -z
    MATH::cVector3 rotationaldirections_[6];   // +x, -x, +y, -y, +z, -z
    MATH::cVector3 offset_;                    // nozzle in ship coordinates
    GRAPHICS::cParticleSystem* emitter_;       // the particle manager's; null without one
};

} // namespace OBJECTS
