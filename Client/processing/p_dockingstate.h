#pragma once
// Docked at a star base: the menu background and the star-base interface.
#include <boost/shared_ptr.hpp>
#include "Client/processing/p_statebase.h"

namespace USERINTERFACE { class cStarBaseInterface; }

namespace PROCESSING {

class cDockingState : public cStateBase
{
public:
    cDockingState();
    ~cDockingState();

    boost::shared_ptr<USERINTERFACE::cStarBaseInterface> starbase_;
};

// The current state if it is docked, else null.
cDockingState* DockedState();

} // namespace PROCESSING
