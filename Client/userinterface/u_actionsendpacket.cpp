/*
 * Holds its own copy of a packet and hands it to the shared resource's connection on every
 * Execute; without a resource or a connection nothing is sent.
 */
#include "Client/userinterface/u_actionsendpacket.h"

#include "Client/network/n_clientconnection.h"
#include "Client/processing/p_resource.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

cActionSendPacket::cActionSendPacket(const NETWORK::cPacket& packet) : packet_(new NETWORK::cPacket(packet))
{
}

cActionSendPacket::~cActionSendPacket()
{
}

void cActionSendPacket::Execute(DWORD /*id*/)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->connection_)
        return;
    res->connection_->Send(*packet_);
}

} // namespace USERINTERFACE
