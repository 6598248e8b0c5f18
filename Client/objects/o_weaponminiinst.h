#pragma once
// One weapon the docked ship owns, loose or mounted in a turret.
#include "platform/win32/w32_types.h"

namespace NETWORK { class cPacket; }

namespace OBJECTS {

class cWeaponMiniInst
{
public:
    static constexpr DWORD kWireSize = 12;

    cWeaponMiniInst() : type_(0), index_(0), id_(0), flag_(0) {}

    // u32 type, u32 catalogue index, u32 instance id. A record cut short is
    // refused: false, a log line, and nothing is changed.
    bool Read(NETWORK::cPacket* packet);

    DWORD type_;    // 0 plasma cannon, 1 missile launcher
    DWORD index_;   // catalogue index
    DWORD id_;      // instance id
    BYTE flag_;
};

} // namespace OBJECTS
