#pragma once
// The one ready-made action: it keeps a copy of a packet and queues it on
// the client connection every time it is executed (the star base's "Launch
// Ship" entry).
#include <boost/scoped_ptr.hpp>
#include "Client/userinterface/u_baseaction.h"

namespace NETWORK { class cPacket; }

namespace USERINTERFACE {

class cActionSendPacket : public cBaseAction
{
public:
    // Copies the whole packet: length, position and data.
    explicit cActionSendPacket(const NETWORK::cPacket& packet);
    ~cActionSendPacket() override;

    // The id is not used; each call queues the packet again.
    void Execute(DWORD id) override;

    const NETWORK::cPacket& Packet() const { return *packet_; }

private:
    boost::scoped_ptr<NETWORK::cPacket> packet_;
};

} // namespace USERINTERFACE
