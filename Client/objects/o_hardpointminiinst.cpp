/*
 * Keeps a docked ship's hard point record by value and gives it sole ownership of its mounted
 * turret record. Copies clone the turret, and moves hand the pointer over and leave the source
 * empty. SetTurret is where an assigned object's old turret gets deleted. Read refreshes only the
 * plain fields from a packet and leaves the turret alone.
 */
#include "Client/objects/o_hardpointminiinst.h"

#include <utility>
#include "Client/objects/o_turretminiinst.h"
#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

cHardPointMiniInst::cHardPointMiniInst()
    : kind_(0), id_(0), maxturretsize_(1.0f), orientation_(1.0f, 0.0f, 0.0f, 0.0f), turret_(nullptr)
{
}

cHardPointMiniInst::~cHardPointMiniInst()
{
    delete turret_;
}

cHardPointMiniInst::cHardPointMiniInst(const cHardPointMiniInst& other)
    : kind_(other.kind_), id_(other.id_), maxturretsize_(other.maxturretsize_), position_(other.position_),
      orientation_(other.orientation_),
      turret_(other.turret_ ? new cTurretMiniInst(*other.turret_) : nullptr)
{
}

cHardPointMiniInst& cHardPointMiniInst::operator=(const cHardPointMiniInst& other)
{
    if (this == &other)
        return *this;
    // The clone is made before SetTurret deletes the old turret, so a throwing new leaves this
    // object unchanged.
    SetTurret(other.turret_ ? new cTurretMiniInst(*other.turret_) : nullptr);
    kind_ = other.kind_;
    id_ = other.id_;
    maxturretsize_ = other.maxturretsize_;
    position_ = other.position_;
    orientation_ = other.orientation_;
    return *this;
}

cHardPointMiniInst::cHardPointMiniInst(cHardPointMiniInst&& other) noexcept
    : kind_(other.kind_), id_(other.id_), maxturretsize_(other.maxturretsize_), position_(other.position_),
      orientation_(other.orientation_), turret_(std::exchange(other.turret_, nullptr))
{
}

cHardPointMiniInst& cHardPointMiniInst::operator=(cHardPointMiniInst&& other) noexcept
{
    if (this == &other)
        return *this;
    // std::exchange nulls the source's pointer, so its destructor will not delete the turret this
    // object now owns.
    SetTurret(std::exchange(other.turret_, nullptr));
    kind_ = other.kind_;
    id_ = other.id_;
    maxturretsize_ = other.maxturretsize_;
    position_ = other.position_;
    orientation_ = other.orientation_;
    return *this;
}

void cHardPointMiniInst::SetTurret(cTurretMiniInst* turret)
{
    // Handing back the pointer already held must not delete it, or the member would be left
    // pointing at freed memory.
    if (turret == turret_)
        return;
    delete turret_;
    turret_ = turret;
}

bool cHardPointMiniInst::Read(NETWORK::cPacket* packet)
{
    const DWORD kind = packet->ReadInt();
    const DWORD id = packet->ReadInt();
    MATH::cQuaternion orientation;
    orientation.w = packet->ReadFloat();
    orientation.x = packet->ReadFloat();
    orientation.y = packet->ReadFloat();
    orientation.z = packet->ReadFloat();
    MATH::cVector3 position;
    position.x = packet->ReadFloat();
    position.y = packet->ReadFloat();
    position.z = packet->ReadFloat();
    const float maxturretsize = packet->ReadFloat();
    // All nine values are read before this single check, so a short packet changes no field.
    if (packet->Bad()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Docked hard point record cut short, ignored", 0);
        return false;
    }
    kind_ = kind;
    id_ = id;
    orientation_ = orientation;
    position_ = position;
    maxturretsize_ = maxturretsize;
    return true;
}

} // namespace OBJECTS
