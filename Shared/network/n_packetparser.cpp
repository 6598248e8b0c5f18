#include "Shared/network/n_packetparser.h"

#include <list>

#include "Client/network/n_clientconnection.h"
#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace NETWORK {

cPacketParser::cPacketParser(PROCESSING::cLog* log)
    : log_(log)
{
}

cPacketParser::~cPacketParser() = default;

void cPacketParser::Log(const char* text)
{
    if (log_)
        log_->Log(__FILE__, __LINE__, text, 0);
}

bool cPacketParser::AddParselet(cPacketParselet* parselet, BYTE type)
{
    std::unique_ptr<cPacketParselet> owned(parselet);
    if (!owned)
        return false;
    if (slots_[type]) {
        Log("Packet processor registered twice for one type; the second is ignored");
        return false;
    }
    slots_[type] = std::move(owned);
    return true;
}

void cPacketParser::Parse(cClientConnection* connection)
{
    // Each packet leaves the list before it is handled; its list node goes
    // back to the connection for the next cut. A processor may close the
    // connection: what is still listed was received before and is handled
    // all the same.
    // Once the connection's poll has used its time, the rest stays listed,
    // in order, for the next one.
    std::list<cPacket> current;
    while (!connection->incoming_.empty()) {
        current.splice(current.end(), connection->incoming_, connection->incoming_.begin());
        Dispatch(connection, current.front());
        connection->Recycle(current);
        if (connection->PollTimeSpent())
            break;
    }
}

void cPacketParser::Dispatch(cClientConnection* connection, cPacket& packet)
{
    const BYTE type = packet.ReadByte();
    if (packet.Bad())
        return;   // an empty packet has no type; the connection already dropped those
    cPacketParselet* parselet = slots_[type].get();
    if (!parselet) {
        Log("Invalid packet recived");
        return;
    }
    parselet->Process(type, connection, &packet);
}

} // namespace NETWORK
