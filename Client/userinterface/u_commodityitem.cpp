/*
 * Reads one commodity record field by field into a local and copies it out only when the packet
 * reports no error, so a short record never half-overwrites the caller's item.
 */
#include "Client/userinterface/u_commodityitem.h"

#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

bool sCommodityItem::Read(NETWORK::cPacket* packet, sCommodityItem* out)
{
    sCommodityItem item;
    item.id = packet->ReadInt();
    item.uobValue = packet->ReadInt();
    item.baseAmount = packet->ReadInt();
    item.buyingPrice = packet->ReadFloat();
    item.sellingPrice = packet->ReadFloat();
    item.uapbValue = packet->ReadFloat();
    item.uapsValue = packet->ReadFloat();
    item.massPerUnit = packet->ReadFloat();
    if (packet->Bad())
        return false;
    *out = item;
    return true;
}

} // namespace USERINTERFACE
