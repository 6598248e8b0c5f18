/*
 * Reads a star base's tank offer from a packet. Both values go into locals first, so a record cut
 * short leaves the stored key untouched.
 */
#include "Client/objects/o_tanksystemminidesc.h"

#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

bool cTankSystemMiniDesc::Read(NETWORK::cPacket* packet)
{
    const BYTE type = static_cast<BYTE>(packet->ReadInt());
    const DWORD index = packet->ReadInt();
    if (packet->Bad()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Tank offer cut short, ignored", 0);
        return false;
    }
    // The fields are written only after the bad-packet check has passed.
    index_ = index;
    type_ = type;
    return true;
}

} // namespace OBJECTS
