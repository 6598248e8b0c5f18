#pragma once
// Packet type 0: the server's answers to the launcher's version check, login
// and account creation. It only stores them; the launcher's steps poll the
// fields.
#include "Client/network/n_account.h"
#include "Shared/network/n_packetparselet.h"

namespace NETWORK {

class cLoginProcessor : public cPacketParselet
{
public:
    // Sub-types of type 0, the same numbers in both directions.
    static constexpr BYTE kVersion = 0;     // C: version    S: verify result + challenge
    static constexpr BYTE kLogin = 1;       // C: user, digest
    static constexpr BYTE kLoginResult = 2; // S: login result
    static constexpr BYTE kRegister = 3;    // C: user, digest, e-mail   S: register result

    cLoginProcessor();
    ~cLoginProcessor() override;

    // Forgets every answer; the register flag stays.
    void Reset();
    void Process(BYTE type, cClientConnection* connection, cPacket* packet) override;

    // 0 no answer yet, 1 accepted, 2 version refused, others unknown. Sent as
    // a signed byte: 0xFF arrives as -1.
    INT verifyresult_;
    DWORD challenge_;
    // 0 none yet, 1 logged in, 2 account in use, 3 unknown user, 4 wrong password.
    DWORD loginresult_;
    // 0 none yet, 1 created, 2 name too short, 3 too long, 4 invalid
    // characters, 5 exists, 6 unknown error.
    DWORD registerresult_;
    sAccount account_;
};

} // namespace NETWORK
