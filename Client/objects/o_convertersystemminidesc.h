#pragma once
// A converter a star base offers: its equipment key.
#include "platform/win32/w32_types.h"

namespace NETWORK { class cPacket; }

namespace OBJECTS {

class cConverterSystemMiniDesc
{
public:
    static constexpr DWORD kWireSize = 8;

    cConverterSystemMiniDesc() : type_(0), index_(0) {}
    cConverterSystemMiniDesc(BYTE type, DWORD index) : type_(type), index_(index) {}

    // u32 type (only its low byte kept), u32 catalogue index. A record cut
    // short is refused: false, a log line, and nothing is changed.
    bool Read(NETWORK::cPacket* packet);

    BYTE type_;     // energy kind produced
    DWORD index_;   // catalogue index
};

} // namespace OBJECTS
