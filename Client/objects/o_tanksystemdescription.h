#pragma once
// What one kind of energy tank is. Unlike the converter record the index
// comes before the type here.
#include <string>
#include "platform/win32/w32_types.h"

namespace OBJECTS {

class cTankSystemDescription
{
public:
    cTankSystemDescription();
    cTankSystemDescription(const std::string& name, BYTE type, DWORD index, float storage, float mass,
                           float massperunit, float size, float cost, float armor);

    // Mass with the tank filled to its storage.
    float FullMass() const { return storage_ * massperunit_ + mass_; }

    std::string name_;
    DWORD index_;         // catalogue index
    BYTE type_;           // energy kind stored
    float storage_;       // capacity in energy units
    float mass_;          // empty mass
    float massperunit_;   // mass of one stored unit
    float size_;          // ship space taken
    float cost_;
    float armor_;
};

} // namespace OBJECTS
