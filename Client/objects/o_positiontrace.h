#pragma once
// One step of where the player is: the server lists them with each new
// system (entry 0 the star system, entry 1 the planet).
#include <cmath>
#include "platform/win32/w32_types.h"
#include "Shared/math/m_vector3.h"

namespace OBJECTS {

struct cPositionTrace
{
    LONG kind;
    DWORD id;
    MATH::cVector3 position;   // as sent; it may be no number at all

    // Whether anything can be placed by the position.
    bool Placed() const
    {
        return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
    }
};

} // namespace OBJECTS
