/*
 * Stores the server's login-stage answers. Process reads a sub-type byte, then the answer's
 * fields, and writes the members only once the packet has read cleanly, so a short packet is
 * logged and leaves every earlier answer in place.
 */
#include "Client/network/n_loginprocessor.h"

#include <string>
#include "Client/processing/p_log.h"
#include "Shared/network/n_packet.h"

namespace NETWORK {

namespace {
void Drop(BYTE subtype)
{
    PROCESSING::LogLine(__FILE__, __LINE__,
                        "Malformed login packet dropped (sub-type " + std::to_string(subtype) + ")", 0);
}
}

cLoginProcessor::cLoginProcessor()
{
    // Reset keeps the register flag, so the constructor sets it itself.
    Reset();
    account_.registerflag = 0;
}

cLoginProcessor::~cLoginProcessor() = default;

void cLoginProcessor::Reset()
{
    verifyresult_ = 0;
    challenge_ = 0;
    loginresult_ = 0;
    registerresult_ = 0;
}

void cLoginProcessor::Process(BYTE /*type*/, cClientConnection* /*connection*/, cPacket* packet)
{
    const BYTE subtype = packet->ReadByte();
    if (packet->Bad()) {
        Drop(subtype);
        return;
    }
    switch (subtype) {
    case kVersion: {
        // Read through signed char: byte 0xFF becomes -1, byte 1 stays 1.
        const INT verify = static_cast<signed char>(packet->ReadByte());
        const DWORD challenge = packet->ReadInt();
        // Both values are stored only after both read, so a cut packet changes neither.
        if (packet->Bad())
            return Drop(subtype);
        verifyresult_ = verify;
        challenge_ = challenge;
        break;
    }
    case kLoginResult: {
        const DWORD result = packet->ReadInt();
        if (packet->Bad())
            return Drop(subtype);
        loginresult_ = result;
        break;
    }
    case kRegister: {
        const DWORD result = packet->ReadInt();
        if (packet->Bad())
            return Drop(subtype);
        registerresult_ = result;
        break;
    }
    default:
        // Includes kLogin, which only the client sends.
        break;   // other sub-types carry nothing for the launcher
    }
}

} // namespace NETWORK
