#pragma once
// Hands every received packet to the processor registered for its type
// byte, strictly in arrival order. Owns the processors.
#include <memory>
#include "Shared/network/n_packetparselet.h"

namespace PROCESSING { class cLog; }

namespace NETWORK {

class cClientConnection;
class cPacket;

class cPacketParser
{
public:
    static constexpr int kSlots = 256;

    // log is not owned and may be null.
    explicit cPacketParser(PROCESSING::cLog* log);
    ~cPacketParser();
    cPacketParser(const cPacketParser&) = delete;
    cPacketParser& operator=(const cPacketParser&) = delete;

    // Takes ownership. A slot is filled once: a second processor for the
    // same type is refused (and deleted), false.
    bool AddParselet(cPacketParselet* parselet, BYTE type);
    cPacketParselet* Parselet(BYTE type) const { return slots_[type].get(); }

    // Empties the connection's incoming list; inside a poll whose time is
    // spent, it stops after the first packet it handled, leaving the rest.
    void Parse(cClientConnection* connection);

private:
    void Log(const char* text);
    // One packet to the processor of its type.
    void Dispatch(cClientConnection* connection, cPacket& packet);

    std::unique_ptr<cPacketParselet> slots_[kSlots];
    PROCESSING::cLog* log_;
};

} // namespace NETWORK
