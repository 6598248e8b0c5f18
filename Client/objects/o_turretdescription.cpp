/*
 * Builds turret catalogue records. The default constructor zeroes every number and leaves the name
 * empty. The full constructor copies each argument into its field.
 */
#include "Client/objects/o_turretdescription.h"

namespace OBJECTS {

cTurretDescription::cTurretDescription()
    : type_(0), index_(0), cost_(0.0f), armor_(0.0f), size_(0.0f), mass_(0.0f), weaponsize_(0.0f)
{
}

// The arguments follow the field order after the name, so each one fills the field in the same
// position.
cTurretDescription::cTurretDescription(const std::string& name, DWORD type, DWORD index,
                                       const MATH::cVector2& minangles, const MATH::cVector2& maxangles,
                                       float cost, float armor, float size, float mass, float weaponsize)
    : name_(name), type_(type), index_(index), minangles_(minangles), maxangles_(maxangles), cost_(cost),
      armor_(armor), size_(size), mass_(mass), weaponsize_(weaponsize)
{
}

} // namespace OBJECTS
