// The client against the local test server on 127.0.0.1, in this thread:
// docking downloads the star base into the interface, a trade is answered,
// and "Launch Ship" takes the client back into space.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_loginprocessor.h"
#include "Client/objects/o_dockedship.h"
#include "Client/processing/p_dockingstate.h"
#include "Client/processing/p_loadinit.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/userinterface/u_starbaseinterface.h"
#include "Client/userinterface/u_starbaseuser.h"
#include "Client/userinterface/u_textmenu.h"
#include "Shared/math/m_md5.h"
#include "Shared/network/n_packetparser.h"
#include "support/t_liveclient.h"
#include "tools/devserver/ds_server.h"

using namespace PROCESSING;

namespace {

struct LiveStarBaseTest : ::testing::Test, TESTSUPPORT::cLiveClient
{
    LiveStarBaseTest() : TESTSUPPORT::cLiveClient(Config()) {}
    ~LiveStarBaseTest() override
    {
        delete resource.state_;
        resource.state_ = nullptr;
    }

    static DEVSERVER::sConfig Config()
    {
        DEVSERVER::sConfig c;
        c.port = 0;
        c.accounts = "t_livestarbase_accounts.txt";
        std::remove(c.accounts.c_str());
        return c;
    }
};

TEST_F(LiveStarBaseTest, DockTradeAndLaunch)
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

    // The second start-up stage registers the packet processors.
    cLoadInit& screen = *resource.loadinit_;
    screen.Update();
    screen.Render();
    screen.Update();
    ASSERT_TRUE(Until([&] { return Flag() == cLoadInit::HANDSHAKE_DONE && SpaceState() != nullptr; }));

    NETWORK::cPacket dock(4);
    dock.AppendByte(0);
    dock.AppendInt(1);
    dock.AppendInt(1);
    connection.Send(dock);
    ASSERT_TRUE(Until([&] { return DockedState() != nullptr && Flag() == cLoadInit::HANDSHAKE_DONE; }));
    USERINTERFACE::cStarBaseInterface& base = *DockedState()->starbase_;
    EXPECT_FLOAT_EQ(base.user->money, DEVSERVER::cStarBase::kStartMoney);
    EXPECT_EQ(base.dockedShip->cargo_.at(26), 10u);

    // Buy one unit of iron as the commodity sheet would.
    NETWORK::cPacket iron(5);
    iron.AppendByte(1);
    iron.AppendInt(26);
    iron.AppendByte(0);
    iron.AppendInt(1);
    base.verifying = 1;
    connection.Send(iron);
    ASSERT_TRUE(Until([&] { return base.verifying == 0; }));
    EXPECT_EQ(base.dockedShip->cargo_.at(26), 11u);

    // "Launch Ship" is the main menu's last entry.
    auto* menu = dynamic_cast<USERINTERFACE::cTextMenu*>(base.openMenu.get());
    ASSERT_NE(menu, nullptr);
    menu->selected = DWORD(menu->items.size() - 1);
    base.OnKey(0, 0);
    ASSERT_TRUE(Until([&] { return SpaceState() != nullptr && Flag() == cLoadInit::HANDSHAKE_DONE; }));
    EXPECT_EQ(server.Session(0).lasthandshakeerror_, "");
}

} // namespace
