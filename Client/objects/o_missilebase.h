#pragma once
// The body of a missile: a projectile with an orientation and a design
// speed.
#include "Client/objects/o_projectilebase.h"
#include "Shared/math/m_matrix.h"

namespace OBJECTS {

class cMissilebase : public cProjectileBase
{
public:
    cMissilebase() : speedlimit_(10.0f) {}
    ~cMissilebase() override {}

    float speedlimit_;      // the launcher sets the ammunition's speed
    MATH::cMatrix world_;   // orientation and position of the body
};

} // namespace OBJECTS
