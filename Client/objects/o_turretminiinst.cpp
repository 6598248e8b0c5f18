/*
 * Keeps a docked ship's turret record together with the weapon record it owns. Copying clones the
 * weapon, while moving hands the pointer over and leaves the source with none. Every assignment
 * replaces the weapon through SetWeapon, so the old one is deleted exactly once. Read changes only
 * the three numbers.
 */
#include "Client/objects/o_turretminiinst.h"

#include <utility>
#include "Client/objects/o_weaponminiinst.h"
#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace OBJECTS {

cTurretMiniInst::cTurretMiniInst() : weapon_(nullptr), type_(0), index_(0), id_(0)
{
}

cTurretMiniInst::~cTurretMiniInst()
{
    delete weapon_;
}

// A null weapon copies as null rather than being cloned.
cTurretMiniInst::cTurretMiniInst(const cTurretMiniInst& other)
    : weapon_(other.weapon_ ? new cWeaponMiniInst(*other.weapon_) : nullptr), type_(other.type_),
      index_(other.index_), id_(other.id_)
{
}

cTurretMiniInst& cTurretMiniInst::operator=(const cTurretMiniInst& other)
{
    if (this == &other)
        return *this;
    SetWeapon(other.weapon_ ? new cWeaponMiniInst(*other.weapon_) : nullptr);
    type_ = other.type_;
    index_ = other.index_;
    id_ = other.id_;
    return *this;
}

// The source keeps its numbers but loses its weapon, so its destructor deletes nothing.
cTurretMiniInst::cTurretMiniInst(cTurretMiniInst&& other) noexcept
    : weapon_(std::exchange(other.weapon_, nullptr)), type_(other.type_), index_(other.index_), id_(other.id_)
{
}

cTurretMiniInst& cTurretMiniInst::operator=(cTurretMiniInst&& other) noexcept
{
    if (this == &other)
        return *this;
    SetWeapon(std::exchange(other.weapon_, nullptr));
    type_ = other.type_;
    index_ = other.index_;
    id_ = other.id_;
    return *this;
}

void cTurretMiniInst::SetWeapon(cWeaponMiniInst* weapon)
{
    // Passing the pointer already held does nothing, so it is not deleted while still in use.
    if (weapon == weapon_)
        return;
    delete weapon_;
    weapon_ = weapon;
}

bool cTurretMiniInst::Read(NETWORK::cPacket* packet)
{
    const DWORD type = packet->ReadInt();
    const DWORD id = packet->ReadInt();
    const DWORD index = packet->ReadInt();
    if (packet->Bad()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Turret record cut short, ignored", 0);
        return false;
    }
    type_ = type;
    index_ = index;
    id_ = id;
    return true;
}

} // namespace OBJECTS
