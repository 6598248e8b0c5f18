#pragma once
// A tank a star base offers: its equipment key. The type travels first on
// the wire although the index comes first here.
#include "platform/win32/w32_types.h"

namespace NETWORK { class cPacket; }

namespace OBJECTS {

class cTankSystemMiniDesc
{
public:
    static constexpr DWORD kWireSize = 8;

    cTankSystemMiniDesc() : index_(0), type_(0) {}
    cTankSystemMiniDesc(DWORD index, BYTE type) : index_(index), type_(type) {}

    // u32 type (only its low byte kept), u32 catalogue index. A record cut
    // short is refused: false, a log line, and nothing is changed.
    bool Read(NETWORK::cPacket* packet);

    DWORD index_;   // catalogue index
    BYTE type_;     // energy kind stored
};

} // namespace OBJECTS
