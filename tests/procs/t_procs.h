#pragma once
// The world packet processors wired as the game wires them (parser, client
// connection, state-change processor to switch states), with the player in
// space, a user ship, a particle manager and a log the tests read back.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "Client/graphics/g_particlemanager.h"
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_shipprocessor.h"
#include "Client/network/n_statechangeprocessor.h"
#include "Client/network/n_statusprocessor.h"
#include "Client/network/n_weaponprocessor.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Shared/math/m_movementstate.h"
#include "Shared/network/n_packet.h"
#include "Shared/network/n_packetparser.h"

namespace PROCSTEST {

// A packet from the server, written field by field.
struct Out
{
    Out(BYTE type, BYTE sub) : p(type) { p.AppendByte(sub); }
    Out& b(BYTE v) { p.AppendByte(v); return *this; }
    Out& i(DWORD v) { p.AppendInt(v); return *this; }
    Out& f(float v) { p.AppendFloat(v); return *this; }
    Out& s(const char* v) { p.AppendString(v); return *this; }
    Out& m(const MATH::sMovementState& v) { p.AppendMovement(v); return *this; }
    // The first n bytes only: a packet cut short.
    Out& Cut(DWORD n) { p.length_ = n; return *this; }
    NETWORK::cPacket p;
};

// At rest at `position` with identity orientation and the given velocity.
MATH::sMovementState Movement(MATH::cVector3 position, MATH::cVector3 velocity = MATH::cVector3(0, 0, 0));

// Wire records of the loadout (40, 36, 32 and 56 bytes).
Out& HardPointRecord(Out& o, DWORD id);
Out& TurretRecord(Out& o, DWORD id);
Out& AmmoRecord(Out& o, DWORD type, DWORD index, DWORD count);
Out& WeaponDescriptionRecord(Out& o, DWORD type, float speed = 50.0f);

struct ProcsFixture : ::testing::Test
{
    ProcsFixture();
    ~ProcsFixture() override;

    void Server(const Out& out) { Server(out.p); }
    void Server(const NETWORK::cPacket& sent);
    void EnterSpace();
    void Dock();

    // Log lines written since the last call (without the start-up line).
    std::vector<std::string> TakeLog();
    // Frames the client queued since the last call, each "len type sub ..."
    // in hex.
    std::vector<std::string> TakeSent();

    PROCESSING::cUniverse& Universe() { return *PROCESSING::SpaceState()->universe_; }
    OBJECTS::cUserShip& User() { return *PROCESSING::SpaceState()->usership_; }
    OBJECTS::cNetworkShip* Ship(DWORD id) { return Universe().FindNetworkShip(id); }
    // Announces a network ship.
    void NewShip(DWORD id, DWORD hull = 0, const char* name = "pilot");

    PROCESSING::cResource resource;
    NETWORK::cPacketParser parser;
    NETWORK::cClientConnection connection;
    std::string logname;
    std::streamoff logread;
};

} // namespace PROCSTEST
