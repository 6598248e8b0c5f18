// The client against the local test server on 127.0.0.1, in this thread,
// end to end through the client's own code: a chat line and "#gather" from
// the console come back into it; targeting the Wanderer within its range
// makes it fire back and the player's hull falls; from farther off the fire
// key's missiles wear the Wanderer down until it is removed, and docking
// then shows the missiles left.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_loginprocessor.h"
#include "Client/objects/o_ammo.h"
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_usershipcontroler.h"
#include "Shared/math/m_md5.h"
#include "Shared/network/n_packetparser.h"
#include "support/t_liveclient.h"
#include "tools/devserver/ds_server.h"

using namespace PROCESSING;
using DEVSERVER::cPlayerShip;
using DEVSERVER::cWorld;

namespace {

const DWORD kWanderer = 101;
const DWORD kFireAction = 14;

struct LiveCombatTest : ::testing::Test, TESTSUPPORT::cLiveClient
{
    LiveCombatTest() : TESTSUPPORT::cLiveClient(Config()) {}
    ~LiveCombatTest() override
    {
        delete resource.state_;
        resource.state_ = nullptr;
    }

    static DEVSERVER::sConfig Config()
    {
        DEVSERVER::sConfig c;
        c.port = 0;
        c.accounts = "t_livecombat_accounts.txt";
        std::remove(c.accounts.c_str());
        return c;
    }

    // Frames of the game as the frame loop plays them in space (the
    // universe moves the ships, fires and reports), each with a server
    // round, until done() or a bounded time.
    bool Play(const std::function<bool()>& done)
    {
        const float dt = 0.02f;
        for (int i = 0; i < 3000; ++i) {
            server.Step(dt);
            resource.connection_->Poll();
            if (cSpaceState* space = SpaceState())
                space->universe_->Update(dt);
            resource.gameclock_ = server.Clock();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    // Typed into the console and entered.
    void Type(const std::string& line)
    {
        USERINTERFACE::GAUGES::cConsole& console = *resource.console_;
        console.OnKey(0, 0);
        for (char c : line + "\n")
            if (!console.Type(c))
                break;
    }
    bool InConsole(const std::string& line) const
    {
        const auto& history = resource.console_->History();
        return std::find(history.begin(), history.end(), line) != history.end();
    }

    OBJECTS::cUserShip& User() { return *SpaceState()->usership_; }
    // Puts the player's ship on the line through the station, nose to it,
    // until the server has its report.
    bool MoveTo(float z)
    {
        MATH::sMovementState at{};
        at.orientation = MATH::cQuaternion();
        at.position = MATH::cVector3(0.0f, 0.0f, z);
        User().movement_.SetState(at);
        return Play([&] { return server.Session(0).combat_->Player().position.z == z; });
    }
    OBJECTS::cNetworkShip* Wanderer()
    {
        return SpaceState() ? SpaceState()->universe_->FindNetworkShip(kWanderer) : nullptr;
    }
    std::string ServerLog() const
    {
        std::string all;
        for (const std::string& line : server.LogLines())
            all += line + "\n";
        return all;
    }
};

TEST_F(LiveCombatTest, ChatFireAndBeFiredAt)
{
    ASSERT_TRUE(server.Start()) << server.Error();
    NETWORK::cClientConnection& connection = *resource.connection_;
    NETWORK::cLoginProcessor& login = *resource.loginprocessor_;
    connection.Connect("127.0.0.1", server.Port());
    ASSERT_EQ(connection.connected_, 1);
    NETWORK::cPacket version(0);
    version.AppendByte(0);
    const BYTE ours[4] = {0, 0, 1, 50};
    version.AppendBytes(ours, 4);
    connection.Send(version);
    ASSERT_TRUE(Until([&] { return login.verifyresult_ != 0; }));
    NETWORK::cPacket credentials(0);
    credentials.AppendByte(1);
    credentials.AppendString("demo");
    credentials.AppendString(MATH::Md5Hex(MATH::Md5Hex("demo") + std::to_string(login.challenge_)));
    connection.Send(credentials);
    ASSERT_TRUE(Until([&] { return login.loginresult_ == 1; }));
    cLoadInit& screen = *resource.loadinit_;
    screen.Update();
    screen.Render();
    screen.Update();
    ASSERT_TRUE(Until([&] { return Flag() == cLoadInit::HANDSHAKE_DONE && SpaceState() != nullptr; }));
    ASSERT_TRUE(Play([&] { return Wanderer() != nullptr; }));
    ASSERT_EQ(User().ammo_.size(), 1u);

    // Chat comes back as the server's line; "#gather" also as its command.
    Type("hello all");
    ASSERT_TRUE(Play([&] { return InConsole("demo: hello all"); }));
    Type("#gather");
    ASSERT_TRUE(Play([&] { return InConsole("You have hit a wormhole"); }));
    EXPECT_TRUE(InConsole(">#gather"));
    EXPECT_TRUE(InConsole("demo: #gather"));

    // Target the Wanderer as the targeting key does, within its range: it
    // fires back until the shield gives out and the hull falls.
    OBJECTS::cUserShip& own = User();
    ASSERT_TRUE(MoveTo(100.0f));
    own.targetmode_ = 1;
    own.targetid_ = kWanderer;
    NETWORK::cPacket target(2);
    target.AppendByte(4);
    target.AppendByte(1);
    target.AppendInt(kWanderer);
    connection.Send(target);
    ASSERT_TRUE(Play([&] { return Wanderer() && Wanderer()->targetmode_ == 255; }));
    ASSERT_TRUE(Play([&] { return own.hull_ < cPlayerShip::kHullMax; })) << ServerLog();

    // Out of its range it stops, but the missiles reach it. Hold the fire
    // key: they wear it down, the client sees its status fall, then its
    // removal.
    ASSERT_TRUE(MoveTo(-200.0f));
    ASSERT_TRUE(Play([&] { return Wanderer() && Wanderer()->targetmode_ == 0; })) << ServerLog();
    SpaceState()->controler_->OnKey(kFireAction, 0);
    ASSERT_TRUE(Play([&] { return !Wanderer() || Wanderer()->shield_ < cWorld::kStartShield; })) << ServerLog();
    ASSERT_TRUE(Play([&] { return Wanderer() == nullptr; })) << ServerLog();
    ASSERT_NE(SpaceState(), nullptr) << ServerLog();
    SpaceState()->controler_->OnKey(kFireAction, 2);
    EXPECT_LT(own.ammo_.empty() ? 0u : own.ammo_.front().count_, cPlayerShip::kStartMissiles);

    // Docked, the star base shows the missiles the server left aboard.
    ASSERT_TRUE(Play([&] { return server.Session(0).combat_->Missiles() < cPlayerShip::kStartMissiles; }));
    NETWORK::cPacket dock(4);
    dock.AppendByte(0);
    dock.AppendInt(1);
    dock.AppendInt(1);
    connection.Send(dock);
    ASSERT_TRUE(Until([&] { return DockedState() != nullptr && Flag() == cLoadInit::HANDSHAKE_DONE; }));
    ASSERT_TRUE(Until([&] { return !DockedState()->starbase_->downloading; }));
    const DWORD left = server.Session(0).playership_->Missiles();
    EXPECT_LT(left, cPlayerShip::kStartMissiles);
    const auto* missiles = DockedState()->starbase_->dockedShip->FindAmmo(0, 0);
    ASSERT_NE(missiles, nullptr);
    EXPECT_EQ(missiles->count_, left);
    EXPECT_EQ(server.Session(0).lasthandshakeerror_, "");
}

} // namespace
