#pragma once
// One energy tank installed in a ship, as the server reports it.
#include "platform/win32/w32_types.h"

namespace NETWORK { class cPacket; }

namespace OBJECTS {

class cTankSystem
{
public:
    // Bytes of one record on the wire.
    static constexpr DWORD kWireSize = 48;
    // Values the server sends after level and capacity; the third is the
    // tank's size, the client uses none of the others.
    static constexpr unsigned kValueCount = 6;
    static constexpr unsigned kSizeValue = 2;

    cTankSystem();

    // Ship space the tank takes.
    float Size() const { return values_[kSizeValue]; }

    // 48 bytes: kind first (u32, only its low byte kept), then index, tag,
    // id, capacity before level, and the six values. Every value is kept as
    // sent; only a record cut short is refused: false, a log line, and
    // nothing is changed. For the docked ship, whose tank totals are only
    // shown and checked where they are used.
    bool ReadAsSent(NETWORK::cPacket* packet);
    // As ReadAsSent, for a ship in flight: its levels and capacities are
    // summed into the ship's energy every frame, so a record in which
    // either is not a finite number is refused as well.
    bool Read(NETWORK::cPacket* packet);

    DWORD index_;                 // catalogue index
    DWORD tag_;                   // from the server, not used
    DWORD id_;                    // instance id
    BYTE kind_;                   // energy kind stored
    float level_;                 // current content
    float capacity_;              // most content
    float values_[kValueCount];
};

} // namespace OBJECTS
