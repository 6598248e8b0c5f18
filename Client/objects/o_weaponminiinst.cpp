/*
 * Reads one weapon record from a packet into its type, catalogue index and instance id.
 */
#include "Client/objects/o_weaponminiinst.h"

#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

bool cWeaponMiniInst::Read(NETWORK::cPacket* packet)
{
    const DWORD type = packet->ReadInt();
    const DWORD index = packet->ReadInt();
    const DWORD id = packet->ReadInt();
    if (packet->Bad()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Weapon record cut short, ignored", 0);
        return false;
    }
    // The fields change only after all three reads pass, so a short packet leaves the record
    // whole.
    type_ = type;
    index_ = index;
    id_ = id;
    return true;
}

} // namespace OBJECTS
