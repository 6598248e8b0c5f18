#pragma once
// One client of the test server, from accept to close.
#include <memory>
#include <string>
#include <vector>
#include "Shared/network/n_tcpioconnection.h"
#include "tools/devserver/ds_combat.h"
#include "tools/devserver/ds_handshake.h"
#include "tools/devserver/ds_playership.h"
#include "tools/devserver/ds_starbase.h"
#include "tools/devserver/ds_world.h"

namespace DEVSERVER {

class cSession
{
public:
    typedef std::vector<BYTE> tBytes;

    enum eVerify {
        VERIFY_NONE = 0,
        VERIFY_OK = 1,
        VERIFY_REFUSED = 2,
    };

    explicit cSession(DWORD id) : id_(id) {}

    bool Open() const { return connection_.connected_ != 0; }

    DWORD id_;
    NETWORK::cTcpioConnection connection_;
    eVerify verify_ = VERIFY_NONE;
    DWORD challenge_ = 0;
    bool loggedin_ = false;
    std::string user_;
    // What the player owns, shown by the world and the star base and
    // fought with in combat; exists once logged in and outlives all three.
    std::unique_ptr<cPlayerShip> playership_;
    // The loading handshake and what follows; exists once logged in.
    std::unique_ptr<cHandshake> handshake_;
    // The world shown in space; exists once logged in.
    std::unique_ptr<cWorld> world_;
    // The fighting in that world; exists once logged in.
    std::unique_ptr<cCombat> combat_;
    // The star base shown while docked; exists once logged in.
    std::unique_ptr<cStarBase> starbase_;
    std::string lasthandshakeerror_;
    // Every packet the client sent, in order, as received: what tests
    // assert on.
    std::vector<tBytes> received_;
    // Every packet queued for the client, in order: the receive fuzz
    // target's seeds.
    std::vector<tBytes> sent_;
};

} // namespace DEVSERVER
