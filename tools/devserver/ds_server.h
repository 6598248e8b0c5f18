#pragma once
// The local test server: plays the game server's side of the protocol from
// the client's point of view. A test peer, not a game server: one thread,
// never waits, deterministic (challenges come from a seeded generator, the
// clock advances only by the time handed to Step), and bound to the
// loopback address unless told otherwise.
//
// What it answers:
//  - [0][0] version: [0][0][1][challenge] for client version 0.0.1.50,
//    [0][0][2][0] for any other;
//  - [0][1] login (user, md5hex(md5hex(password) + challenge in decimal)):
//    [0][2][result] with 1 logged in, 2 account in use, 3 unknown user,
//    4 wrong password; a login before an accepted version gets no answer;
//  - [0][3] account creation (user, md5hex(password), e-mail): [0][3][result]
//    with the codes of cAccounts::eCreate;
//  - after a login every other packet goes to the loading handshake
//    (ds_handshake), which is started only then and ticked only once the
//    client has sent its first loading packet: until that packet the client
//    has no processor for anything but type 0.
//  - in space, the small world of ds_world: its stations, planets and
//    ships, their movements, and the ships the client asks for again; the
//    fighting of ds_combat, whose triggers go to the other clients in space
//    and which docks a player whose ship was destroyed;
//  - console lines (ds_chat) go to every client, "#gather" back as the
//    gather command.
// Malformed packets are logged and dropped; the session stays open.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "tools/devserver/ds_accounts.h"
#include "tools/devserver/ds_session.h"

namespace DEVSERVER {

struct sConfig {
    std::string bindaddress = "127.0.0.1";
    WORD port = 8008;                            // 0: any free port (tests)
    std::string accounts = "devserver_accounts.txt";
    DWORD seed = 1;
    float keepalive = 10.0f;                     // seconds between keep-alives
    DWORD ships = 2;                             // other ships in space (load)
    DWORD planets = 2;                           // planets in the system
};

class cDevServer
{
public:
    typedef std::vector<BYTE> tBytes;

    explicit cDevServer(sConfig config);
    ~cDevServer();
    cDevServer(const cDevServer&) = delete;
    cDevServer& operator=(const cDevServer&) = delete;

    // Loads the accounts and listens. False with a reason in Error().
    bool Start();
    void Stop();
    WORD Port() const { return port_; }
    const std::string& Error() const { return error_; }

    // One round: accept, receive and answer, handshake time, send. Never
    // waits; dt is the time since the last round in seconds.
    void Step(float dt);

    size_t SessionCount() const { return sessions_.size(); }
    cSession& Session(size_t index) { return *sessions_[index]; }
    // Forgets closed sessions (the long-running program does; tests keep
    // them to read what was received).
    void PruneClosed();

    // Queues a packet for the session; it goes out in the next Step.
    void SendPacket(cSession& session, const NETWORK::cPacket& packet);
    // Writes bytes straight to the socket with no framing, for tests of
    // damaged streams. False when they could not all be written at once.
    bool SendRaw(cSession& session, const tBytes& bytes);
    void Close(cSession& session);

    cAccounts& Accounts() { return accounts_; }
    DWORD Clock() const { return clock_; }

    // Every log line, oldest first; also handed to onlog_ when set.
    const std::vector<std::string>& LogLines() const { return log_; }
    std::function<void(const std::string&)> onlog_;

private:
    void Accept();
    void Serve(cSession& session, float dt);
    void Handle(cSession& session, NETWORK::cPacket& packet);
    void HandleVersion(cSession& session, NETWORK::cPacket& packet);
    void HandleLogin(cSession& session, NETWORK::cPacket& packet);
    void HandleRegister(cSession& session, NETWORK::cPacket& packet);
    void HandleGame(cSession& session, const NETWORK::cPacket& packet);
    void HandleChat(cSession& session, const NETWORK::cPacket& packet);
    // The other clients in space see each player's ship: it arrives with
    // the player, moves with its reports, fires with its triggers and goes
    // when the player leaves space.
    void ToOthersInSpace(const cSession& from, const std::vector<NETWORK::cPacket>& packets);
    void MeetPlayers(cSession& session, std::vector<NETWORK::cPacket>& out);
    void LeaveSpace(cSession& session);
    void Relay(const cSession& from, DWORD weaponid, BYTE state);
    void Closed(cSession& session);
    void Destroyed(cSession& session, DWORD attacker);
    void SendAll(cSession& session, const std::vector<NETWORK::cPacket>& packets);
    bool InUse(const std::string& user, const cSession& except) const;
    void Log(const cSession* session, const std::string& text);

    sConfig config_;
    cAccounts accounts_;
    WINSOCK::SOCKET listen_;
    WORD port_;
    bool started_;
    DWORD nextid_;
    DWORD clock_;
    double clockfraction_;
    std::mt19937 random_;
    std::vector<std::unique_ptr<cSession>> sessions_;
    std::vector<std::string> log_;
    std::string error_;
};

} // namespace DEVSERVER
