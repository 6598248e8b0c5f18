/*
 * Reads a star base's converter offer into locals first, so a record cut short leaves the offer
 * unchanged. The type keeps only the low byte of its u32.
 */
#include "Client/objects/o_convertersystemminidesc.h"

#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

bool cConverterSystemMiniDesc::Read(NETWORK::cPacket* packet)
{
    const BYTE type = static_cast<BYTE>(packet->ReadInt());
    const DWORD index = packet->ReadInt();
    if (packet->Bad()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Converter offer cut short, ignored", 0);
        return false;
    }
    type_ = type;
    index_ = index;
    return true;
}

} // namespace OBJECTS
