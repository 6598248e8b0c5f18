#pragma once
// What one kind of ammunition is; every value is per unit.
#include <string>
#include "platform/win32/w32_types.h"

namespace OBJECTS {

class cAmmoDescription
{
public:
    cAmmoDescription();
    cAmmoDescription(const std::string& name, DWORD type, DWORD index, float cost, float size, float mass,
                     float damage, float lifetime, float speed);

    std::string name_;
    DWORD type_;       // always 0
    DWORD index_;      // catalogue index
    float cost_;
    float size_;       // ship space per unit
    float mass_;
    float damage_;
    float lifetime_;   // seconds
    float speed_;
};

} // namespace OBJECTS
