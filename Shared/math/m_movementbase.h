#pragma once
// A body with a world transform and an orientation, advanced once per frame.
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_quaternion.h"

namespace MATH {

class cMovementBase
{
public:
    // Identity orientation, standing at (0, 0, -3) until told otherwise.
    cMovementBase() { world_.SetTranslation(cVector3(0.0f, 0.0f, -3.0f)); }
    virtual ~cMovementBase() = default;

    virtual void Update(float dt) = 0;

    // The translation row of world_ is the body's position.
    cMatrix world_;
    cQuaternion orientation_;
};

} // namespace MATH
