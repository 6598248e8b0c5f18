#pragma once
// A docked application without window or device: key control, GUI
// manager, scheduler, catalogue, a connection that only queues, and the
// docked state with its star-base interface.
#include <string>
#include "Client/network/n_clientconnection.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_processor.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Client/userinterface/u_starbasedata.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_starbaseuser.h"
#include "Shared/network/n_packet.h"
#include "support/t_sentpackets.h"
#include "t_menusupport.h"

namespace MENUTEST {

struct cDockedFixture : cMenuResource
{
    cDockedFixture()
    {
        resource.keycontrol_.reset(new USERINTERFACE::cKeyControl());
        resource.guimanager_.reset(new USERINTERFACE::cGuiManager());
        resource.processor_.reset(new PROCESSING::cProcessor());
        resource.objectlist_.reset(new OBJECTS::cObjectList());
        resource.connection_.reset(new NETWORK::cClientConnection(nullptr));
        resource.state_ = new PROCESSING::cDockingState();
    }
    ~cDockedFixture()
    {
        delete resource.state_;
        resource.state_ = nullptr;
    }
    USERINTERFACE::cStarBaseInterface& Base() { return *PROCESSING::DockedState()->starbase_; }

    // The packets queued since the last call, as hex without the length.
    std::string Sent()
    {
        return TESTSUPPORT::TakeSentHex(*resource.connection_);
    }
};

} // namespace MENUTEST
