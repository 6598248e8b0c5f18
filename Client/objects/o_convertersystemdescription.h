#pragma once
// What one kind of energy converter is: the catalogue holds one of these per
// model. Thrusters use the same record with type 0 (they make no stored
// energy) and input kind 2 (they burn thrust energy).
#include <string>
#include "platform/win32/w32_types.h"

namespace OBJECTS {

class cConverterSystemDescription
{
public:
    cConverterSystemDescription();
    cConverterSystemDescription(const std::string& name, BYTE type, DWORD index, BYTE inputkind,
                                float input, float efficiency, float mass, float size, float cost,
                                float armor);

    std::string name_;
    BYTE type_;          // energy kind produced (1 to 4); 0 for thrusters
    DWORD index_;        // catalogue index
    BYTE inputkind_;     // energy kind consumed
    float input_;        // most input energy consumed per second
    float efficiency_;   // output per unit of input
    float mass_;
    float size_;         // ship space taken
    float cost_;
    float armor_;
};

} // namespace OBJECTS
