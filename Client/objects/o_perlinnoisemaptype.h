#pragma once
// A latitude key of a planet's colour table: the colour gradient (over
// height) that holds at this weather value. Between two keys the table
// blends their gradients row by row.
#include <vector>
#include "Client/objects/o_perlinnoisemap.h"

namespace OBJECTS {

class cPerlinNoiseMapType
{
public:
    cPerlinNoiseMapType(float key, const std::vector<cPerlinNoiseMap>& gradient) : key_(key), gradient_(gradient) {}

    float key_;
    // Stops in increasing position; all but the last at positions up to 1,
    // the last at 1 or beyond.
    std::vector<cPerlinNoiseMap> gradient_;
};

} // namespace OBJECTS
