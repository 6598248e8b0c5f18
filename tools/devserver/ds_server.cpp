/*
 * Runs a single-threaded, non-blocking TCP server that plays the game server's side for local
 * clients. Start loads the accounts and opens a non-blocking listening socket. Each Step then
 * accepts new connections and serves every open session: it receives, splits the data into
 * packets, records them and dispatches them. Type 0 packets (version, login, account creation) are
 * answered here. A successful login creates the session's handshake, world, combat and star-base
 * objects, and every later packet is offered to them in turn. Packets bound for a client are
 * collected in vectors, queued through SendPacket and flushed at the end of Serve. Two things are
 * shared across sessions: the clock, which the handshake and world read through lambdas, and the
 * session list, which is walked to show each player's ship to the others in space.
 */
#include "tools/devserver/ds_server.h"

#include <cmath>
#include <cstring>
#include <utility>
#include "Shared/math/m_md5.h"
#include "tools/devserver/ds_chat.h"

namespace DEVSERVER {

namespace {

// Type 0 is the pre-login exchange. Its answers reuse the request's sub-type, except the login,
// which is answered with sub-type 2.
const BYTE kTypeLogin = 0;
const BYTE kSubVersion = 0;
const BYTE kSubLogin = 1;
const BYTE kSubLoginResult = 2;
const BYTE kSubRegister = 3;

// Compared byte for byte with the four bytes after [0][0]. Any other bytes, or any bytes past the
// fourth, get the version refused.
const BYTE kClientVersion[4] = {0, 0, 1, 50};

const BYTE kTypeConsole = 1;
const BYTE kTypeStatus = 2;
const BYTE kTypeWeapon = 3;
const BYTE kSubTrigger = 1;
const BYTE kSubMovementReport = 0;
const BYTE kSubRemoval = 255;
// A type 2, sub-type 0 packet is treated as a movement report to relay only when it is exactly
// this long.
const DWORD kMovementReportLength = 82;
// The ship id other clients know a player's ship by.
const DWORD kPlayerShipBase = 1000;

// Sent as a DWORD in the [0][2] answer. HandleLogin tests for unknown user, then wrong password,
// then in use, so the earlier reason wins.
enum eLogin : DWORD {
    LOGIN_OK = 1,
    LOGIN_INUSE = 2,
    LOGIN_UNKNOWNUSER = 3,
    LOGIN_WRONGPASSWORD = 4,
};

// Once the log is full, the oldest line is erased before each new one, so its size never goes past
// this.
const size_t kMaxLogLines = 10000;

NETWORK::cPacket Answer(BYTE sub)
{
    NETWORK::cPacket p(kTypeLogin);
    p.AppendByte(sub);
    return p;
}

// A string field; false when the packet ended before the field began (a
// string read there would be the empty one at the end).
bool ReadField(NETWORK::cPacket& packet, std::string* text)
{
    if (packet.position_ >= packet.length_)
        return false;
    *text = packet.ReadString();
    return true;
}

// ASCII-only lower-casing for case-insensitive name comparison. For example, "Pilot" and "PILOT"
// both become "pilot"; bytes outside A-Z pass through unchanged.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

// accounts_ is built from config_.accounts after config_ has been moved in, which works because
// config_ is declared first. random_ is seeded from config_.seed, so a given seed always yields
// the same sequence of challenges.
cDevServer::cDevServer(sConfig config)
    : config_(std::move(config)), accounts_(config_.accounts), listen_(WINSOCK::INVALID_SOCKET), port_(0),
      started_(false), nextid_(1), clock_(0), clockfraction_(0.0), random_(config_.seed)
{
}

cDevServer::~cDevServer()
{
    Stop();
}

bool cDevServer::Start()
{
    // Stopping first means a repeated Start closes the earlier listening socket and balances the
    // earlier WSAStartup before opening new ones.
    Stop();
    // The accounts are loaded before any socket work, so a bad account file fails with nothing
    // open.
    if (!accounts_.Load()) {
        error_ = "cannot read or create the account file " + accounts_.File();
        return false;
    }
    WINSOCK::WSADATA data;
    if (WINSOCK::WSAStartup(0x0101, &data) != 0) {
        error_ = "cannot start the socket layer";
        return false;
    }
    // Set as soon as WSAStartup succeeds, so Stop balances it with WSACleanup even when a later
    // step below fails.
    started_ = true;

    const DWORD address = WINSOCK::inet_addr(config_.bindaddress.c_str());
    if (address == 0xFFFFFFFFu) {
        error_ = "not an IPv4 address: " + config_.bindaddress;
        return false;
    }
    listen_ = WINSOCK::socket(WINSOCK::AF_INET, WINSOCK::SOCK_STREAM, WINSOCK::IPPROTO_TCP);
    if (listen_ == WINSOCK::INVALID_SOCKET) {
        error_ = "cannot create a socket";
        return false;
    }
    const int on = 1;
    // SO_REUSEADDR lets a restarted server bind the same port while earlier connections linger.
    // Its result is not checked.
    WINSOCK::setsockopt(listen_, WINSOCK::SOL_SOCKET, WINSOCK::SO_REUSEADDR, reinterpret_cast<const char*>(&on),
                        sizeof on);
    WINSOCK::sockaddr_in at;
    std::memset(&at, 0, sizeof at);
    at.sin_family = WINSOCK::AF_INET;
    at.sin_port = WINSOCK::htons(config_.port);
    at.sin_addr.s_addr = address;
    int len = sizeof at;
    WINSOCK::u_long nonblocking = 1;
    // The calls short-circuit in order, so WSAGetLastError reports the call that failed. The
    // non-blocking listener is what lets Accept return when nobody is waiting.
    if (WINSOCK::bind(listen_, reinterpret_cast<const WINSOCK::sockaddr*>(&at), sizeof at) != 0 ||
        WINSOCK::listen(listen_, 16) != 0 ||
        WINSOCK::ioctlsocket(listen_, WINSOCK::FIONBIO, &nonblocking) != 0 ||
        WINSOCK::getsockname(listen_, reinterpret_cast<WINSOCK::sockaddr*>(&at), &len) != 0) {
        error_ = "cannot listen on " + config_.bindaddress + ":" + std::to_string(config_.port) +
                 " (error " + std::to_string(WINSOCK::WSAGetLastError()) + ")";
        Stop();
        return false;
    }
    // getsockname has overwritten at with the bound address. With port 0 in the configuration,
    // this picks up the free port the system chose, which Port() then reports.
    port_ = WINSOCK::ntohs(at.sin_port);
    Log(nullptr, "listening on " + config_.bindaddress + ":" + std::to_string(port_) + ", " +
                     std::to_string(accounts_.Count()) + " accounts in " + accounts_.File());
    return true;
}

void cDevServer::Stop()
{
    // Sockets are closed, but the sessions stay in sessions_, so tests can still read their
    // received_ and sent_ records.
    for (auto& s : sessions_)
        s->connection_.Close();
    if (listen_ != WINSOCK::INVALID_SOCKET)
        WINSOCK::closesocket(listen_);
    listen_ = WINSOCK::INVALID_SOCKET;
    if (started_)
        WINSOCK::WSACleanup();
    started_ = false;
}

void cDevServer::Log(const cSession* session, const std::string& text)
{
    // Session 3 logging "connected" gives "session 3: connected"; a null session logs the text
    // unchanged.
    const std::string line = session ? "session " + std::to_string(session->id_) + ": " + text : text;
    if (log_.size() >= kMaxLogLines)
        log_.erase(log_.begin());
    log_.push_back(line);
    if (onlog_)
        onlog_(line);
}

void cDevServer::Step(float dt)
{
    // Accepting first lets a client that connected this round be read in the same round.
    Accept();
    // Closed sessions are skipped but stay in the list until PruneClosed.
    for (auto& s : sessions_)
        if (s->Open())
            Serve(*s, dt);

    // The server's game clock, in 1/10000 s, handed out during loading.
    const double ticks = clockfraction_ + static_cast<double>(dt) * 10000.0;
    // A round whose tick total is zero or negative changes neither the clock nor the fraction.
    if (ticks > 0.0) {
        const double whole = std::floor(ticks);
        clockfraction_ = ticks - whole;
        // Masking to 32 bits makes the DWORD clock wrap modulo 2^32.
        clock_ += static_cast<DWORD>(static_cast<UINT64>(whole) & 0xFFFFFFFFu);
    }
}

void cDevServer::Accept()
{
    if (listen_ == WINSOCK::INVALID_SOCKET)
        return;
    // Takes every waiting connection in one round. accept on the non-blocking listener returns
    // INVALID_SOCKET when none is left, which ends the loop.
    for (;;) {
        const WINSOCK::SOCKET s = WINSOCK::accept(listen_, nullptr, nullptr);
        if (s == WINSOCK::INVALID_SOCKET)
            return;
        WINSOCK::u_long nonblocking = 1;
        // Client sockets are made non-blocking too, so receiving and flushing in Serve never wait.
        WINSOCK::ioctlsocket(s, WINSOCK::FIONBIO, &nonblocking);
        // Ids count up from nextid_, starting at 1. Other clients see the player's ship as
        // kPlayerShipBase plus this id.
        sessions_.push_back(std::make_unique<cSession>(nextid_++));
        sessions_.back()->connection_.Attach(s);
        Log(sessions_.back().get(), "connected");
    }
}

void cDevServer::Serve(cSession& session, float dt)
{
    NETWORK::cTcpioConnection& c = session.connection_;
    c.Receive();
    c.Split();
    // Handling stops at the first packet after which the session is closed; any packets after it
    // are left unhandled.
    while (!c.incoming_.empty() && session.Open()) {
        NETWORK::cPacket packet = c.incoming_.front();
        c.incoming_.pop_front();
        // Recorded before Handle, so received_ also holds packets the handlers drop.
        session.received_.emplace_back(packet.data_, packet.data_ + packet.length_);
        Handle(session, packet);
    }
    if (!session.Open()) {
        Closed(session);
        return;
    }
    // Until the client's first loading packet it can only take type 0.
    if (session.handshake_ && session.handshake_->Step() != cHandshake::STEP_WAITFIRST) {
        std::vector<NETWORK::cPacket> out;
        // The handshake's ticks come first, then the world's, then combat's, all gathered into one
        // vector and queued in that order.
        session.handshake_->Tick(dt, out);
        if (session.world_)
            session.world_->Tick(dt, out);
        if (session.combat_)
            session.combat_->Tick(dt, out);
        SendAll(session, out);
    }
    // Pieces go out until everything is sent or the socket takes no more: a
    // busy world sends more than a ring in one round. A flush that only
    // moved back over the ring's wrap sends nothing, so one such is allowed.
    int stuck = 0;
    // At most 256 pieces per round. stuck counts flushes in a row that freed no ring space, and a
    // second such flush ends the loop. Queue refills the ring from pending packets, and a ring
    // entirely free means nothing is left to send.
    for (int piece = 0; piece < 256 && session.Open() && stuck < 2; ++piece) {
        c.Queue();
        if (c.RingFree() == NETWORK::cTcpioConnection::kRingCapacity)
            break;
        const DWORD before = c.RingFree();
        c.Flush();
        stuck = c.RingFree() == before ? stuck + 1 : 0;
    }
    // A flush can find the peer gone, so Closed is also reached after sending, not only after
    // receiving.
    if (!session.Open())
        Closed(session);
}

void cDevServer::Closed(cSession& session)
{
    // The session object stays in the list; only the player's ship is withdrawn from the other
    // clients.
    Log(&session, "closed");
    LeaveSpace(session);
}

void cDevServer::Handle(cSession& session, NETWORK::cPacket& packet)
{
    // A non-zero first byte routes the packet to the game handlers. HandleGame looks at data_[0]
    // directly rather than at the read position.
    const BYTE type = packet.ReadByte();
    if (type != kTypeLogin) {
        HandleGame(session, packet);
        return;
    }
    const BYTE sub = packet.ReadByte();
    // Bad here means the packet held only its type byte.
    if (packet.Bad()) {
        Log(&session, "login packet without sub-type dropped");
        return;
    }
    switch (sub) {
    case kSubVersion: HandleVersion(session, packet); break;
    case kSubLogin: HandleLogin(session, packet); break;
    case kSubRegister: HandleRegister(session, packet); break;
    default: Log(&session, "unknown login sub-type " + std::to_string(sub) + " dropped"); break;
    }
}

void cDevServer::HandleVersion(cSession& session, NETWORK::cPacket& packet)
{
    // Accepted only when exactly four bytes follow the sub-type and they match. Any refusal sets
    // verify_ to refused, so a previously accepted version is lost.
    const BYTE* version = packet.ReadBytes(4);
    const bool ours = !packet.Bad() && packet.position_ == packet.length_ &&
                      std::memcmp(version, kClientVersion, 4) == 0;
    NETWORK::cPacket answer = Answer(kSubVersion);
    if (ours) {
        session.verify_ = cSession::VERIFY_OK;
        // Every accepted version packet draws a fresh challenge from the seeded generator and
        // replaces the old one.
        session.challenge_ = static_cast<DWORD>(random_());
        answer.AppendByte(cSession::VERIFY_OK);
        answer.AppendInt(session.challenge_);
        Log(&session, "version accepted, challenge " + std::to_string(session.challenge_));
    } else {
        session.verify_ = cSession::VERIFY_REFUSED;
        answer.AppendByte(cSession::VERIFY_REFUSED);
        // A zero stands in the challenge's place, so accepted and refused answers have the same
        // layout.
        answer.AppendInt(0);
        Log(&session, "version refused");
    }
    SendPacket(session, answer);
}

bool cDevServer::InUse(const std::string& user, const cSession& except) const
{
    // The comparison ignores case and skips the asking session, closed sessions and sessions not
    // logged in, so a closed session's name is free again.
    for (const auto& s : sessions_)
        if (s.get() != &except && s->Open() && s->loggedin_ && Lower(s->user_) == Lower(user))
            return true;
    return false;
}

void cDevServer::HandleLogin(cSession& session, NETWORK::cPacket& packet)
{
    std::string user, digest;
    // Fields are read before the state check, so a malformed packet is logged as malformed even
    // when it is also out of turn.
    if (!ReadField(packet, &user) || !ReadField(packet, &digest)) {
        Log(&session, "malformed login dropped");
        return;
    }
    // The client gets no answer to a login before an accepted version, nor to a second login.
    if (session.verify_ != cSession::VERIFY_OK || session.loggedin_) {
        Log(&session, "login out of turn dropped");
        return;
    }
    DWORD result;
    const std::string stored = accounts_.PasswordDigest(user);
    if (stored.empty())
        result = LOGIN_UNKNOWNUSER;
    else if (digest != MATH::Md5Hex(stored + std::to_string(session.challenge_)))
        result = LOGIN_WRONGPASSWORD;
    else if (InUse(user, session))
        result = LOGIN_INUSE;
    else
        result = LOGIN_OK;

    NETWORK::cPacket answer = Answer(kSubLoginResult);
    answer.AppendInt(result);
    SendPacket(session, answer);
    Log(&session, "login \"" + user + "\": " + std::to_string(result));
    // After a failure the session stays verified with the same challenge, so the client can try
    // again.
    if (result != LOGIN_OK)
        return;

    session.loggedin_ = true;
    session.user_ = user;
    // The hook for everything after the login: the loading handshake, the
    // keep-alives and the state changes.
    session.handshake_ = std::make_unique<cHandshake>(config_.keepalive, [this] { return clock_; });
    // The player ship is made first because the world, star base and combat keep pointers or
    // references to it, and combat also refers to the world.
    session.playership_ = std::make_unique<cPlayerShip>();
    session.world_ = std::make_unique<cWorld>([this] { return clock_; });
    session.world_->SetCounts(config_.ships, config_.planets);
    session.world_->playership_ = session.playership_.get();
    session.starbase_ = std::make_unique<cStarBase>(*session.playership_);
    session.combat_ = std::make_unique<cCombat>(*session.world_, *session.playership_);
    // Sessions are held by unique_ptr, so the address captured here does not move when sessions_
    // grows.
    cSession* owner = &session;
    session.starbase_->log_ = [this, owner](const std::string& text) { Log(owner, text); };
    session.combat_->log_ = [this, owner](const std::string& text) { Log(owner, text); };
    session.combat_->ontrigger_ = [this, owner](DWORD weaponid, BYTE state) { Relay(*owner, weaponid, state); };
    session.combat_->ondestroyed_ = [this, owner](DWORD attacker) { Destroyed(*owner, attacker); };
    cWorld* world = session.world_.get();
    cCombat* combat = session.combat_.get();
    cStarBase* starbase = session.starbase_.get();
    // Called by the handshake whenever it switches the client between space and docked. Space gets
    // the world download, combat entry and the ships of players already there; docked takes the
    // ship away from the others and sends the star-base download.
    session.handshake_->worldpackets_ = [this, owner, world, combat, starbase](DWORD kind,
                                                                                cHandshake::tPackets& out) {
        if (kind == cHandshake::KIND_SPACE) {
            Log(owner, "in space");
            world->Enter(out);
            combat->Enter();
            MeetPlayers(*owner, out);
        } else {
            Log(owner, "docked");
            // LeaveSpace acts only while combat still reports the ship in space, and it performs
            // combat's Leave itself. It therefore runs before the world is left.
            LeaveSpace(*owner);
            world->Leave();
            starbase->Enter(out);
        }
    };
}

void cDevServer::HandleRegister(cSession& session, NETWORK::cPacket& packet)
{
    std::string user, digest, email;
    // All three fields are required, and no accepted version is needed. The cAccounts::eCreate
    // code is sent back unchanged.
    if (!ReadField(packet, &user) || !ReadField(packet, &digest) || !ReadField(packet, &email)) {
        Log(&session, "malformed account creation dropped");
        return;
    }
    const cAccounts::eCreate result = accounts_.Create(user, digest, email);
    NETWORK::cPacket answer = Answer(kSubRegister);
    answer.AppendInt(result);
    SendPacket(session, answer);
    Log(&session, "account creation \"" + user + "\": " + std::to_string(result));
}

void cDevServer::HandleGame(cSession& session, const NETWORK::cPacket& packet)
{
    // handshake_ exists only after a successful login, so it serves as the logged-in test.
    if (!session.handshake_) {
        Log(&session, "packet of type " + std::to_string(packet.data_[0]) + " before login dropped");
        return;
    }
    // Console lines bypass the handshake, world and combat.
    if (packet.data_[0] == kTypeConsole) {
        HandleChat(session, packet);
        return;
    }
    std::vector<NETWORK::cPacket> out;
    // The count is taken before handling, so the first movement report can be detected below.
    const unsigned reports = session.world_ ? session.world_->MovementReports() : 0;
    // Each handler is offered the packet in turn: handshake, combat, world, star base. The first
    // one that claims it stops the chain.
    if (!session.handshake_->Receive(packet, out) && !(session.combat_ && session.combat_->Receive(packet, out)) &&
        !(session.world_ && session.world_->Receive(packet, out)) &&
        !(session.starbase_ && session.starbase_->Receive(packet, out)))
        Log(&session, "packet " + std::to_string(packet.data_[0]) + "/" +
                          std::to_string(packet.length_ > 1 ? packet.data_[1] : 0) + " not handled");
    // combat_ is created together with handshake_, so it exists here. The report is relayed only
    // with the exact length while the player is in space, using combat's view of the player.
    if (packet.length_ == kMovementReportLength && packet.data_[0] == kTypeStatus &&
        packet.data_[1] == kSubMovementReport && session.combat_->InSpace()) {
        std::vector<NETWORK::cPacket> movement;
        // Session 3's ship, for example, is known to the others as ship 1003.
        session.world_->SendShipMovement(kPlayerShipBase + session.id_, session.combat_->Player(), movement);
        ToOthersInSpace(session, movement);
    }
    // The first report is enough to show that the client flies in space.
    if (session.world_ && reports == 0 && session.world_->MovementReports() == 1)
        Log(&session, "first movement report");
    // Only a change in the handshake error is logged, so a repeated error appears once.
    if (session.handshake_->Error() != session.lasthandshakeerror_) {
        session.lasthandshakeerror_ = session.handshake_->Error();
        Log(&session, "handshake: " + session.lasthandshakeerror_);
    }
    SendAll(session, out);
}

void cDevServer::HandleChat(cSession& session, const NETWORK::cPacket& packet)
{
    std::vector<NETWORK::cPacket> everyone, sender;
    if (!cChat::Receive(session.user_, packet, everyone, sender)) {
        Log(&session, "console packet without a line dropped");
        return;
    }
    NETWORK::cPacket line = everyone.front();
    // The text is read from the broadcast copy starting at offset 2, after its type and sub-type
    // bytes.
    line.position_ = 2;
    Log(&session, std::string("chat: ") + line.ReadString());
    // Only clients past their second start-up stage have a console.
    for (auto& s : sessions_)
        if (s->Open() && s->handshake_ && s->handshake_->Step() != cHandshake::STEP_WAITFIRST)
            SendAll(*s, everyone);
    SendAll(session, sender);
}

void cDevServer::ToOthersInSpace(const cSession& from, const std::vector<NETWORK::cPacket>& packets)
{
    // Recipients are every other open session whose combat reports the ship in space.
    for (auto& s : sessions_)
        if (s.get() != &from && s->Open() && s->combat_ && s->combat_->InSpace())
            SendAll(*s, packets);
}

void cDevServer::MeetPlayers(cSession& session, std::vector<NETWORK::cPacket>& out)
{
    // The newcomer gets each ship already in space, together with its current movement; below,
    // those clients get the newcomer's ship.
    for (auto& s : sessions_)
        if (s.get() != &session && s->Open() && s->combat_ && s->combat_->InSpace()) {
            cWorld::SendPlayerShip(kPlayerShipBase + s->id_, s->user_, *s->playership_, out);
            session.world_->SendShipMovement(kPlayerShipBase + s->id_, s->combat_->Player(), out);
        }
    std::vector<NETWORK::cPacket> arrival;
    cWorld::SendPlayerShip(kPlayerShipBase + session.id_, session.user_, *session.playership_, arrival);
    ToOthersInSpace(session, arrival);
}

void cDevServer::LeaveSpace(cSession& session)
{
    if (!session.combat_ || !session.combat_->InSpace())
        return;
    session.combat_->Leave();
    // The layout is status type, sub-type 255, the player's ship id, then a zero int.
    NETWORK::cPacket removal(kTypeStatus);
    removal.AppendByte(kSubRemoval);
    removal.AppendInt(kPlayerShipBase + session.id_);
    removal.AppendInt(0);
    ToOthersInSpace(session, {removal});
}

void cDevServer::Relay(const cSession& from, DWORD weaponid, BYTE state)
{
    // The layout is weapon type, sub-type 1, the firing player's ship id, the weapon id, then the
    // state byte.
    NETWORK::cPacket trigger(kTypeWeapon);
    trigger.AppendByte(kSubTrigger);
    trigger.AppendInt(kPlayerShipBase + from.id_);
    trigger.AppendInt(weaponid);
    trigger.AppendByte(state);
    ToOthersInSpace(from, {trigger});
}

void cDevServer::Destroyed(cSession& session, DWORD attacker)
{
    // When the attacker matches none of this world's ships, the name falls back to its id. A
    // player's ship, for example, gives "ship 1003".
    std::string by = "ship " + std::to_string(attacker);
    for (DWORD i = 0; i < session.world_->ShipCount(); ++i)
        if (cWorld::ShipId(i) == attacker)
            by = cWorld::ShipName(i);
    // The line is queued before the switch, so it arrives ahead of the docked download.
    SendPacket(session, cChat::Line("Your ship was destroyed by " + by + ". You are back at the station."));
    std::vector<NETWORK::cPacket> out;
    session.handshake_->Switch(cHandshake::KIND_DOCKED, out);
    SendAll(session, out);
}

void cDevServer::SendAll(cSession& session, const std::vector<NETWORK::cPacket>& packets)
{
    for (const NETWORK::cPacket& p : packets)
        SendPacket(session, p);
}

void cDevServer::SendPacket(cSession& session, const NETWORK::cPacket& packet)
{
    // Recorded when queued; the socket write happens later in Serve.
    session.sent_.emplace_back(packet.data_, packet.data_ + packet.length_);
    session.connection_.Send(packet);
}

bool cDevServer::SendRaw(cSession& session, const tBytes& bytes)
{
    if (!session.Open() || bytes.empty())
        return false;
    // Bypasses the connection's framing and ring and writes at once. A partial write returns
    // false.
    const int n = WINSOCK::send(session.connection_.socket_, reinterpret_cast<const char*>(bytes.data()),
                                static_cast<int>(bytes.size()), 0);
    return n == static_cast<int>(bytes.size());
}

void cDevServer::Close(cSession& session)
{
    // Logged only when the session was still open, but the ship is withdrawn from space either
    // way.
    if (session.Open())
        Log(&session, "closed by the server");
    session.connection_.Close();
    LeaveSpace(session);
}

void cDevServer::PruneClosed()
{
    // Destroys closed sessions together with their world, combat and star-base objects. References
    // obtained earlier through Session() to those sessions no longer refer to live objects.
    std::erase_if(sessions_, [](const std::unique_ptr<cSession>& s) { return !s->Open(); });
}

} // namespace DEVSERVER
