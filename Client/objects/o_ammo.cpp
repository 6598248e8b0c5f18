#include "Client/objects/o_ammo.h"

#include <cmath>
#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

cAmmo::cAmmo()
    : ammotype_(0), index_(0), count_(0), values_{0.0f, 0.0f}, damage_(0.0f), lifetime_(0.0f), speed_(0.0f)
{
}

bool cAmmo::Read(NETWORK::cPacket* packet)
{
    cAmmo r;
    r.ammotype_ = packet->ReadInt();
    r.index_ = packet->ReadInt();
    r.values_[0] = packet->ReadFloat();
    r.values_[1] = packet->ReadFloat();
    r.count_ = packet->ReadInt();
    r.damage_ = packet->ReadFloat();
    r.lifetime_ = packet->ReadFloat();
    r.speed_ = packet->ReadFloat();
    if (packet->Bad()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Ammunition record cut short, ignored", 0);
        return false;
    }
    // A missile launched with these would fly NaN through every later
    // position and hit test. Its damage is only carried, and kept whatever
    // it holds.
    if (!std::isfinite(r.lifetime_) || !std::isfinite(r.speed_)) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Ammunition record with a value that is not a number, ignored", 0);
        return false;
    }
    *this = r;
    return true;
}

} // namespace OBJECTS
