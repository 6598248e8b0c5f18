#pragma once
// Another player's ship as the server reports it; the universe owns it.
// (Hull, thrusters and the server's movement records come with the world
// objects.)
#include "Client/objects/o_ship.h"

namespace OBJECTS {

class cNetworkShip : public cShip
{
public:
    cNetworkShip() {}
    virtual ~cNetworkShip() {}
};

} // namespace OBJECTS
