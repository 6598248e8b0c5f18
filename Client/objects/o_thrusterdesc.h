#pragma once
// One engine-exhaust emitter of a hull: an exhaust vector for each sign of
// each linear and rotational input axis, and where it sits on the hull.
// Each vector is scaled by the size of the input component of its sign and
// the results are summed; a zero vector does not react to that input.
#include "Shared/math/m_vector3.h"

namespace OBJECTS {

class cThrusterDesc
{
public:
    // Index of each exhaust vector within linear_ and rotational_.
    enum eDirection { kPosX = 0, kNegX, kPosY, kNegY, kPosZ, kNegZ, kDirectionCount };

    void SetLinearDirections(const MATH::cVector3& posx, const MATH::cVector3& negx,
                             const MATH::cVector3& posy, const MATH::cVector3& negy,
                             const MATH::cVector3& posz, const MATH::cVector3& negz);
    void SetRotationalDirections(const MATH::cVector3& posx, const MATH::cVector3& negx,
                                 const MATH::cVector3& posy, const MATH::cVector3& negy,
                                 const MATH::cVector3& posz, const MATH::cVector3& negz);

    MATH::cVector3 linear_[kDirectionCount];       // +x, -x, +y, -y, +z, -z
    MATH::cVector3 rotational_[kDirectionCount];   // same order
    MATH::cVector3 position_;                      // on the hull
};

} // namespace OBJECTS
