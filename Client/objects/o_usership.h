#pragma once
// The player's own ship; the space state holds it and the universe updates
// it. (Energy systems, steering and the reports to the server come with the
// world objects.)
#include "Client/objects/o_ship.h"

namespace OBJECTS {

class cUserShip : public cShip
{
public:
    cUserShip() {}
    virtual ~cUserShip() {}
};

} // namespace OBJECTS
