/*
 * Stores a gradient stop's six given values unchanged, and always sets its power to the shared
 * kPower.
 */
#include "Client/objects/o_perlinnoisemap.h"

namespace OBJECTS {

cPerlinNoiseMap::cPerlinNoiseMap(float position, float alpha, float red, float green, float blue, float bump)
    : position_(position), alpha_(alpha), red_(red), green_(green), blue_(blue), bump_(bump), power_(kPower)
{
}

} // namespace OBJECTS
