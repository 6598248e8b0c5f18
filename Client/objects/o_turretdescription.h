#pragma once
// What one turret model is: its angle limits, the weapon size it takes and
// what it costs.
#include <string>
#include "platform/win32/w32_types.h"
#include "Shared/math/m_vector2.h"

namespace OBJECTS {

class cTurretDescription
{
public:
    cTurretDescription();
    cTurretDescription(const std::string& name, DWORD type, DWORD index, const MATH::cVector2& minangles,
                       const MATH::cVector2& maxangles, float cost, float armor, float size, float mass,
                       float weaponsize);

    std::string name_;
    DWORD type_;                  // always 0
    DWORD index_;                 // catalogue index
    MATH::cVector2 minangles_;    // lower limits of the two angles, radians
    MATH::cVector2 maxangles_;    // upper limits
    float cost_;
    float armor_;
    float size_;                  // ship space taken
    float mass_;
    float weaponsize_;            // size of weapon it takes
};

} // namespace OBJECTS
