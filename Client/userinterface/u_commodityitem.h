#pragma once
// One commodity as a star base offers it; the eight fields travel in this
// order (32 bytes) in the star base's price messages.
#include "platform/win32/w32_types.h"

namespace NETWORK { class cPacket; }

namespace USERINTERFACE {

struct sCommodityItem
{
    static constexpr DWORD kWireSize = 32;

    // The record's fields into `out`, kept as sent. A record cut short
    // leaves `out` as it was and answers false.
    static bool Read(NETWORK::cPacket* packet, sCommodityItem* out);

    DWORD id = 0;              // atomic number
    DWORD uobValue = 6332;     // shown only in column "UOB"
    DWORD baseAmount = 10000;  // amount on the star base
    float buyingPrice = 10.0f; // what the star base pays per unit
    float sellingPrice = 20.0f; // what it charges per unit
    float uapbValue = 12.0f;
    float uapsValue = 15.0f;
    float massPerUnit = 4.0f;
};

} // namespace USERINTERFACE
