#pragma once
// The console's lines through the test server, as plain functions: a
// client's chat line ([1][0][text]) and its "#" line ([1][1][#text]) go to
// every client as the chat line "user: text" ([1][0]); the line "#gather"
// (exactly so) also sends the gather command ([1][1]["#gather"]) back to the
// client that typed it, which moves its ship near the middle of the system.
#include <string>
#include <vector>
#include "Shared/network/n_packet.h"

namespace DEVSERVER {

class cChat
{
public:
    typedef std::vector<NETWORK::cPacket> tPackets;

    static constexpr const char* kGather = "#gather";

    // A packet from the client. False when it is not a console line (other
    // types or sub-types, no text at all); then nothing is added.
    static bool Receive(const std::string& user, NETWORK::cPacket packet, tPackets& everyone, tPackets& sender);
    // A line for the client's console.
    static NETWORK::cPacket Line(const std::string& text);
    static NETWORK::cPacket Command(const std::string& command);
};

} // namespace DEVSERVER
