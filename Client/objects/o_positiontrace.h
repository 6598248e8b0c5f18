#pragma once
// One step of where the player is: the server lists them with each new
// system (entry 0 the star system, entry 1 the planet).
#include "platform/win32/w32_types.h"
#include "Shared/math/m_vector3.h"

namespace OBJECTS {

struct cPositionTrace
{
    LONG kind;
    DWORD id;
    MATH::cVector3 position;
};

} // namespace OBJECTS
