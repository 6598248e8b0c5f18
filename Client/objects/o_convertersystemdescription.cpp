/*
 * Builds catalogue records for converters and thrusters. The default constructor gives an empty
 * name and zero in every number, and the other stores each argument as given, checking neither the
 * energy kinds nor the values.
 */
#include "Client/objects/o_convertersystemdescription.h"

namespace OBJECTS {

cConverterSystemDescription::cConverterSystemDescription()
    : type_(0), index_(0), inputkind_(0), input_(0.0f), efficiency_(0.0f), mass_(0.0f), size_(0.0f),
      cost_(0.0f), armor_(0.0f)
{
}

cConverterSystemDescription::cConverterSystemDescription(const std::string& name, BYTE type, DWORD index,
                                                         BYTE inputkind, float input, float efficiency,
                                                         float mass, float size, float cost, float armor)
    : name_(name), type_(type), index_(index), inputkind_(inputkind), input_(input),
      efficiency_(efficiency), mass_(mass), size_(size), cost_(cost), armor_(armor)
{
}

} // namespace OBJECTS
