#pragma once
// One converter (or thruster) installed in a ship, as the server reports it
// or as made from a catalogue description.
#include "platform/win32/w32_types.h"

namespace NETWORK { class cPacket; }

namespace OBJECTS {

class cConverterSystemDescription;

class cConverterSystem
{
public:
    // Bytes of one record on the wire.
    static constexpr DWORD kWireSize = 48;

    cConverterSystem();

    // Type, index, input kind and the six values from input to armor; tag,
    // id and spare become 0.
    void SetFromDescription(const cConverterSystemDescription& description);

    // 48 bytes; type and input kind travel as u32 and only their low bytes
    // are kept. Every value is kept as sent; only a record cut short is
    // refused: false, a log line, and nothing is changed. For the docked
    // ship, which lists and sums its converters but runs none.
    bool ReadAsSent(NETWORK::cPacket* packet);
    // As ReadAsSent, for a ship in flight: its input and efficiency drive
    // the energy flow every frame, so a record in which either is not a
    // finite number is refused as well.
    bool Read(NETWORK::cPacket* packet);

    BYTE type_;          // energy kind produced
    DWORD index_;        // catalogue index
    DWORD tag_;          // from the server, not used
    DWORD id_;           // instance id
    BYTE inputkind_;     // energy kind consumed
    float input_;
    float efficiency_;
    float mass_;
    float size_;
    float cost_;
    float armor_;
    float spare_;        // from the server, not used
};

} // namespace OBJECTS
