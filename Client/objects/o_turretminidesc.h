#pragma once
// A turret a star base offers: its equipment key, filled by the star-base
// interface.
#include "platform/win32/w32_types.h"

namespace OBJECTS {

class cTurretMiniDesc
{
public:
    cTurretMiniDesc() : type_(0), index_(0) {}
    cTurretMiniDesc(DWORD type, DWORD index) : type_(type), index_(index) {}

    DWORD type_;
    DWORD index_;   // catalogue index
};

} // namespace OBJECTS
