/*
 * Wires the client's network side into its own cResource and drives it together with the local
 * test server from one thread. The constructor starts Winsock, points g_resource at this resource,
 * and builds the parser with the login processor on channel 0, the connection and a loading screen
 * whose game set-up hook calls CreateGameObjects. Until alternates server rounds with connection
 * polls. LogIn sends the version and then the credentials, and EnterSpace starts the server, logs
 * in and steps the loading screen until the handshake is done and a space state exists.
 */
#include "support/t_liveclient.h"

#include <chrono>
#include <thread>

#include "Client/network/n_clientconnection.h"
#include "Client/network/n_loginprocessor.h"
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_spacestate.h"
#include "Shared/math/m_md5.h"
#include "Shared/network/n_packetparser.h"
#include "platform/winsock/ws_winsock.h"

namespace TESTSUPPORT {

cLiveClient::cLiveClient(const DEVSERVER::sConfig& config) : server(config)
{
    WINSOCK::WSADATA data;
    WINSOCK::WSAStartup(0x0101, &data);
    // Everything built below reads the global resource, so it must point here first; the
    // destructor sets it back to null.
    PROCESSING::g_resource = &resource;
    resource.parser_.reset(new NETWORK::cPacketParser(nullptr));
    resource.loginprocessor_ = new NETWORK::cLoginProcessor();
    resource.parser_->AddParselet(resource.loginprocessor_, 0);
    resource.connection_.reset(new NETWORK::cClientConnection(resource.parser_.get()));
    resource.loadinit_.reset(new PROCESSING::cLoadInit());
    // The game's second start-up stage runs once per process; each live test
    // is a game of its own, so its loading screen runs the stage's work.
    resource.loadinit_->initgame_ = [this] {
        resource.CreateGameObjects();
        return true;
    };
}

cLiveClient::~cLiveClient()
{
    // The parser goes before the connection in shut-down; here the
    // members' own order is enough.
    PROCESSING::g_resource = nullptr;
}

bool cLiveClient::Until(const std::function<bool()>& done, float dt)
{
    // At most 3000 rounds with a 200 µs pause each; at the default dt that gives the server up to
    // 30 simulated seconds.
    for (int i = 0; i < 3000; ++i) {
        server.Step(dt);
        resource.connection_->Poll();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

DWORD cLiveClient::LogIn(const std::string& user, const std::string& password)
{
    NETWORK::cClientConnection& connection = *resource.connection_;
    NETWORK::cLoginProcessor& login = *resource.loginprocessor_;
    connection.Connect("127.0.0.1", server.Port());
    // A failed connect returns 0, the same value as a login that never got an answer.
    if (connection.connected_ != 1)
        return 0;
    NETWORK::cPacket version(0);
    version.AppendByte(0);
    const BYTE ours[4] = {0, 0, 1, 50};
    version.AppendBytes(ours, 4);
    connection.Send(version);
    if (!Until([&] { return login.verifyresult_ != 0; }))
        return 0;
    NETWORK::cPacket credentials(0);
    credentials.AppendByte(1);
    credentials.AppendString(user);
    // The password is hashed, the challenge is appended in decimal, and the result is hashed
    // again, so the plain password is never sent.
    credentials.AppendString(MATH::Md5Hex(MATH::Md5Hex(password) + std::to_string(login.challenge_)));
    connection.Send(credentials);
    // A timeout is not reported separately; loginresult_ simply stays 0.
    Until([&] { return login.loginresult_ != 0; });
    return login.loginresult_;
}

::testing::AssertionResult cLiveClient::EnterSpace()
{
    if (!server.Start())
        return ::testing::AssertionFailure() << server.Error();
    const DWORD result = LogIn("demo", "demo");
    if (result != 1)
        return ::testing::AssertionFailure() << "login result " << result;
    // The second start-up stage registers the packet processors.
    PROCESSING::cLoadInit& screen = *resource.loadinit_;
    // The screen is stepped by hand in the frame loop's order before polling, so the handshake
    // processors exist when its packets arrive.
    screen.Update();
    screen.Render();
    screen.Update();
    // Both conditions must hold at once; a finished flag without a space state still counts as a
    // failure.
    if (!Until([&] { return Flag() == PROCESSING::cLoadInit::HANDSHAKE_DONE && PROCESSING::SpaceState() != nullptr; }))
        return ::testing::AssertionFailure() << "not in space, flag " << int(Flag());
    return ::testing::AssertionSuccess();
}

BYTE cLiveClient::Flag() const
{
    // loadinit_ is created in the constructor, so it is set for the client's whole life.
    return resource.loadinit_->handshake_;
}

} // namespace TESTSUPPORT
