/*
 * Builds catalogue entries for ammunition. The default constructor gives an empty name and zero in
 * every number, and the other stores each argument in its field as given, without checks.
 */
#include "Client/objects/o_ammodescription.h"

namespace OBJECTS {

cAmmoDescription::cAmmoDescription()
    : type_(0), index_(0), cost_(0.0f), size_(0.0f), mass_(0.0f), damage_(0.0f), lifetime_(0.0f),
      speed_(0.0f)
{
}

cAmmoDescription::cAmmoDescription(const std::string& name, DWORD type, DWORD index, float cost, float size,
                                   float mass, float damage, float lifetime, float speed)
    : name_(name), type_(type), index_(index), cost_(cost), size_(size), mass_(mass), damage_(damage),
      lifetime_(lifetime), speed_(speed)
{
}

} // namespace OBJECTS
