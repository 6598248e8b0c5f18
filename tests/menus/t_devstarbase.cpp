#include <gtest/gtest.h>
#include <cmath>
#include "Client/network/n_starbaseprocessor.h"
#include "Client/objects/o_hardpointminiinst.h"
#include "Client/objects/o_turretminiinst.h"
#include "t_starbasefixture.h"
#include "tools/devserver/ds_starbase.h"

using DEVSERVER::cStarBase;
using NETWORK::cPacket;

namespace {

// A screen that records the results it is handed.
class cResultScreen : public USERINTERFACE::cGuiElement
{
public:
    cResultScreen() : cGuiElement(nullptr, 0, MATH::cVector2(0, 0), MATH::cVector2(1, 0.75f)) {}
    void Render() override {}
    void Update(float) override {}
    void OnTransactionResult(int result) override { results.push_back(result); }
    std::vector<int> results;
};

// The test server's star base talking to the client's processor in one
// thread: what the server sends is handed straight to the client.
struct DevStarBaseTest : MENUTEST::cDockedFixture, ::testing::Test
{
    void Deliver(const cStarBase::tPackets& packets)
    {
        for (cPacket packet : packets) {
            ASSERT_FALSE(packet.Overflowed());
            ASSERT_EQ(packet.data_[0], 5);
            packet.position_ = 1;
            processor.Process(5, resource.connection_.get(), &packet);
        }
    }
    // A client request: type 5, then the bytes the test appends.
    void Request(const cPacket& request)
    {
        cStarBase::tPackets out;
        EXPECT_TRUE(server.Receive(request, out));
        Deliver(out);
    }
    static cPacket Trade(BYTE code, BYTE sell, DWORD type, DWORD index, DWORD quantity)
    {
        cPacket p(5);
        p.AppendByte(code);
        p.AppendByte(sell);
        p.AppendInt(type);
        p.AppendInt(index);
        p.AppendInt(quantity);
        return p;
    }

    cStarBase server;
    NETWORK::cStarBaseProcessor processor;
};

TEST_F(DevStarBaseTest, DownloadFillsTheInterfaceAndEndsTheWait)
{
    auto& base = Base();
    base.downloading = 1;
    cStarBase::tPackets out;
    server.Enter(out);
    Deliver(out);
    EXPECT_EQ(base.downloading, 0);
    EXPECT_FLOAT_EQ(base.user->money, cStarBase::kStartMoney);
    EXPECT_FLOAT_EQ(base.data->fuelBuyPrice, cStarBase::kFuelBuyPrice);
    EXPECT_EQ(base.data->commodities.size(), 3u);
    OBJECTS::cDockedShip& ship = *base.dockedShip;
    EXPECT_EQ(ship.cargo_.at(26), 10u);
    EXPECT_FLOAT_EQ(ship.totalspace_, cStarBase::kTotalSpace);
    EXPECT_NEAR(ship.shipmass_, 50.0f, 1e-3);
    EXPECT_EQ(ship.converters_.size(), 1u);
    ASSERT_EQ(ship.tanks_.size(), 1u);
    EXPECT_FLOAT_EQ(ship.tanks_.front().capacity_, cStarBase::kFuelCapacity);
    ASSERT_EQ(ship.hardpoints_.size(), 1u);
    ASSERT_NE(ship.hardpoints_.front().turret_, nullptr);
    EXPECT_EQ(ship.weapons_.size(), 1u);
    EXPECT_EQ(ship.ammo_.size(), 1u);
    // Entering again gives the same loadout, not a second copy.
    out.clear();
    server.Enter(out);
    Deliver(out);
    EXPECT_EQ(ship.converters_.size(), 1u);
    EXPECT_EQ(ship.weapons_.size(), 1u);
}

TEST_F(DevStarBaseTest, TransactionsAnswerWithDataAndAResult)
{
    auto& base = Base();
    cStarBase::tPackets out;
    server.Enter(out);
    Deliver(out);
    boost::shared_ptr<cResultScreen> screen(new cResultScreen());
    base.openMenu = screen;
    base.openMenuId = USERINTERFACE::cStarBaseInterface::MENU_FUEL;

    // Commodities: buy 5 iron, then more than the credits allow, then more
    // than the space allows.
    cPacket iron(5);
    iron.AppendByte(1);
    iron.AppendInt(26);
    iron.AppendByte(0);
    iron.AppendInt(5);
    base.verifying = 1;
    Request(iron);
    EXPECT_EQ(base.verifying, 0);
    EXPECT_EQ(base.dockedShip->cargo_.at(26), 15u);
    EXPECT_FLOAT_EQ(base.user->money, cStarBase::kStartMoney - 5 * 24.0f);
    cPacket gold(5);
    gold.AppendByte(1);
    gold.AppendInt(79);
    gold.AppendByte(0);
    gold.AppendInt(1000);
    Request(gold);
    cPacket hydrogen(5);
    hydrogen.AppendByte(1);
    hydrogen.AppendInt(1);
    hydrogen.AppendByte(0);
    hydrogen.AppendInt(90);
    Request(hydrogen);
    EXPECT_EQ(screen->results, (std::vector<int>{0, 1, 2}));

    // Fuel: sell 100 units; the tank level follows.
    cPacket fuel(5);
    fuel.AppendByte(0);
    fuel.AppendByte(1);
    fuel.AppendFloat(100);
    Request(fuel);
    EXPECT_FLOAT_EQ(base.dockedShip->tanks_.front().level_, cStarBase::kFuelCapacity / 2 - 100);

    // A weapon bought shows up loose; ammunition sold goes.
    Request(Trade(9, 0, 1, 2, 1));
    EXPECT_EQ(base.dockedShip->weapons_.size(), 2u);
    EXPECT_EQ(base.dockedShip->weapons_.back().type_, 1u);
    Request(Trade(13, 1, 0, 0, 20));
    EXPECT_TRUE(base.dockedShip->ammo_.empty());
    Request(Trade(13, 1, 0, 0, 1));   // none left to sell
    EXPECT_EQ(screen->results.size(), 7u);
    EXPECT_EQ(screen->results.back(), 3);

    // A request cut short still ends the client's wait.
    cPacket cut(5);
    cut.AppendByte(3);
    cut.AppendByte(0);
    base.verifying = 1;
    Request(cut);
    EXPECT_EQ(base.verifying, 0);
    EXPECT_EQ(screen->results.back(), 3);
}

TEST_F(DevStarBaseTest, OfferRequestsEndWithTheDownloadEnd)
{
    auto& base = Base();
    struct { BYTE code; BYTE arg; } requests[] = {{2, 3}, {4, 1}, {4, 6}, {6, 0}, {6, 2}, {2, 9}};
    for (const auto& r : requests) {
        cPacket p(5);
        p.AppendByte(r.code);
        p.AppendByte(r.arg);
        base.downloading = 1;
        Request(p);
        EXPECT_EQ(base.downloading, 0) << int(r.code) << " " << int(r.arg);
    }
    EXPECT_EQ(base.converterOffers[3].size(), 2u);
    EXPECT_EQ(base.tankOffers[1].size(), 2u);
    EXPECT_EQ(base.hullOffers.size(), 4u);
    ASSERT_EQ(base.dockedShips.size(), 1u);
    EXPECT_EQ(base.dockedShips.front().shipId, 77u);
    cStarBase::tPackets out;
    EXPECT_FALSE(server.Receive(cPacket(4), out));
}

} // namespace
