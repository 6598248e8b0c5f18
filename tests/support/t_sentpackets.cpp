/*
 * Renders every queued packet as lowercase hex bytes, packets joined by " |", then empties the
 * queue. For example, packets 01 00 and 02 come out as "01 00 | 02".
 */
#include "support/t_sentpackets.h"

#include <cstdio>

namespace TESTSUPPORT {

std::string TakeSentHex(NETWORK::cClientConnection& connection)
{
    std::string out;
    char byte[4];
    for (const auto& packet : connection.outgoing_) {
        if (!out.empty())
            out += " |";
        for (DWORD i = 0; i < packet.length_; ++i) {
            // Only the very first byte has no leading space.
            std::snprintf(byte, sizeof byte, "%s%02x", out.empty() && i == 0 ? "" : " ", packet.data_[i]);
            out += byte;
        }
    }
    connection.outgoing_.clear();
    return out;
}

} // namespace TESTSUPPORT
