#pragma once
// A space state with everything the HUD reads, but no device: the vertex
// objects keep their CPU copies, packets stay in the connection's queue.
#include <string>
#include <gtest/gtest.h>
#include "Client/fileio/f_config.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/network/n_clientconnection.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_spacestation.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Client/userinterface/u_guimanager.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Client/userinterface/u_mousejoystickin.h"

struct HudFixture : ::testing::Test
{
    HudFixture();
    ~HudFixture() override;

    // The packets queued so far as hex bytes, "|" between packets; the
    // queue is emptied.
    std::string TakePackets();
    // The console's lines added so far, "|" between them.
    std::string ConsoleLines() const;
    // A network ship at `position`, filed in the universe.
    OBJECTS::cNetworkShip* AddShip(DWORD id, const MATH::cVector3& position);
    OBJECTS::cSpaceStation* AddStation(DWORD id, const MATH::cVector3& position);
    // A key event as the key control delivers it.
    void Key(DWORD key, DWORD state);

    PROCESSING::cSpaceState* Space() { return PROCESSING::SpaceState(); }
    OBJECTS::cUserShip* Ship() { return Space()->usership_.get(); }
    PROCESSING::cUniverse* Universe() { return Space()->universe_.get(); }

    PROCESSING::cResource resource;
};
