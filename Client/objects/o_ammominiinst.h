#pragma once
// One kind of ammunition the docked ship carries, with its count.
#include "platform/win32/w32_types.h"

namespace NETWORK { class cPacket; }

namespace OBJECTS {

class cAmmoMiniInst
{
public:
    static constexpr DWORD kWireSize = 12;

    cAmmoMiniInst() : type_(0), index_(0), count_(0) {}
    cAmmoMiniInst(DWORD type, DWORD index, DWORD count) : type_(type), index_(index), count_(count) {}

    // u32 type, u32 catalogue index, u32 count. A record cut short is
    // refused: false, a log line, and nothing is changed.
    bool Read(NETWORK::cPacket* packet);

    DWORD type_;
    DWORD index_;   // catalogue index
    DWORD count_;
};

} // namespace OBJECTS
