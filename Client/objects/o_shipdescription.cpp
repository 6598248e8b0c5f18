/*
 * Describes one hull and keeps sole ownership of its hard points. Copies never take mounts, moves
 * hand them over and leave the source with an empty list, and the destructor deletes whatever list
 * is held. Read fills the name, type and floats from a packet, leaving mounts, thruster config and
 * emitters as they were.
 */
#include "Client/objects/o_shipdescription.h"

#include <utility>
#include "Client/objects/o_hardpoint.h"
#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

cShipDescription::cShipDescription() : shiptype_(0), values_(), previewdistance_(0.0f)
{
}

cShipDescription::cShipDescription(const std::string& name, DWORD shiptype, float value0, float value1,
                                   float value2, float value3, float value4, float previewdistance)
    : name_(name), shiptype_(shiptype), values_{value0, value1, value2, value3, value4},
      previewdistance_(previewdistance)
{
}

cShipDescription::~cShipDescription()
{
    // The mounts go before the emitters, the mount list and the name.
    DeleteMounts();
}

// Scalars are zeroed first so CopyAllButMounts assigns over defined values; the mount list stays
// empty.
cShipDescription::cShipDescription(const cShipDescription& other) : shiptype_(0), values_(), previewdistance_(0.0f)
{
    CopyAllButMounts(other);
}

cShipDescription& cShipDescription::operator=(const cShipDescription& other)
{
    if (this != &other)
        CopyAllButMounts(other);
    return *this;
}

cShipDescription::cShipDescription(cShipDescription&& other) noexcept
    : name_(std::move(other.name_)), hardpoints_(std::move(other.hardpoints_)), shiptype_(other.shiptype_),
      previewdistance_(other.previewdistance_), thrusterconfig_(other.thrusterconfig_),
      thrusters_(std::move(other.thrusters_))
{
    // A moved-from std::list is valid but not surely empty; clearing it stops the source's
    // destructor from deleting mounts now held here.
    other.hardpoints_.clear();
    // An array cannot be initialised from another in the member list, so the values are copied one
    // by one.
    for (unsigned i = 0; i < kValueCount; ++i)
        values_[i] = other.values_[i];
}

cShipDescription& cShipDescription::operator=(cShipDescription&& other) noexcept
{
    if (this == &other)
        return *this;
    // This side's mounts are deleted and its list emptied before the swap, so the source ends with
    // no mounts and nothing is deleted twice.
    DeleteMounts();
    hardpoints_.swap(other.hardpoints_);
    CopyAllButMounts(other);
    return *this;
}

void cShipDescription::CopyAllButMounts(const cShipDescription& other)
{
    name_ = other.name_;
    shiptype_ = other.shiptype_;
    for (unsigned i = 0; i < kValueCount; ++i)
        values_[i] = other.values_[i];
    previewdistance_ = other.previewdistance_;
    thrusterconfig_ = other.thrusterconfig_;
    thrusters_ = other.thrusters_;
}

void cShipDescription::DeleteMounts()
{
    for (cHardPoint* mount : hardpoints_)
        delete mount;
    hardpoints_.clear();
}

bool cShipDescription::Read(NETWORK::cPacket* packet)
{
    // Everything goes into locals first, so a refused record leaves this description untouched.
    const std::string name = packet->ReadString();
    const DWORD shiptype = packet->ReadInt();
    float values[kValueCount];
    for (float& v : values)
        v = packet->ReadFloat();
    const float previewdistance = packet->ReadFloat();
    if (packet->Bad()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Hull description cut short, ignored", 0);
        return false;
    }
    // Valid types run 0 to 3, so a type of 4 or more is refused.
    if (shiptype >= kShipTypeCount) {
        // The hull number also picks the preview model; there is none.
        PROCESSING::LogLine(__FILE__, __LINE__, "Hull description of unknown ship type " + std::to_string(shiptype) + ", ignored", 0);
        return false;
    }
    name_ = name;
    shiptype_ = shiptype;
    for (unsigned i = 0; i < kValueCount; ++i)
        values_[i] = values[i];
    previewdistance_ = previewdistance;
    return true;
}

} // namespace OBJECTS
