#pragma once
// One kind of ammunition a ship carries, held by value in the ship's
// ammunition list and keyed by (ammo type, catalogue index). Missile
// launchers point at the record they fire from.
#include "platform/win32/w32_types.h"

namespace NETWORK { class cPacket; }

namespace OBJECTS {

class cAmmo
{
public:
    cAmmo();

    // 32 bytes: type, index, the two stored values, count, damage, lifetime,
    // speed. A record cut short, or with a lifetime or speed that is not a
    // finite number, is refused: false, and nothing is changed.
    bool Read(NETWORK::cPacket* packet);

    DWORD ammotype_;
    DWORD index_;
    DWORD count_;
    float values_[2];   // stored only
    float damage_;
    float lifetime_;
    float speed_;
};

} // namespace OBJECTS
