#include "Client/objects/o_tanksystem.h"

#include <cmath>
#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

cTankSystem::cTankSystem() : index_(0), tag_(0), id_(0), kind_(0), level_(0.0f), capacity_(0.0f), values_()
{
}

bool cTankSystem::ReadAsSent(NETWORK::cPacket* packet)
{
    cTankSystem read;
    read.kind_ = static_cast<BYTE>(packet->ReadInt());
    read.index_ = packet->ReadInt();
    read.tag_ = packet->ReadInt();
    read.id_ = packet->ReadInt();
    read.capacity_ = packet->ReadFloat();
    read.level_ = packet->ReadFloat();
    for (float& v : read.values_)
        v = packet->ReadFloat();
    if (packet->Bad()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Tank record cut short, ignored", 0);
        return false;
    }
    *this = read;
    return true;
}

bool cTankSystem::Read(NETWORK::cPacket* packet)
{
    cTankSystem read;
    if (!read.ReadAsSent(packet))
        return false;
    // The six values are only stored, or summed into the free space (whose
    // users cope with any value), and are kept whatever they hold.
    if (!std::isfinite(read.capacity_) || !std::isfinite(read.level_)) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Tank record with a value that is not a number, ignored", 0);
        return false;
    }
    *this = read;
    return true;
}

} // namespace OBJECTS
