#pragma once
// A packet processor: handles every received packet of the type it is
// registered for with the packet parser, which owns it.
#include "platform/win32/w32_types.h"

namespace NETWORK {

class cClientConnection;
class cPacket;

class cPacketParselet
{
public:
    virtual ~cPacketParselet();
    // packet is positioned just after the type byte. Its contents come from
    // outside: read into temporaries, test Bad() and apply nothing from a
    // bad packet.
    virtual void Process(BYTE type, cClientConnection* connection, cPacket* packet) = 0;
};

} // namespace NETWORK
