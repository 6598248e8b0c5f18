/*
 * Parses one docked-ship record from a packet. Fields are read in order into a temporary, which is
 * copied out only when the read succeeded.
 */
#include "Client/userinterface/u_usershipdiscription.h"

#include "Client/graphics/g_modelmanager.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

bool cUserShipDiscription::Read(NETWORK::cPacket* packet, cUserShipDiscription* out)
{
    cUserShipDiscription ship;
    ship.flag = packet->ReadByte();
    ship.name = packet->ReadString();
    ship.shipType = packet->ReadInt();
    ship.shipId = packet->ReadInt();
    for (float& v : ship.values)
        v = packet->ReadFloat();
    ship.previewDistance = packet->ReadFloat();
    // The ship type is unsigned, so the single upper check covers every value past the model
    // table.
    if (packet->Bad() || ship.shipType >= GRAPHICS::cModelManager::kIndexes)
        return false;
    *out = ship;
    return true;
}

} // namespace USERINTERFACE
