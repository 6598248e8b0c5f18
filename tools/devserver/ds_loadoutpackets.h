#pragma once
// The flown ship of a cPlayerShip in the client's packet layouts: in space
// as the player's hull ([4][5] with the hull type and a whole hull), then
// its own systems and armament (packet type 6, sub-type 2, with the
// hard-point, turret, weapon and ammunition records of the status processor
// and the engine as a thruster record), docked as the star base's
// loadout records (packet type 5, sub-type 5). Each list is cleared first,
// so sending it again replaces what the client had.
#include <vector>
#include "Shared/math/m_vector2.h"
#include "Shared/network/n_packet.h"
#include "tools/devserver/ds_playership.h"

namespace DEVSERVER {

class cLoadoutPackets
{
public:
    typedef std::vector<NETWORK::cPacket> tPackets;

    // How far a turret turns in space: as far as its catalogue model says;
    // one the catalogue does not know, as the client's own default turret.
    static void TurretAngles(const cPlayerShip::sTurret& turret, MATH::cVector2& minangles,
                             MATH::cVector2& maxangles);

    static void Space(const cPlayerShip& player, tPackets& out);
    static void Docked(const cPlayerShip& player, tPackets& out);
};

} // namespace DEVSERVER
