#pragma once
// One turret the docked ship owns, loose or on a hard point, with the
// weapon mounted in it, which it owns. Copies are deep: each copy has its
// own weapon record.
#include "platform/win32/w32_types.h"

namespace NETWORK { class cPacket; }

namespace OBJECTS {

class cWeaponMiniInst;

class cTurretMiniInst
{
public:
    static constexpr DWORD kWireSize = 12;

    cTurretMiniInst();
    ~cTurretMiniInst();
    cTurretMiniInst(const cTurretMiniInst& other);
    cTurretMiniInst& operator=(const cTurretMiniInst& other);
    cTurretMiniInst(cTurretMiniInst&& other) noexcept;
    cTurretMiniInst& operator=(cTurretMiniInst&& other) noexcept;

    // Takes ownership of weapon (may be null); the weapon held before is
    // deleted.
    void SetWeapon(cWeaponMiniInst* weapon);

    // u32 type, u32 instance id, u32 catalogue index (the id travels before
    // the index). A record cut short is refused: false, a log line, and
    // nothing is changed. The mounted weapon is kept.
    bool Read(NETWORK::cPacket* packet);

    cWeaponMiniInst* weapon_;   // owned, may be null
    DWORD type_;
    DWORD index_;               // catalogue index
    DWORD id_;                  // instance id
};

} // namespace OBJECTS
