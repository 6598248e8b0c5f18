#pragma once
// The flown ship of a cPlayerShip in the client's packet layouts: in space
// as the player's own systems and armament (packet type 6, sub-type 2, with
// the hard-point, turret, weapon and ammunition records of the status
// processor and the engine as a thruster record), docked as the star base's
// loadout records (packet type 5, sub-type 5). Each list is cleared first,
// so sending it again replaces what the client had.
#include <vector>
#include "Shared/network/n_packet.h"
#include "tools/devserver/ds_playership.h"

namespace DEVSERVER {

class cLoadoutPackets
{
public:
    typedef std::vector<NETWORK::cPacket> tPackets;

    // Turrets in space turn as far as the server's own ships' do, whatever
    // their catalogue model, so that aiming is easy.
    static constexpr float kTurretSpanX = 0.6f;   // either side of a quarter turn
    static constexpr float kTurretSpanY = 1.6f;

    static void Space(const cPlayerShip& player, tPackets& out);
    static void Docked(const cPlayerShip& player, tPackets& out);
};

} // namespace DEVSERVER
