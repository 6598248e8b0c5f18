#pragma once
// One place around a planet as the server reports it: the planet view shows
// it as an icon and sends its id back when the player chooses it.
#include "Shared/math/m_vector3.h"
#include "platform/win32/w32_types.h"

namespace USERINTERFACE {
namespace GAUGES {

class cNavSectorData
{
public:
    cNavSectorData() : id(0) {}
    cNavSectorData(DWORD id_, const MATH::cVector3& position_) : id(id_), position(position_) {}

    DWORD id;
    // Shown at (x * 10, z * 10) beside the planet.
    MATH::cVector3 position;
};

} // namespace GAUGES
} // namespace USERINTERFACE
