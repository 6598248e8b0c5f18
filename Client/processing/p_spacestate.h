#pragma once
// In space: the player's ship, the universe around it, the sky, the ship
// controller and the flight gauges.
#include <boost/shared_ptr.hpp>
#include "Client/processing/p_statebase.h"

namespace OBJECTS { class cUserShip; }
namespace USERINTERFACE {
class cUserShipControler;
namespace GAUGES {
class cStarNavGauge;
class cPowerGauge;
class cTargeting;
}
}

namespace PROCESSING {

class cUniverse;

class cSpaceState : public cStateBase
{
public:
    cSpaceState();
    ~cSpaceState();

    boost::shared_ptr<cUniverse> universe_;
    boost::shared_ptr<OBJECTS::cUserShip> usership_;
    boost::shared_ptr<USERINTERFACE::cUserShipControler> controler_;
    // Owned by the GUI manager; kept for the packet processors and the
    // controller.
    USERINTERFACE::GAUGES::cStarNavGauge* starnav_;
    USERINTERFACE::GAUGES::cPowerGauge* powergauge_;
    USERINTERFACE::GAUGES::cTargeting* targeting_;
};

// The current state if it is in space, else null. Anything that acts on the
// space state goes through this, never through the state kind alone: the
// kind is 0 before the first state exists.
cSpaceState* SpaceState();

} // namespace PROCESSING
