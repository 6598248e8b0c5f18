#pragma once
// One of the player's ships kept at this star base. The docked-ships
// screens use the ship type (preview model), the ship id (sent back to
// transfer to it) and the preview distance; the rest is kept as sent.
#include <string>
#include "platform/win32/w32_types.h"

namespace NETWORK { class cPacket; }

namespace USERINTERFACE {

class cUserShipDiscription
{
public:
    static constexpr unsigned kValueCount = 4;

    // u8 flag, name, u32 ship type, u32 ship id, 5 f32, into `out`, the
    // floats kept as sent (the preview draws nothing at a distance that is
    // not a positive number). A record cut short, or with a ship type past
    // the model table (the preview's model is looked up by it), leaves
    // `out` as it was and answers false.
    static bool Read(NETWORK::cPacket* packet, cUserShipDiscription* out);

    BYTE flag = 0;
    std::string name;
    DWORD shipType = 0;
    DWORD shipId = 0;
    float values[kValueCount] = {0, 0, 0, 0};
    float previewDistance = 0.0f;
};

} // namespace USERINTERFACE
