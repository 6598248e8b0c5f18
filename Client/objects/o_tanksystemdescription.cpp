/*
 * Builds the catalogue records for energy tanks. The default constructor zeroes every number and
 * leaves the name empty. The full constructor stores each argument unchanged.
 */
#include "Client/objects/o_tanksystemdescription.h"

namespace OBJECTS {

cTankSystemDescription::cTankSystemDescription()
    : index_(0), type_(0), storage_(0.0f), mass_(0.0f), massperunit_(0.0f), size_(0.0f), cost_(0.0f),
      armor_(0.0f)
{
}

// The arguments run name, type, index, but the fields hold the index before the type, so callers
// must follow this argument order rather than the field order.
cTankSystemDescription::cTankSystemDescription(const std::string& name, BYTE type, DWORD index,
                                               float storage, float mass, float massperunit, float size,
                                               float cost, float armor)
    : name_(name), index_(index), type_(type), storage_(storage), mass_(mass), massperunit_(massperunit),
      size_(size), cost_(cost), armor_(armor)
{
}

} // namespace OBJECTS
