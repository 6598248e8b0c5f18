// The client's connection, parser and login processor against the local
// test server, both in this thread on 127.0.0.1: every outcome of the
// version check, the login and the account creation, with the exact bytes
// the client sent.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_loginprocessor.h"
#include "Shared/math/m_md5.h"
#include "Shared/math/m_movementstate.h"
#include "Shared/network/n_packetparser.h"
#include "t_netutil.h"
#include "tools/devserver/ds_chat.h"
#include "tools/devserver/ds_server.h"

using NETTEST::Bytes;
using NETWORK::cPacket;

namespace {

// Parselet that stores each packet handed to it as its bytes from data_[0] up to length_, type
// byte included. The sub-type argument and the connection are ignored, so tests can compare whole
// packets byte for byte.
class cRecorder : public NETWORK::cPacketParselet
{
public:
    // Only the pointer is kept; the vector must outlive the recorder.
    explicit cRecorder(std::vector<Bytes>* seen) : seen_(seen) {}
    void Process(BYTE, NETWORK::cClientConnection*, cPacket* p) override
    {
        seen_->emplace_back(p->data_, p->data_ + p->length_);
    }
    std::vector<Bytes>* seen_;
};

// What the launcher and the game hold: parser, login processor, connection,
// plus recorders for the console, weapon and state-change packets.
struct sClient {
    // Packets are routed by type: 0 to the login processor, and 1 through 5 each to their own
    // recorder vector.
    sClient() : login(new NETWORK::cLoginProcessor())
    {
        parser.AddParselet(login, 0);
        parser.AddParselet(new cRecorder(&console), 1);
        parser.AddParselet(new cRecorder(&status), 2);
        parser.AddParselet(new cRecorder(&weapons), 3);
        parser.AddParselet(new cRecorder(&statechanges), 4);
        parser.AddParselet(new cRecorder(&starbase), 5);
    }
    NETWORK::cPacketParser parser{nullptr};
    NETWORK::cLoginProcessor* login;
    std::vector<Bytes> console;
    std::vector<Bytes> status;
    std::vector<Bytes> weapons;
    std::vector<Bytes> statechanges;
    std::vector<Bytes> starbase;
    // Declared after parser: members are built in declaration order, so the parser exists when the
    // connection receives its address.
    NETWORK::cClientConnection conn{&parser};
};

// Gives each test its own accounts file in the working directory, e.g. "login" becomes
// "t_devserver_login.txt", and deletes any copy left by an earlier run. remove's result is
// ignored, so a file that does not exist is fine.
std::string TempAccounts(const char* name)
{
    const std::string file = std::string("t_devserver_") + name + ".txt";
    std::remove(file.c_str());
    return file;
}

// Port 0 leaves the choice of port to the server, and the tests read it back through Port(). The
// fixed seed makes the challenges repeat from run to run, as ChallengesFollowTheSeed checks.
DEVSERVER::sConfig Config(const std::string& accounts)
{
    DEVSERVER::sConfig c;
    c.port = 0;
    c.accounts = accounts;
    c.seed = 7;
    return c;
}

// Runs server rounds and client polls until done() or a bounded time.
bool Pump(DEVSERVER::cDevServer& server, std::vector<sClient*> clients, const std::function<bool()>& done,
          float dt = 0.01f)
{
    // Runs at most 3000 rounds, each advancing the server by dt (30 s of server time at the
    // default) with at least 200 µs of real sleep. Gives false when done never held, and callers
    // assert on that.
    for (int i = 0; i < 3000; ++i) {
        server.Step(dt);
        for (sClient* c : clients)
            c->conn.Poll();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// Builds type 0, sub-type 0, then the version bytes as given; the default gives the six bytes {0,
// 0, 0, 0, 1, 50}.
cPacket Version(const Bytes& version = {0, 0, 1, 50})
{
    cPacket p(0);
    p.AppendByte(0);
    p.AppendBytes(version.data(), static_cast<DWORD>(version.size()));
    return p;
}

// The login packet as the server should receive it: type 0, sub-type 1, then the user and the
// digest, each ended by a zero as AppendString writes them.
Bytes LoginBytes(const std::string& user, const std::string& digest)
{
    Bytes b{0, 1};
    b.insert(b.end(), user.begin(), user.end());
    b.push_back(0);
    b.insert(b.end(), digest.begin(), digest.end());
    b.push_back(0);
    return b;
}

// The launcher's login: version, then the challenge digest of the password.
void LogIn(DEVSERVER::cDevServer& server, sClient& c, const std::string& user, const std::string& password,
           const Bytes& version = {0, 0, 1, 50})
{
    c.conn.Connect("127.0.0.1", server.Port());
    // An ASSERT in a void helper returns from the helper only; the calling test goes on, and its
    // own expectations report what was left undone.
    ASSERT_EQ(c.conn.connected_, 1);
    c.conn.Send(Version(version));
    // verifyresult_ stays 0 until the answer arrives. Only an answer of 1 carries a challenge, so
    // a rejected version ends here without a login, and loginresult_ stays 0.
    ASSERT_TRUE(Pump(server, {&c}, [&] { return c.login->verifyresult_ != 0; }));
    if (c.login->verifyresult_ != 1)
        return;
    // The hex MD5 of the password's hex MD5 followed by the challenge in decimal, e.g. for
    // challenge 42, Md5Hex(Md5Hex("demo") + "42"). The server keeps Md5Hex(password) per account,
    // so it can compute the same value.
    const std::string digest =
        MATH::Md5Hex(MATH::Md5Hex(password) + std::to_string(c.login->challenge_));
    cPacket login(0);
    login.AppendByte(1);
    login.AppendString(user);
    login.AppendString(digest);
    c.conn.Send(login);
    ASSERT_TRUE(Pump(server, {&c}, [&] { return c.login->loginresult_ != 0; }));
}

// The launcher's account creation: version and request back to back.
void Register(DEVSERVER::cDevServer& server, sClient& c, const std::string& user, const std::string& digest,
              const std::string& email)
{
    c.conn.Connect("127.0.0.1", server.Port());
    ASSERT_EQ(c.conn.connected_, 1);
    // Unlike LogIn, the request follows the version without waiting for the verify answer, so the
    // server must handle the two in the order they arrive.
    c.conn.Send(Version());
    cPacket reg(0);
    reg.AppendByte(3);
    reg.AppendString(user);
    reg.AppendString(digest);
    reg.AppendString(email);
    c.conn.Send(reg);
    ASSERT_TRUE(Pump(server, {&c}, [&] { return c.login->registerresult_ != 0; }));
    // Each case closes its own connection before the next one starts a new session.
    c.conn.Close();
}

// The loading handshake as the client plays it, into space.
void IntoSpace(DEVSERVER::cDevServer& server, sClient& c, std::vector<sClient*> all)
{
    // True when the latest state-change packet has this sub-type at byte [1]; false while none has
    // arrived.
    auto Last = [&c](BYTE sub) { return !c.statechanges.empty() && c.statechanges.back()[1] == sub; };
    // The first loading packet: type 4, sub-type 4, flag 1. The server answers with a 7-byte state
    // change of sub-type 3.
    cPacket first(4);
    first.AppendByte(4);
    first.AppendByte(1);
    c.conn.Send(first);
    ASSERT_TRUE(Pump(server, all, [&] { return Last(3); }));
    cPacket echo(4);
    echo.AppendByte(3);
    // Sends back the last four bytes (indexes 3 to 6) of the server's 7-byte sub-type-3 packet, as
    // a type 4, sub-type 3 packet.
    echo.AppendBytes(c.statechanges.back().data() + 3, 4);
    c.conn.Send(echo);
    // back() is safe here, because Last(3) already held; the wait ends when byte [2] of the latest
    // state change is 1.
    ASSERT_TRUE(Pump(server, all, [&] { return c.statechanges.back()[2] == 1; }));
    cPacket ack(4);
    ack.AppendByte(4);
    ack.AppendInt(3);
    c.conn.Send(ack);
    // A final state change of sub-type 255 is what the tests take as being in space.
    ASSERT_TRUE(Pump(server, all, [&] { return Last(255); }));
}

cPacket ConsoleLine(BYTE sub, const std::string& text)
{
    cPacket p(1);
    p.AppendByte(sub);
    p.AppendString(text);
    return p;
}

// The console packet as a recorder stores it: type 1, sub-type, the text and its terminating zero.
Bytes LineBytes(BYTE sub, const std::string& text)
{
    Bytes b{1, sub};
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    return b;
}

// Packets of type 2 with this sub-type about this ship.
size_t About(const std::vector<Bytes>& packets, BYTE sub, DWORD ship)
{
    // Only type 2 packets reach the status recorder, so the type byte is not checked. The ship id
    // is matched as a little-endian DWORD at bytes 2 to 5, with the top two bytes zero, so only
    // ids under 65536 can match; e.g. ship 1003 is 0xEB, 0x03, 0, 0. The size check keeps short
    // packets from being read past their end.
    size_t n = 0;
    for (const Bytes& p : packets)
        n += p.size() >= 6 && p[1] == sub && p[2] == BYTE(ship) && p[3] == BYTE(ship >> 8) && p[4] == 0 && p[5] == 0;
    return n;
}

bool Logged(const DEVSERVER::cDevServer& server, const std::string& text)
{
    // Any server log line containing the text as a substring counts.
    for (const std::string& line : server.LogLines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(DevServer, LoginOutcomes)
{
    struct Case {
        const char* name;
        std::string user, password;
        Bytes version;
        // A verify of 2 or a login of 0 means the client never got that far; see LogIn.
        bool occupied;     // the account is already logged in elsewhere
        INT verify;
        DWORD login;
    };
    const Case cases[] = {
        {"accepted", "demo", "demo", {0, 0, 1, 50}, false, 1, 1},
        {"names are not case-sensitive", "DeMo", "demo", {0, 0, 1, 50}, false, 1, 1},
        {"wrong version", "demo", "demo", {0, 0, 1, 49}, false, 2, 0},
        {"unknown user", "nobody", "demo", {0, 0, 1, 50}, false, 1, 3},
        {"wrong password", "demo", "Demo", {0, 0, 1, 50}, false, 1, 4},
        {"account in use", "demo", "demo", {0, 0, 1, 50}, true, 1, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new server and a new accounts file for every case, so sessions from one case cannot
        // occupy the account in the next. A new file still lets demo log in with the password
        // demo.
        DEVSERVER::cDevServer server(Config(TempAccounts("login")));
        ASSERT_TRUE(server.Start()) << server.Error();
        sClient first;
        // The first client stays connected until the end of the iteration, so the second login
        // sees demo already in use.
        if (k.occupied) {
            LogIn(server, first, "demo", "demo");
            ASSERT_EQ(first.login->loginresult_, 1u);
        }
        sClient c;
        LogIn(server, c, k.user, k.password, k.version);
        EXPECT_EQ(c.login->verifyresult_, k.verify);
        EXPECT_EQ(c.login->loginresult_, k.login);

        // The session under test is the last one created; in the occupied case session 0 belongs
        // to the first client.
        DEVSERVER::cSession& s = server.Session(server.SessionCount() - 1);
        ASSERT_GE(s.received_.size(), 1u);
        Bytes version{0, 0};
        version.insert(version.end(), k.version.begin(), k.version.end());
        // The server records what it received with the type byte included, so the version packet
        // reads 0, 0, then the version.
        EXPECT_EQ(s.received_[0], version);
        if (k.verify == 1) {
            EXPECT_EQ(c.login->challenge_, s.challenge_);
            // A login follows only an accepted version, so there are exactly two packets. The name
            // goes out as typed (e.g. "DeMo"), so any case folding happens on the server.
            ASSERT_EQ(s.received_.size(), 2u);
            EXPECT_EQ(s.received_[1], LoginBytes(k.user, MATH::Md5Hex(MATH::Md5Hex(k.password) +
                                                                      std::to_string(s.challenge_))));
        }
        // Every outcome, rejections included, leaves the connection open.
        EXPECT_EQ(c.conn.connected_, 1);
    }
}

TEST(DevServer, ChallengesFollowTheSeed)
{
    // Two servers with the same seed 7, each serving two logins: the challenges match across runs,
    // and they differ within a run.
    std::vector<DWORD> runs[2];
    for (auto& challenges : runs) {
        DEVSERVER::cDevServer server(Config(TempAccounts("seed")));
        ASSERT_TRUE(server.Start());
        for (int i = 0; i < 2; ++i) {
            sClient c;
            LogIn(server, c, "demo", "demo");
            challenges.push_back(c.login->challenge_);
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0][0], runs[0][1]);
}

TEST(DevServer, HandshakeStartsOnlyWithTheFirstLoadingPacket)
{
    DEVSERVER::cDevServer server(Config(TempAccounts("handshake")));
    ASSERT_TRUE(server.Start());
    sClient c;
    LogIn(server, c, "demo", "demo");
    ASSERT_EQ(c.login->loginresult_, 1u);

    // The client is still loading: whatever time passes, only type 0 may come.
    for (int i = 0; i < 5; ++i) {
        // Five steps of 15 s each, 75 s of server time in all, with no loading packet sent.
        server.Step(15.0f);
        c.conn.Poll();
    }
    EXPECT_TRUE(c.statechanges.empty());

    cPacket first(4);
    first.AppendByte(4);
    first.AppendByte(1);
    c.conn.Send(first);
    ASSERT_TRUE(Pump(server, {&c}, [&] { return !c.statechanges.empty(); }));
    // The reply is {4, 3, 0} followed by the four bytes that IntoSpace echoes back.
    ASSERT_EQ(c.statechanges[0].size(), 7u);
    EXPECT_EQ(Bytes(c.statechanges[0].begin(), c.statechanges[0].begin() + 3), (Bytes{4, 3, 0}));
    EXPECT_EQ(server.Session(0).received_.back(), (Bytes{4, 4, 1}));
}

TEST(DevServer, AccountCreationOutcomes)
{
    // A single file is shared by all cases and by the second server. "newpilot", created in the
    // first case, is therefore what makes "NEWPILOT" come back with result 5.
    const std::string file = TempAccounts("register");
    // The client sends a password digest rather than the password. The last case sends plain
    // "secret" as the digest and gets result 6.
    const std::string digest = MATH::Md5Hex("secret");
    struct Case { const char* name; std::string user, digest, email; DWORD result; };
    const Case cases[] = {
        {"created", "newpilot", digest, "new@localhost", 1},
        {"name too short", "ab", digest, "", 2},
        {"name too long", std::string(17, 'a'), digest, "", 3},
        {"invalid characters", "bad name", digest, "", 4},
        {"exists", "demo", digest, "", 5},
        {"exists in other letters", "NEWPILOT", digest, "", 5},
        {"not a password digest", "otherpilot", "secret", "", 6},
    };
    {
        // The server lives only inside this block, so it is destroyed before the file is read
        // below.
        DEVSERVER::cDevServer server(Config(file));
        ASSERT_TRUE(server.Start());
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            sClient c;
            Register(server, c, k.user, k.digest, k.email);
            EXPECT_EQ(c.login->registerresult_, k.result);
            // The version went first and was answered, though nobody waits for it.
            EXPECT_EQ(c.login->verifyresult_, 1);
        }
    }
    // The account outlives the server, and the password itself is not stored.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Entries are stored as the name, a tab, then the digest. The default demo account is written
    // to the file as well.
    EXPECT_NE(text.str().find("newpilot\t" + digest), std::string::npos);
    EXPECT_NE(text.str().find("demo\t" + MATH::Md5Hex("demo")), std::string::npos);
    // A hex digest holds only 0-9 and a-f, so "secret" cannot turn up inside one by chance; any
    // match would be the password itself.
    EXPECT_EQ(text.str().find("secret"), std::string::npos);

    // A new server on the same file knows the new account, and logging in with "secret" succeeds
    // against the stored Md5Hex("secret").
    DEVSERVER::cDevServer again(Config(file));
    ASSERT_TRUE(again.Start());
    sClient c;
    LogIn(again, c, "newpilot", "secret");
    EXPECT_EQ(c.login->loginresult_, 1u);
}

TEST(DevServer, DamagedPacketsAreDroppedOnBothSides)
{
    DEVSERVER::cDevServer server(Config(TempAccounts("damaged")));
    ASSERT_TRUE(server.Start());
    sClient c;
    c.conn.Connect("127.0.0.1", server.Port());
    ASSERT_EQ(c.conn.connected_, 1);
    // Raw sends need the server's session, which exists only once the connection has been
    // accepted.
    ASSERT_TRUE(Pump(server, {&c}, [&] { return server.SessionCount() == 1; }));
    DEVSERVER::cSession& s = server.Session(0);

    // Server to client: an empty frame, a verify answer cut short, then a
    // sound one. Only the last may count.
    ASSERT_TRUE(server.SendRaw(s, {0, 3, 0, 0, 1, 7, 0, 0, 1, 0x2A, 0, 0, 0}));
    // The raw stream is framed as [length][bytes]. It holds a 0-length frame, a 3-byte frame {0,
    // 0, 1} with no room for a challenge, then a 7-byte frame whose challenge 0x2A is read
    // little-endian as 42. A challenge of 42 shows that only the last frame counted.
    ASSERT_TRUE(Pump(server, {&c}, [&] { return c.login->verifyresult_ != 0; }));
    EXPECT_EQ(c.login->verifyresult_, 1);
    EXPECT_EQ(c.login->challenge_, 42u);

    // Client to server: a login before the version, and a login cut short,
    // are dropped without an answer; the session stays usable.
    cPacket early(0);
    // A well-formed login whose digest is 32 characters long, sent before any version, so only the
    // order of the messages is wrong.
    early.AppendByte(1);
    early.AppendString("demo");
    early.AppendString(std::string(32, 'a'));
    c.conn.Send(early);
    ASSERT_TRUE(Pump(server, {&c}, [&] { return Logged(server, "login out of turn dropped"); }));
    c.conn.Send(Version());
    cPacket cut(0);
    // This one has a user name but no digest.
    cut.AppendByte(1);
    cut.AppendString("demo");
    c.conn.Send(cut);
    // Dropped packets get no answer, so the wait watches the server log instead of the client.
    ASSERT_TRUE(Pump(server, {&c}, [&] { return Logged(server, "malformed login dropped"); }));
    EXPECT_EQ(c.login->loginresult_, 0u);
    EXPECT_TRUE(s.Open());

    // The challenge is taken from the session, which issued it in answer to the version sent
    // above.
    const std::string digest = MATH::Md5Hex(MATH::Md5Hex("demo") + std::to_string(s.challenge_));
    cPacket login(0);
    login.AppendByte(1);
    login.AppendString("demo");
    login.AppendString(digest);
    c.conn.Send(login);
    ASSERT_TRUE(Pump(server, {&c}, [&] { return c.login->loginresult_ != 0; }));
    EXPECT_EQ(c.login->loginresult_, 1u);
}

TEST(DevServer, ClientSeesTheServerClose)
{
    DEVSERVER::cDevServer server(Config(TempAccounts("close")));
    ASSERT_TRUE(server.Start());
    sClient c;
    c.conn.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(Pump(server, {&c}, [&] { return server.SessionCount() == 1; }));
    // Closing the session from the server side shows up on the client as connected_ falling to 0
    // during Poll.
    server.Close(server.Session(0));
    ASSERT_TRUE(Pump(server, {&c}, [&] { return c.conn.connected_ == 0; }));
}

// Chat goes to every client with a console, "#gather" back to its sender
// only. Players in space see each other's ships arrive, move, fire and go.
TEST(DevServer, ChatAndPlayersReachTheOtherClients)
{
    DEVSERVER::cDevServer server(Config(TempAccounts("chat")));
    ASSERT_TRUE(server.Start());
    // Added through the server directly, with Md5Hex(user) as the digest, so each password equals
    // its user name.
    for (const char* user : {"pilot", "late"})
        ASSERT_EQ(server.Accounts().Create(user, MATH::Md5Hex(user), "p@example.org"),
                  DEVSERVER::cAccounts::CREATE_OK);
    sClient a, b, loading;
    const std::vector<sClient*> all{&a, &b, &loading};
    LogIn(server, a, "demo", "demo");
    LogIn(server, b, "pilot", "pilot");
    // This client never sends its first loading packet, and the test ends by checking that it got
    // no chat, weapon or status packets.
    LogIn(server, loading, "late", "late");   // still before its first loading packet
    ASSERT_EQ(a.login->loginresult_, 1u);
    ASSERT_EQ(b.login->loginresult_, 1u);
    ASSERT_EQ(loading.login->loginresult_, 1u);
    IntoSpace(server, a, all);
    IntoSpace(server, b, all);

    // A sub-type 0 line comes back to every client in space, the sender included, as sub-type 0
    // with "demo: " in front.
    a.conn.Send(ConsoleLine(0, "hello there"));
    ASSERT_TRUE(Pump(server, all, [&] { return !a.console.empty() && !b.console.empty(); }));
    EXPECT_EQ(a.console, (std::vector<Bytes>{LineBytes(0, "demo: hello there")}));
    EXPECT_EQ(b.console, a.console);
    EXPECT_TRUE(Logged(server, "chat: demo: hello there"));

    // "#Gather", with a capital G, is relayed as chat to both clients. The lower-case command from
    // a is relayed as chat as well and also answered to a alone as a sub-type 1 line, so a ends up
    // with 4 lines and b with 3.
    b.conn.Send(ConsoleLine(1, "#Gather"));
    ASSERT_TRUE(Pump(server, all, [&] { return a.console.size() == 2 && b.console.size() == 2; }));
    a.conn.Send(ConsoleLine(1, "#gather"));
    ASSERT_TRUE(Pump(server, all, [&] { return a.console.size() == 4 && b.console.size() == 3; }));
    EXPECT_EQ(b.console[1], LineBytes(0, "pilot: #Gather"));
    EXPECT_EQ(b.console[2], LineBytes(0, "demo: #gather"));
    EXPECT_EQ(a.console[3], LineBytes(1, "#gather"));

    // The cannon's trigger, as the client sends it: to the other client only,
    // as the weapon of the player's ship there.
    cPacket trigger(3);
    // Weapon id 41, then flag 1. b receives this with the sender's ship id, 1000 plus the session
    // id_, placed between the two.
    trigger.AppendInt(41);
    trigger.AppendByte(1);
    a.conn.Send(trigger);
    ASSERT_TRUE(Pump(server, all, [&] { return !b.weapons.empty(); }));
    const DWORD ship = 1000 + server.Session(0).id_;
    EXPECT_EQ(b.weapons[0], (Bytes{3, 1, BYTE(ship), BYTE(ship >> 8), 0, 0, 41, 0, 0, 0, 1}));
    int rounds = 0;
    // Fifty more rounds give any packet sent to the wrong client time to arrive before the checks
    // that a and loading got none.
    Pump(server, all, [&] { return ++rounds == 50; });
    EXPECT_TRUE(a.weapons.empty());
    EXPECT_TRUE(loading.console.empty() && loading.weapons.empty());

    // Each sees the other's ship, with its weapons; movements follow the
    // reports; docking takes the ship away.
    const DWORD other = 1000 + server.Session(1).id_;
    EXPECT_EQ(About(b.status, 5, ship), 1u);
    EXPECT_EQ(About(a.status, 5, other), 1u);
    EXPECT_EQ(About(a.status, 7, other), 7u);   // hard points cleared and two of each
    // A type 2, sub-type 0 movement report to position (5, 6, 7). b receives it as a status of
    // sub-type 0 about a's ship.
    cPacket report(2);
    report.AppendByte(0);
    MATH::sMovementState at{};
    at.orientation = MATH::cQuaternion();
    at.position = MATH::cVector3(5.0f, 6.0f, 7.0f);
    report.AppendMovement(at);
    report.AppendInt(0);
    a.conn.Send(report);
    ASSERT_TRUE(Pump(server, all, [&] { return About(b.status, 0, ship) == 1; }));
    // Type 4, sub-type 0, with the ints 1 and 1. After it, b receives a status of sub-type 255
    // about a's ship.
    cPacket dock(4);
    dock.AppendByte(0);
    dock.AppendInt(1);
    dock.AppendInt(1);
    a.conn.Send(dock);
    ASSERT_TRUE(Pump(server, all, [&] { return About(b.status, 255, ship) == 1; }));
    EXPECT_TRUE(loading.status.empty());
}

TEST(DevServer, ConsoleLinesAndCommands)
{
    // The two sizes count the packets Receive queues for every client and for the sender alone;
    // taken is its result. Receive is called without any server.
    struct Case { cPacket in; size_t everyone, sender; bool taken; };
    cPacket bare(1);
    bare.AppendByte(0);
    cPacket other(2);
    other.AppendByte(0);
    other.AppendString("hi");
    // A line with a trailing space, sub-type 2, and a type 2 packet are all not commands; the last
    // two are not taken at all.
    const Case cases[] = {
        {ConsoleLine(0, "hi"), 1, 0, true},
        {ConsoleLine(0, "#gather"), 1, 0, true},     // a chat line that reads so is no command
        {ConsoleLine(1, "#gather"), 1, 1, true},
        {ConsoleLine(1, "#gather "), 1, 0, true},
        {ConsoleLine(2, "hi"), 0, 0, false},
        {bare, 1, 0, true},       // ends after its sub-type: an empty line
        {other, 0, 0, false},
    };
    for (const Case& c : cases) {
        DEVSERVER::cChat::tPackets everyone, sender;
        EXPECT_EQ(DEVSERVER::cChat::Receive("demo", c.in, everyone, sender), c.taken);
        EXPECT_EQ(everyone.size(), c.everyone);
        EXPECT_EQ(sender.size(), c.sender);
    }
}

// The player's destruction report is answered: a line saying so, then the
// player is docked at the station with the ship as it fought.
TEST(DevServer, ADestroyedPlayerWakesUpDocked)
{
    DEVSERVER::cDevServer server(Config(TempAccounts("destroyed")));
    ASSERT_TRUE(server.Start());
    sClient c;
    LogIn(server, c, "demo", "demo");
    ASSERT_EQ(c.login->loginresult_, 1u);
    IntoSpace(server, c, {&c});

    // Missiles fired at the Wanderer from behind it before the end.
    DEVSERVER::cSession& session = server.Session(0);
    // Type 2, sub-type 4, flag 1, ship 101: the ship the destruction report below also names.
    cPacket target(2);
    target.AppendByte(4);
    target.AppendByte(1);
    target.AppendInt(101);
    c.conn.Send(target);
    MATH::sMovementState at{};
    at.orientation = MATH::cQuaternion();
    // The current world time is used, so the offset is taken from where that ship is now.
    at.position = DEVSERVER::cWorld::ShipMovement(0, session.world_->Time()).position + MATH::cVector3(0, 0, -60);
    cPacket movement(2);
    movement.AppendByte(0);
    movement.AppendMovement(at);
    movement.AppendInt(0);
    c.conn.Send(movement);
    cPacket fire(3);
    fire.AppendInt(DEVSERVER::cPlayerShip::kMissileWeaponId);
    fire.AppendByte(1);
    c.conn.Send(fire);
    // Fewer than 18 missiles means at least one was fired.
    ASSERT_TRUE(Pump(server, {&c}, [&] { return session.playership_->Missiles() < 18; }));
    // Byte 5 is the flag after the type and the four-byte weapon id; setting it to 0 sends the
    // trigger's release.
    fire.data_[5] = 0;
    c.conn.Send(fire);
    // Waiting for the release to reach the server means the count read next is taken after the
    // firing stopped.
    ASSERT_TRUE(Pump(server, {&c}, [&] { return session.received_.back()[0] == 3; }));
    const DWORD left = session.playership_->Missiles();

    const size_t before = c.statechanges.size();
    cPacket report(2);
    report.AppendByte(255);
    report.AppendInt(101);
    c.conn.Send(report);
    // The destruction report brings at least two new state changes.
    ASSERT_TRUE(Pump(server, {&c}, [&] { return c.statechanges.size() >= before + 2; }));
    EXPECT_EQ(c.console,
              (std::vector<Bytes>{LineBytes(0, "Your ship was destroyed by Wanderer. You are back at the station.")}));
    // After the report, the first new state change is {4, 0, 1, 0, 0, 0} and the last is {4, 255,
    // 0xFF}.
    EXPECT_EQ(c.statechanges[before], (Bytes{4, 0, 1, 0, 0, 0}));
    EXPECT_EQ(c.statechanges.back(), (Bytes{4, 255, 0xFF}));
    EXPECT_TRUE(Logged(server, "player destroyed by ship 101"));
    EXPECT_TRUE(Logged(server, "docked"));
    // The ship docked is the one that fought: the star base shows the
    // missiles left, and none are fired any more.
    EXPECT_FALSE(session.combat_->InSpace());
    EXPECT_EQ(session.playership_->Missiles(), left);
    // The missile count sits as a little-endian DWORD at byte 12; its high bytes are zero because
    // fewer than 18 are left.
    const Bytes ammo{5, 5, 6, 1, 0, 0, 0, 0, 0, 0, 0, 0, BYTE(left), 0, 0, 0};
    EXPECT_NE(std::find(c.starbase.begin(), c.starbase.end(), ammo), c.starbase.end());
}
