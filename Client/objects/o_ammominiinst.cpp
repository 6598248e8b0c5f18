/*
 * Reads one docked-ship ammunition entry. All three numbers go into locals first, so a packet cut
 * short leaves the entry as it was.
 */
#include "Client/objects/o_ammominiinst.h"

#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

bool cAmmoMiniInst::Read(NETWORK::cPacket* packet)
{
    const DWORD type = packet->ReadInt();
    const DWORD index = packet->ReadInt();
    const DWORD count = packet->ReadInt();
    if (packet->Bad()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Ammunition record cut short, ignored", 0);
        return false;
    }
    type_ = type;
    index_ = index;
    count_ = count;
    return true;
}

} // namespace OBJECTS
