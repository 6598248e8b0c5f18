#include "Client/objects/o_weapondescription.h"

#include <cmath>
#include <utility>
#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

cWeaponDescription::cWeaponDescription()
    : type_(0), index_(0), ammotype_(0), mass_(0.0f), size_(0.0f), length_(0.0f), cost_(0.0f),
      armor_(0.0f), extra_(0.0f), damage_(0.0f), speed_(0.0f), lifetime_(0.0f), firerate_(0.0f),
      powerpershot_(0.0f)
{
}

cWeaponDescription::cWeaponDescription(const std::string& name, DWORD type, DWORD index, DWORD ammotype,
                                       float mass, float size, float length, float cost, float armor,
                                       float extra, float damage, float speed, float lifetime,
                                       float firerate, float powerpershot)
    : name_(name), type_(type), index_(index), ammotype_(ammotype), mass_(mass), size_(size),
      length_(length), cost_(cost), armor_(armor), extra_(extra), damage_(damage), speed_(speed),
      lifetime_(lifetime), firerate_(firerate), powerpershot_(powerpershot)
{
}

bool cWeaponDescription::Read(NETWORK::cPacket* packet)
{
    cWeaponDescription read;
    read.type_ = packet->ReadInt();
    read.index_ = packet->ReadInt();
    read.ammotype_ = packet->ReadInt();
    float* const values[] = {&read.mass_, &read.size_, &read.length_, &read.cost_, &read.armor_,
                             &read.extra_, &read.damage_, &read.speed_, &read.lifetime_, &read.firerate_,
                             &read.powerpershot_};
    for (float* v : values)
        *v = packet->ReadFloat();
    if (packet->Bad()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Weapon description cut short, ignored", 0);
        return false;
    }
    // Speed, lifetime and power per shot go into every shot's flight, age
    // and energy; a fire rate that is not a number would leave the cooldown
    // one for good (an infinite rate is a zero wait). The other values are
    // only stored or shown, and are kept whatever they hold.
    if (!std::isfinite(read.speed_) || !std::isfinite(read.lifetime_) || !std::isfinite(read.powerpershot_) ||
        std::isnan(read.firerate_)) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Weapon description with a value that is not a number, ignored", 0);
        return false;
    }
    read.name_.swap(name_);
    *this = std::move(read);
    return true;
}

} // namespace OBJECTS
