// The launcher's connection steps against a scripted server on loopback:
// the exact status texts and the exact bytes the client sends.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include "Client/fileio/f_config.h"
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_loginprocessor.h"
#include "Client/window/w_loaderstep.h"
#include "Shared/math/m_md5.h"
#include "Shared/network/n_packetparser.h"
#include "t_peer.h"

using LAUNCHERTEST::Bytes;
using WINDOW::cLoaderStep;

namespace {

const Bytes kVersionPacket = {0, 0, 0, 0, 1, 50};

Bytes Verify(BYTE code, DWORD challenge)
{
    return {0, 0, code, BYTE(challenge), BYTE(challenge >> 8), BYTE(challenge >> 16), BYTE(challenge >> 24)};
}

Bytes Answer(BYTE subtype, DWORD code)
{
    return {0, subtype, BYTE(code), BYTE(code >> 8), BYTE(code >> 16), BYTE(code >> 24)};
}

Bytes Strings(Bytes head, std::initializer_list<std::string> texts)
{
    for (const std::string& t : texts) {
        head.insert(head.end(), t.begin(), t.end());
        head.push_back(0);
    }
    return head;
}

class LoaderStep : public ::testing::Test
{
protected:
    LoaderStep()
        : parser_(nullptr), login_(new NETWORK::cLoginProcessor()), connection_(&parser_)
    {
        Restart();
        parser_.AddParselet(login_, 0);
        config_.SetString("server hostname", "127.0.0.1");
        config_.SetInt("server port", peer_.Port());
        fields_.username = "pilot";
        fields_.password = "secret";
        fields_.regusername = "newpilot";
        fields_.regpassword = fields_.regconfirm = "secret";
        fields_.regemail = "pilot@example.org";
    }

    // A new launcher run on the same connection objects, for the next case.
    void Restart()
    {
        if (connection_.connected_)
            connection_.Close();
        login_->Reset();
        status_.clear();
        steps_.reset(new cLoaderStep(connection_, *login_, config_,
                                     [this](const std::string& text) { status_ += text; }));
    }

    ~LoaderStep() override
    {
        if (connection_.connected_)
            connection_.Close();
    }

    // Steps until the step byte is the target (bounded).
    bool RunUntil(BYTE target, int timeout_ms = LAUNCHERTEST::kExpectedMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (steps_->GetStep() != target) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            steps_->Step(fields_);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Steps (the client sends only when polled) until a packet arrives.
    Bytes NextFromClient(int timeout_ms = LAUNCHERTEST::kExpectedMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < end) {
            steps_->Step(fields_);
            Bytes packet = peer_.ReadPacket(5);
            if (!packet.empty())
                return packet;
        }
        return {};
    }

    // Connect pressed: connects, the version packet arrives at the peer.
    void Start(bool registering)
    {
        ASSERT_TRUE(steps_->Begin(registering));
        steps_->Step(fields_);
        ASSERT_TRUE(connection_.connected_) << status_;
        ASSERT_TRUE(peer_.Accept());
        ASSERT_EQ(NextFromClient(), kVersionPacket);
    }

    // The connecting line for the scripted server, or for another port.
    std::string Connecting(WORD port = 0) const
    {
        return "\r\n----------------------------------\r\n\xBB Connecting to\r\n  127.0.0.1:" +
               std::to_string(port ? port : peer_.Port()) + "...";
    }

    LAUNCHERTEST::cPeer peer_;
    NETWORK::cPacketParser parser_;
    NETWORK::cLoginProcessor* login_;   // owned by the parser
    NETWORK::cClientConnection connection_;
    FILEIO::cConfig config_;
    std::string status_;
    WINDOW::sLoaderFields fields_;
    std::unique_ptr<cLoaderStep> steps_;
};

const std::string kLoginHead = "done.\r\n\xBB Verifying version...";
const std::string kClosedLine = "\r\n\xAB Disconnected from server.";

} // namespace

TEST_F(LoaderStep, LoginSendsTheChallengeDigestAndStartsTheGame)
{
    struct {
        const char* password;
        bool unedited;
        DWORD challenge;
        const char* digest;
    } cases[] = {
        {"secret", false, 12345, "be07384162b53938ca05caca306a93f9"},
        // The remembered digest of "kiru" goes out as it is, never hashed again;
        // the challenge is written unsigned.
        {"1294c89671a474e0dd9951cc6b32605c", true, 4294967295u, "b1192be48577629dc019cb83d1ab3da5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        status_.clear();
        fields_.password = c.password;
        fields_.digest = c.unedited ? c.password : "";
        fields_.digestunedited = c.unedited;
        Start(false);
        peer_.SendPacket(Verify(1, c.challenge));
        EXPECT_EQ(NextFromClient(), Strings({0, 1}, {"pilot", c.digest}));
        peer_.SendPacket(Answer(2, 1));
        ASSERT_TRUE(RunUntil(cLoaderStep::STEP_LOGGEDIN));
        EXPECT_TRUE(steps_->Step(fields_));
        EXPECT_TRUE(connection_.connected_);
        EXPECT_EQ(status_, Connecting() + kLoginHead +
                               "done.\r\n\xBB Verifying Username and Password..." + "done.\r\n\xBB Starting game.");
        Restart();
    }
}

TEST_F(LoaderStep, VerifyAnswers)
{
    struct { std::vector<BYTE> codes; std::string text; } cases[] = {
        {{2}, "failed!\r\n\xAB Invalid client version."},
        {{5}, "failed!\r\n\xAB Unknown verify error code 5."},
    };
    for (const auto& c : cases) {
        status_.clear();
        Start(false);
        for (BYTE code : c.codes) {
            peer_.SendPacket(Verify(code, 7));
            for (int i = 0; i < 20 && login_->verifyresult_ != (signed char)code; ++i)
                NextFromClient(5);
        }
        ASSERT_TRUE(RunUntil(cLoaderStep::STEP_IDLE));
        EXPECT_EQ(status_, Connecting() + kLoginHead + c.text + kClosedLine);
        EXPECT_FALSE(connection_.connected_);
        EXPECT_TRUE(peer_.ClientClosed());
    }
}

TEST_F(LoaderStep, LoginAnswers)
{
    struct { DWORD code; const char* text; } cases[] = {
        {2, "failed!\r\n\xAB Account is in use."},
        {3, "failed!\r\n\xAB Invalid Username."},
        {4, "failed!\r\n\xAB Invalid Password."},
        {9, "failed!\r\n\xAB Unknown login error code 9."},
    };
    for (const auto& c : cases) {
        status_.clear();
        Start(false);
        peer_.SendPacket(Verify(1, 99));
        ASSERT_FALSE(NextFromClient().empty());
        peer_.SendPacket(Answer(2, c.code));
        ASSERT_TRUE(RunUntil(cLoaderStep::STEP_IDLE));
        EXPECT_EQ(status_, Connecting() + kLoginHead + "done.\r\n\xBB Verifying Username and Password..." +
                               c.text + kClosedLine);
        EXPECT_TRUE(peer_.ClientClosed());
    }
}

TEST_F(LoaderStep, AccountCreationAnswers)
{
    struct { DWORD code; const char* text; } cases[] = {
        {1, "done."},
        {2, "failed!\r\n\xBB Username too short.  Please see readme."},
        {3, "failed!\r\n\xBB Username too long.  Please see readme."},
        {4, "failed!\r\n\xBB Invalid characters in username.  Please see readme."},
        {5, "failed!\r\n\xBB Account already exists.  Please see readme."},
        {6, "failed!\r\n\xBB Unknown error code."},
    };
    for (const auto& c : cases) {
        status_.clear();
        // The version packet comes first; its answer is not awaited.
        Start(true);
        EXPECT_EQ(NextFromClient(),
                  Strings({0, 3}, {"newpilot", "5ebe2294ecd0e0f08eab7690d2a6ee69", "pilot@example.org"}));
        peer_.SendPacket(Answer(3, c.code));
        ASSERT_TRUE(RunUntil(cLoaderStep::STEP_IDLE));
        EXPECT_EQ(status_, Connecting() + kLoginHead + "done.\r\n\xBB Creating Account..." + c.text + kClosedLine);
        EXPECT_TRUE(peer_.ClientClosed());
    }
}

// A negative verify code (bytes 0x80-0xFF) and a register code above 6 are
// no answer: the step keeps the connection and waits for the next one (the
// player can leave with Escape or Quit meanwhile).
TEST_F(LoaderStep, AnswersThatAreNoneAreWaitedPast)
{
    struct {
        bool registering;
        Bytes waited, answer;
        BYTE waitstep;
        std::string text;
    } cases[] = {
        {false, Verify(0xFF, 7), Verify(2, 7), cLoaderStep::STEP_LOGIN, "failed!\r\n\xAB Invalid client version."},
        {false, Verify(0x80, 7), Verify(5, 7), cLoaderStep::STEP_LOGIN,
         "failed!\r\n\xAB Unknown verify error code 5."},
        {true, Answer(3, 7), Answer(3, 1), cLoaderStep::STEP_REGISTERWAIT, "done."},
        {true, Answer(3, 0xFFFFFFFF), Answer(3, 5), cLoaderStep::STEP_REGISTERWAIT,
         "failed!\r\n\xBB Account already exists.  Please see readme."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waitstep);
        status_.clear();
        Start(c.registering);
        const std::string head = Connecting() + kLoginHead + (c.registering ? "done.\r\n\xBB Creating Account..." : "");
        if (c.registering) {
            ASSERT_FALSE(NextFromClient().empty());   // the account packet
        }
        ASSERT_TRUE(RunUntil(c.waitstep));
        peer_.SendPacket(c.waited);
        // Stepped until the code is stored, then on: nothing moves.
        const auto stored = [&] {
            return c.registering ? login_->registerresult_ != 0 : login_->verifyresult_ != 0;
        };
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(LAUNCHERTEST::kExpectedMs);
        while (!stored() && std::chrono::steady_clock::now() < end)
            steps_->Step(fields_);
        ASSERT_TRUE(stored());
        for (int i = 0; i < 50; ++i)
            EXPECT_FALSE(steps_->Step(fields_));
        EXPECT_EQ(steps_->GetStep(), c.waitstep);
        EXPECT_TRUE(connection_.connected_);
        EXPECT_EQ(status_, head);
        // The answer that follows is taken as usual.
        peer_.SendPacket(c.answer);
        ASSERT_TRUE(RunUntil(cLoaderStep::STEP_IDLE));
        EXPECT_EQ(status_, head + c.text + kClosedLine);
        EXPECT_TRUE(peer_.ClientClosed());
    }
}

TEST_F(LoaderStep, AccountInputsCheckedBeforeAnythingIsSent)
{
    struct { std::string password, confirm, user, email; std::string text; } cases[] = {
        {"secret", "secreT", "newpilot", "a@b", "failed!\r\n\xBB Password and Confirm do not match"},
        {"x", "x", "newpilot", "a@b", "failed!\r\n\xBB Password too short."},
        {std::string(15, 'p'), std::string(15, 'p'), "newpilot", "a@b", "failed!\r\n\xBB Password too long."},
        // The user name and the e-mail share the 218 bytes the packet has
        // for them.
        {"secret", "secret", std::string(219, 'u'), "", "failed!\r\n\xBB Username longer than 218 characters."},
        {"secret", "secret", "newpilot", std::string(211, 'e'), "failed!\r\n\xBB Email longer than 210 characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        status_.clear();
        fields_.regpassword = c.password;
        fields_.regconfirm = c.confirm;
        fields_.regusername = c.user;
        fields_.regemail = c.email;
        Start(true);
        ASSERT_TRUE(RunUntil(cLoaderStep::STEP_IDLE));
        EXPECT_EQ(status_, Connecting() + kLoginHead + "done.\r\n\xBB Creating Account..." + c.text + kClosedLine);
        // Nothing after the version packet.
        EXPECT_TRUE(peer_.ReadPacket(100).empty());
        EXPECT_TRUE(peer_.ClientClosed());
    }

    // Fourteen bytes is the longest password that is sent; a user name and
    // an e-mail that fill the packet to its 255 bytes are sent too.
    struct { std::string user, email; } sent[] = {
        {"newpilot", "a@b"},
        {std::string(65, 'u'), std::string(153, 'e')},
        {std::string(218, 'u'), ""},
    };
    fields_.regpassword = fields_.regconfirm = std::string(14, 'p');
    for (const auto& c : sent) {
        SCOPED_TRACE(c.user.size());
        Restart();
        fields_.regusername = c.user;
        fields_.regemail = c.email;
        Start(true);
        const Bytes packet = NextFromClient();
        EXPECT_EQ(packet, Strings({0, 3}, {c.user, "bd53ec24918488de5ba735a952b81c7e", c.email}));
        EXPECT_LE(packet.size(), 255u);
    }
    EXPECT_EQ(Strings({0, 3}, {std::string(218, 'u'), "bd53ec24918488de5ba735a952b81c7e", ""}).size(), 255u);
}

TEST_F(LoaderStep, LoginNameIsRefusedOnlyWhenThePacketCannotHoldIt)
{
    // 219 bytes fill the login packet to its 255 bytes.
    fields_.username = std::string(219, 'u');
    Start(false);
    peer_.SendPacket(Verify(1, 1));
    const Bytes login = NextFromClient();
    EXPECT_EQ(login, Strings({0, 1}, {fields_.username, cLoaderStep::LoginDigest(MATH::Md5Hex("secret"), 1)}));
    EXPECT_EQ(login.size(), 255u);

    Restart();
    fields_.username = std::string(220, 'u');
    Start(false);
    peer_.SendPacket(Verify(1, 1));
    ASSERT_TRUE(RunUntil(cLoaderStep::STEP_IDLE));
    EXPECT_EQ(status_, Connecting() + kLoginHead + "done.\r\n\xBB Verifying Username and Password..." +
                           "failed!\r\n\xAB Username longer than 219 characters." + kClosedLine);
    EXPECT_TRUE(peer_.ReadPacket(100).empty());
}

TEST_F(LoaderStep, ServerClosingMidLoginEndsTheRun)
{
    // Close while the client waits for the version answer (step 3), for the
    // login answer (4) and for the account answer (6).
    struct { bool registering; int answers; } cases[] = {{false, 0}, {false, 1}, {true, 0}};
    for (const auto& c : cases) {
        Restart();
        Start(c.registering);
        if (c.registering) {
            ASSERT_FALSE(NextFromClient().empty());   // the account packet
        } else if (c.answers > 0) {
            peer_.SendPacket(Verify(1, 1));
            ASSERT_FALSE(NextFromClient().empty());   // the login packet
        }
        const BYTE waiting = steps_->GetStep();
        peer_.CloseClient();
        ASSERT_TRUE(RunUntil(cLoaderStep::STEP_IDLE)) << int(waiting);
        const std::string tail = "failed!\r\n\xAB Disconnected from server";
        ASSERT_GE(status_.size(), tail.size());
        EXPECT_EQ(status_.substr(status_.size() - tail.size()), tail) << int(waiting);
        EXPECT_FALSE(connection_.connected_);
    }
}

TEST_F(LoaderStep, NoServerGivesFailedAndReturnsToIdle)
{
    struct { const char* host; } cases[] = {{"127.0.0.1"}, {"no-such-host.invalid"}};
    peer_.StopListening();
    for (const auto& c : cases) {
        Restart();
        config_.SetString("server hostname", c.host);
        ASSERT_TRUE(steps_->Begin(false));
        ASSERT_TRUE(RunUntil(cLoaderStep::STEP_IDLE));
        EXPECT_EQ(status_, "\r\n----------------------------------\r\n\xBB Connecting to\r\n  " +
                               std::string(c.host) + ":" + std::to_string(peer_.Port()) + "...failed!");
    }
}

TEST_F(LoaderStep, PortSetting)
{
    // Only an integer setting is a port; port 0 is tried and fails; a number
    // a port's 16 bits cannot hold is refused by name rather than cut to
    // another port.
    const std::string head = "\r\n----------------------------------\r\n";
    const std::string refused = head + "\xAB Server port \"";
    const auto connecting = [&](int port) { return head + "\xBB Connecting to\r\n  127.0.0.1:" + std::to_string(port) + "..."; };
    struct { const char* name; bool integer; int port; const char* text; std::string status; } cases[] = {
        {"port 0", true, 0, nullptr, connecting(0) + "failed!"},
        {"above 65535", true, 65536, nullptr, refused + "65536\" is not a number from 0 to 65535."},
        {"negative", true, -1, nullptr, refused + "-1\" is not a number from 0 to 65535."},
        {"text", false, 0, "abc", connecting(8008)},
        {"absent", false, 0, nullptr, connecting(8008)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.integer)
            config_.SetInt("server port", c.port);
        else if (c.text)
            config_.SetString("server port", c.text);
        else
            config_.SetNone("server port");
        ASSERT_TRUE(steps_->Begin(false));
        steps_->Step(fields_);
        if (c.integer) {
            ASSERT_TRUE(RunUntil(cLoaderStep::STEP_IDLE));
            EXPECT_EQ(status_, c.status);
        } else {
            // Only the line that names the port: whatever answers on 8008
            // here is not ours to talk to.
            EXPECT_EQ(status_.substr(0, c.status.size()), c.status);
            steps_->Cancel();
            Restart();
        }
        EXPECT_FALSE(peer_.Accept(50));
    }
}

TEST_F(LoaderStep, RetryAfterAFailureUsesANewConnection)
{
    Start(false);
    peer_.SendPacket(Verify(2, 0));
    ASSERT_TRUE(RunUntil(cLoaderStep::STEP_IDLE));
    EXPECT_TRUE(peer_.ClientClosed());

    // Connect pressed again: a fresh connection, the version first again.
    status_.clear();
    Start(false);
    EXPECT_FALSE(steps_->Begin(false));   // already running
    peer_.SendPacket(Verify(1, 12345));
    EXPECT_EQ(NextFromClient(), Strings({0, 1}, {"pilot", "be07384162b53938ca05caca306a93f9"}));
    peer_.SendPacket(Answer(2, 1));
    ASSERT_TRUE(RunUntil(cLoaderStep::STEP_LOGGEDIN));
    EXPECT_EQ(status_.substr(0, Connecting().size()), Connecting());
}

namespace {

// An address that does not answer, on loopback only: a listener that does
// not accept, its backlog filled by connects of our own, so the system drops
// every further connection request and the client's connect neither
// succeeds nor fails (the client's system retries it for minutes). Serve
// makes it a slow server that finally takes its callers.
class cBlackHole
{
public:
    cBlackHole()
    {
        listener_ = WINSOCK::socket(WINSOCK::AF_INET, WINSOCK::SOCK_STREAM, WINSOCK::IPPROTO_TCP);
        WINSOCK::sockaddr_in at{};
        at.sin_family = WINSOCK::AF_INET;
        at.sin_addr.s_addr = WINSOCK::htonl(WINSOCK::INADDR_LOOPBACK);
        int len = sizeof at;
        WINSOCK::bind(listener_, reinterpret_cast<WINSOCK::sockaddr*>(&at), sizeof at);
        WINSOCK::listen(listener_, 0);
        WINSOCK::getsockname(listener_, reinterpret_cast<WINSOCK::sockaddr*>(&at), &len);
        port_ = WINSOCK::ntohs(at.sin_port);
        for (int i = 0; i < 16 && !full_; ++i) {
            const WINSOCK::SOCKET s = WINSOCK::socket(WINSOCK::AF_INET, WINSOCK::SOCK_STREAM, WINSOCK::IPPROTO_TCP);
            WINSOCK::u_long on = 1;
            WINSOCK::ioctlsocket(s, WINSOCK::FIONBIO, &on);
            WINSOCK::connect(s, reinterpret_cast<WINSOCK::sockaddr*>(&at), sizeof at);
            fillers_.push_back(s);
            WINSOCK::fd_set done;
            WINSOCK::WSAFDZero(&done);
            WINSOCK::WSAFDSet(s, &done);
            const WINSOCK::timeval wait = {0, 300000};
            full_ = WINSOCK::select(0, nullptr, &done, nullptr, &wait) == 0;
        }
    }
    ~cBlackHole()
    {
        for (WINSOCK::SOCKET s : fillers_)
            WINSOCK::closesocket(s);
        WINSOCK::closesocket(listener_);
    }
    // Accepts every connection waiting now, which makes room in the backlog
    // for the next request the system retries.
    void Serve()
    {
        WINSOCK::u_long on = 1;
        WINSOCK::ioctlsocket(listener_, WINSOCK::FIONBIO, &on);
        for (;;) {
            const WINSOCK::SOCKET s = WINSOCK::accept(listener_, nullptr, nullptr);
            if (s == WINSOCK::INVALID_SOCKET)
                return;
            fillers_.push_back(s);
        }
    }
    WORD Port() const { return port_; }
    bool Full() const { return full_; }

private:
    WINSOCK::SOCKET listener_;
    WORD port_ = 0;
    bool full_ = false;
    std::vector<WINSOCK::SOCKET> fillers_;
};

} // namespace

TEST_F(LoaderStep, AnAddressThatNeverAnswersNeitherFreezesNorHoldsQuit)
{
    cBlackHole hole;
    ASSERT_TRUE(hole.Full());
    config_.SetInt("server port", hole.Port());
    const std::string connecting = Connecting(hole.Port());

    // Every step returns while the connect is under way; the launcher keeps
    // drawing between them, and its Quit drops the connect at once.
    ASSERT_TRUE(steps_->Begin(false));
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(steps_->Step(fields_));
        ASSERT_EQ(steps_->GetStep(), cLoaderStep::STEP_CONNECT);
        ASSERT_TRUE(connection_.Connecting());
    }
    EXPECT_EQ(status_, connecting);
    steps_->Cancel();
    EXPECT_FALSE(connection_.Connecting());
    EXPECT_EQ(connection_.connected_, 0);
    EXPECT_EQ(steps_->GetStep(), cLoaderStep::STEP_IDLE);
    EXPECT_EQ(status_, connecting);
}

TEST_F(LoaderStep, ASlowServerIsWaitedFor)
{
    // The connect has no limit of its own: it waits, step after step, for as
    // long as the server takes, and succeeds once the server takes it.
    cBlackHole hole;
    ASSERT_TRUE(hole.Full());
    config_.SetInt("server port", hole.Port());
    ASSERT_TRUE(steps_->Begin(false));
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(steps_->Step(fields_));
        ASSERT_EQ(steps_->GetStep(), cLoaderStep::STEP_CONNECT);
    }
    // The server frees its backlog; the client's system retries its request
    // (after a second or more) and the connect ends there.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (steps_->GetStep() == cLoaderStep::STEP_CONNECT && std::chrono::steady_clock::now() < end) {
        hole.Serve();
        steps_->Step(fields_);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(steps_->GetStep(), cLoaderStep::STEP_LOGIN);
    EXPECT_TRUE(connection_.connected_);
    EXPECT_EQ(status_, Connecting(hole.Port()) + kLoginHead);
}
