#include "Shared/network/n_packetparser.h"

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
    // A processor may close the connection, which empties the list; the
    // loop then simply ends.
    while (!connection->incoming_.empty()) {
        cPacket packet = connection->incoming_.front();
        connection->incoming_.pop_front();
        const BYTE type = packet.ReadByte();
        if (packet.Bad())
            continue;   // an empty packet has no type; the connection already dropped those
        cPacketParselet* parselet = slots_[type].get();
        if (!parselet) {
            Log("Invalid packet recived");
            continue;
        }
        parselet->Process(type, connection, &packet);
    }
}

} // namespace NETWORK
