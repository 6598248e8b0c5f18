#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "Client/graphics/g_modelmanager.h"
#include "Client/network/n_starbaseprocessor.h"
#include "Client/objects/o_hardpointminiinst.h"
#include "Client/objects/o_turretminiinst.h"
#include "Client/processing/p_spacestate.h"
#include "Client/userinterface/u_commoditymenu.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_treemenu.h"
#include "t_starbasefixture.h"

using NETWORK::cPacket;
using NETWORK::cStarBaseProcessor;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Builds a type-5 packet field by field.
struct cMessage
{
    explicit cMessage(BYTE sub) : packet(5) { packet.AppendByte(sub); }
    cMessage& B(BYTE v) { packet.AppendByte(v); return *this; }
    cMessage& I(DWORD v) { packet.AppendInt(v); return *this; }
    cMessage& F(float v) { packet.AppendFloat(v); return *this; }
    cMessage& S(const char* v) { packet.AppendString(v); return *this; }
    cMessage& Zeros(DWORD n) { for (DWORD i = 0; i < n; ++i) packet.AppendByte(0); return *this; }
    // Commodity record: id, three u32, five f32.
    cMessage& Commodity(DWORD id, float buying, float selling = 20, float uapb = 12, float uaps = 15, float mass = 4)
    {
        return I(id).I(6332).I(10000).F(buying).F(selling).F(uapb).F(uaps).F(mass);
    }
    // Hard point: kind, id, orientation, position, maximum turret size.
    cMessage& HardPoint(DWORD id) { return I(0).I(id).F(1).F(0).F(0).F(0).F(0).F(0).F(0).F(10); }
    // Turret: type, id, index.
    cMessage& Turret(DWORD id) { return I(0).I(id).I(1); }
    cPacket packet;
};

struct StarBaseProcessorTest : MENUTEST::cDockedFixture, ::testing::Test
{
    void Send(const cMessage& message)
    {
        cPacket copy = message.packet;
        copy.position_ = 1;
        processor.Process(5, resource.connection_.get(), &copy);
    }
    OBJECTS::cDockedShip& Ship() { return *Base().dockedShip; }

    cStarBaseProcessor processor;
};

TEST_F(StarBaseProcessorTest, PricesMoneyAndTheEndOfTheDownload)
{
    auto& base = Base();
    Send(cMessage(0).F(2.5f).F(1.5f).F(500));
    EXPECT_FLOAT_EQ(base.data->fuelBuyPrice, 2.5f);
    EXPECT_FLOAT_EQ(base.data->fuelSellPrice, 1.5f);
    EXPECT_FLOAT_EQ(base.user->money, 500);
    Send(cMessage(254).F(75));
    EXPECT_FLOAT_EQ(base.user->money, 75);
    base.downloading = 1;
    Send(cMessage(253));
    EXPECT_EQ(base.downloading, 0);
    base.verifying = 1;
    Send(cMessage(255).I(2));
    EXPECT_EQ(base.verifying, 0);
}

TEST_F(StarBaseProcessorTest, CommodityUpdatesCargoThenPrice)
{
    auto& cargo = Ship().cargo_;
    cargo[26] = 5;
    Send(cMessage(1).Commodity(26, 11).I(0));
    EXPECT_EQ(cargo.count(26), 0u);
    EXPECT_FLOAT_EQ(Base().data->commodities.at(26).buyingPrice, 11);
    Send(cMessage(1).Commodity(8, 3).I(0));
    EXPECT_TRUE(cargo.empty());
    Send(cMessage(1).Commodity(8, 3).I(40));
    EXPECT_EQ(cargo.at(8), 40u);
    EXPECT_EQ(Base().data->commodities.at(8).massPerUnit, 4.0f);
}

// A value only shown (UAPB, UAPS) is kept as sent; one the screens calculate
// with keeps the record out. The cargo amount is taken either way.
TEST_F(StarBaseProcessorTest, CommodityValuesAreRefusedOnlyWhereTheyAreCalculatedWith)
{
    const float kInf = std::numeric_limits<float>::infinity();
    struct sCase
    {
        const char* what;
        float buying, selling, uapb, uaps, mass;
        bool taken;
    } cases[] = {
        {"UAPB not a number", 3, 20, kNaN, 15, 4, true},
        {"UAPS infinite", 3, 20, 12, kInf, 4, true},
        {"buying price not a number", kNaN, 20, 12, 15, 4, false},
        {"selling price infinite", 3, kInf, 12, 15, 4, false},
        {"mass per unit not a number", 3, 20, 12, 15, kNaN, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto& commodities = Base().data->commodities;
        commodities.clear();
        Ship().cargo_.clear();
        Send(cMessage(1).Commodity(8, c.buying, c.selling, c.uapb, c.uaps, c.mass).I(40));
        EXPECT_EQ(Ship().cargo_[8], 40u);
        ASSERT_EQ(commodities.count(8), c.taken ? 1u : 0u);
        if (!c.taken)
            continue;
        const USERINTERFACE::sCommodityItem& item = commodities.at(8);
        const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        EXPECT_TRUE(same(item.uapbValue, c.uapb));
        EXPECT_TRUE(same(item.uapsValue, c.uaps));
    }
}

// The fuel prices and the money each stand on their own.
TEST_F(StarBaseProcessorTest, PricesAreTakenEachOnItsOwn)
{
    struct sCase
    {
        float buy, sell, money;
    } cases[] = {{kNaN, 1.5f, 500}, {2.5f, kNaN, 500}, {2.5f, 1.5f, kNaN}};
    for (const sCase& c : cases) {
        auto& base = Base();
        base.data->fuelBuyPrice = 7;
        base.data->fuelSellPrice = 7;
        base.user->money = 7;
        Send(cMessage(0).F(c.buy).F(c.sell).F(c.money));
        EXPECT_FLOAT_EQ(base.data->fuelBuyPrice, std::isnan(c.buy) ? 7 : c.buy);
        EXPECT_FLOAT_EQ(base.data->fuelSellPrice, std::isnan(c.sell) ? 7 : c.sell);
        EXPECT_FLOAT_EQ(base.user->money, std::isnan(c.money) ? 7 : c.money);
    }
}

// A ship kept at the station is listed with any type the model table holds
// a preview for; only a type past the table is refused.
TEST_F(StarBaseProcessorTest, DockedShipsOfEveryTypeTheModelTableHoldsAreListed)
{
    const DWORD past = GRAPHICS::cModelManager::kIndexes;
    struct sCase
    {
        DWORD type;
        bool listed;
    } cases[] = {{0, true}, {3, true}, {4, true}, {past - 1, true}, {past, false}, {0xFFFFFFFFu, false}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.type);
        auto& ships = Base().dockedShips;
        ships.clear();
        Send(cMessage(4).B(2).B(1).B(0).S("Kept").I(c.type).I(80).F(0).F(0).F(0).F(0).F(10));
        ASSERT_EQ(ships.size(), c.listed ? 1u : 0u);
        if (c.listed) {
            EXPECT_EQ(ships.front().shipType, c.type);
        }
    }
}

TEST_F(StarBaseProcessorTest, CommodityRecordRebuildsTheOpenCommodityTable)
{
    auto& base = Base();
    base.Execute(USERINTERFACE::cStarBaseInterface::MENU_COMMODITIES);
    base.downloading = 0;
    auto* screen = dynamic_cast<USERINTERFACE::cCommodityMenu*>(base.openMenu.get());
    ASSERT_NE(screen, nullptr);
    USERINTERFACE::cTreeBranch* group = screen->tree->GetCurrentBranch();
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(group->items.empty());
    DWORD id = group->items.front();
    Ship().cargo_[id] = 9;
    EXPECT_TRUE(screen->table->IsEmpty());
    Send(cMessage(1).Commodity(id, 3).I(0));
    ASSERT_FALSE(screen->table->IsEmpty());
    EXPECT_EQ(screen->table->rows.front().id, id);
    // Sold out: the amount column shows nothing carried.
    EXPECT_EQ(screen->table->rows.front().cells.at(1), "        0");
}

TEST_F(StarBaseProcessorTest, OffersAndHulls)
{
    auto& base = Base();
    Send(cMessage(2).I(3).I(4));
    Send(cMessage(2).I(3).I(4));
    Send(cMessage(3).I(1).I(2));
    Send(cMessage(2).I(5).I(0));   // no sixth energy kind
    Send(cMessage(3).I(7).I(0));
    EXPECT_EQ(base.converterOffers[3].size(), 1u);
    EXPECT_EQ(base.converterOffers[3].at(4).index_, 4u);
    EXPECT_EQ(base.tankOffers[1].at(2).type_, 1);
    size_t offers = 0;
    for (const auto& m : base.converterOffers)
        offers += m.size();
    for (const auto& m : base.tankOffers)
        offers += m.size();
    EXPECT_EQ(offers, 2u);

    Send(cMessage(4).B(0).S("Hauler").I(2).F(1).F(2).F(3).F(4).F(5).F(30));
    ASSERT_EQ(base.hullOffers.count(2), 1u);
    EXPECT_EQ(base.hullOffers.at(2).name_, "Hauler");
    EXPECT_FLOAT_EQ(base.hullOffers.at(2).previewdistance_, 30);

    Send(cMessage(4).B(2).B(1).B(9).S("Spare").I(1).I(77).F(0).F(0).F(0).F(0).F(12));
    Send(cMessage(4).B(2).B(1).B(0).S("Other").I(0).I(78).F(0).F(0).F(0).F(0).F(8));
    ASSERT_EQ(base.dockedShips.size(), 2u);
    EXPECT_EQ(base.dockedShips.front().shipId, 77u);
    EXPECT_EQ(base.dockedShips.front().name, "Spare");
    EXPECT_FLOAT_EQ(base.dockedShips.front().previewDistance, 12);
    Send(cMessage(4).B(2).B(0));
    EXPECT_TRUE(base.dockedShips.empty());

    Send(cMessage(4).B(3).F(100).F(0.02f));
    EXPECT_FLOAT_EQ(Ship().totalspace_, 100);
    EXPECT_NEAR(Ship().shipmass_, 50, 1e-3);
}

// The ship's space and mass: each value that is no number leaves its own
// field as it was and the other is still taken.
TEST_F(StarBaseProcessorTest, ShipSpaceAndMassAreTakenEachOnItsOwn)
{
    const float kInf = std::numeric_limits<float>::infinity();
    struct sCase { const char* what; float total, inverse, wanttotal, wantmass; } cases[] = {
        {"inverse mass 0: no mass", 120, 0, 120, 40},
        {"inverse mass too small for a mass", 140, 1e-45f, 140, 40},
        {"inverse mass not a number", 150, kNaN, 150, 40},
        {"inverse mass infinite", 160, kInf, 160, 40},
        {"space not a number", kNaN, 0.5f, 10, 2},
        {"space infinite", -kInf, 0.25f, 10, 4},
        {"negative inverse mass", 0, -0.5f, 0, -2},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ship().totalspace_ = 10;
        Ship().shipmass_ = 40;
        Send(cMessage(4).B(3).F(c.total).F(c.inverse));
        EXPECT_FLOAT_EQ(Ship().totalspace_, c.wanttotal);
        EXPECT_FLOAT_EQ(Ship().shipmass_, c.wantmass);
    }
}

TEST_F(StarBaseProcessorTest, LoadoutListsMountsAndEngine)
{
    OBJECTS::cDockedShip& ship = Ship();
    Send(cMessage(5).B(0).B(1).Zeros(48));
    Send(cMessage(5).B(1).B(1).I(2).I(0).I(0).I(31).F(100).F(10).Zeros(24));
    Send(cMessage(5).B(2).B(1).HardPoint(4));
    EXPECT_EQ(ship.converters_.size(), 1u);
    ASSERT_EQ(ship.tanks_.size(), 1u);
    ASSERT_EQ(ship.hardpoints_.size(), 1u);

    Send(cMessage(5).B(1).B(2).I(2).I(31).F(55));
    EXPECT_FLOAT_EQ(ship.tanks_.front().level_, 55);

    Send(cMessage(5).B(3).B(1).B(1).I(9).Turret(60));   // no hard point 9
    EXPECT_TRUE(ship.turrets_.empty());
    EXPECT_EQ(ship.hardpoints_.front().turret_, nullptr);
    Send(cMessage(5).B(4).B(1).B(1).I(4).I(0).I(1).I(0).I(70));   // hard point without turret
    EXPECT_TRUE(ship.weapons_.empty());

    Send(cMessage(5).B(3).B(1).B(1).I(4).Turret(61));
    Send(cMessage(5).B(3).B(1).B(0).Turret(62));
    ASSERT_NE(ship.hardpoints_.front().turret_, nullptr);
    EXPECT_EQ(ship.hardpoints_.front().turret_->id_, 61u);
    EXPECT_EQ(ship.turrets_.size(), 1u);

    Send(cMessage(5).B(4).B(1).B(0).I(1).I(2).I(99).I(7));
    ASSERT_EQ(ship.weapons_.size(), 1u);
    EXPECT_EQ(ship.weapons_.front().type_, 1u);
    EXPECT_EQ(ship.weapons_.front().index_, 2u);
    EXPECT_EQ(ship.weapons_.front().id_, 7u);
    Send(cMessage(5).B(4).B(1).B(1).I(4).I(0).I(1).I(0).I(71));
    ASSERT_NE(ship.hardpoints_.front().turret_->weapon_, nullptr);
    EXPECT_EQ(ship.hardpoints_.front().turret_->weapon_->id_, 71u);

    Send(cMessage(5).B(5).B(0).I(0).I(3));
    EXPECT_EQ(ship.engineindex_, 3u);
    Send(cMessage(5).B(6).B(1).I(0).I(1).I(30));
    ASSERT_EQ(ship.ammo_.size(), 1u);
    EXPECT_EQ(ship.ammo_.front().count_, 30u);

    for (BYTE kind = 0; kind <= 6; ++kind)
        Send(cMessage(5).B(kind).B(0));
    EXPECT_TRUE(ship.converters_.empty() && ship.tanks_.empty() && ship.hardpoints_.empty() &&
                ship.turrets_.empty() && ship.weapons_.empty() && ship.ammo_.empty());
}

// Cut short, not a number, or outside the docked state: nothing changes.
TEST_F(StarBaseProcessorTest, UnusablePacketsChangeNothing)
{
    auto& base = Base();
    OBJECTS::cDockedShip& ship = Ship();
    Send(cMessage(5).B(1).B(1).I(2).I(0).I(0).I(31).F(100).F(10).Zeros(24));
    Send(cMessage(5).B(2).B(1).HardPoint(4));
    ship.cargo_[8] = 3;
    base.verifying = 1;

    std::vector<cMessage> bad;
    bad.push_back(cMessage(0).F(2).F(2));
    bad.push_back(cMessage(1).Commodity(8, 3));                    // no amount
    bad.push_back(cMessage(2).I(1));
    bad.push_back(cMessage(4).B(0).S("Hauler").I(9).F(1).F(2).F(3).F(4).F(5).F(30));   // no such hull
    bad.push_back(cMessage(4).B(2).B(1).B(9).S("Spare").I(1));
    bad.push_back(cMessage(4).B(3).F(100));                         // no inverse mass
    bad.push_back(cMessage(5).B(1).B(2).I(2).I(31).F(kNaN));
    bad.push_back(cMessage(5).B(1).B(2).I(2).I(31));
    bad.push_back(cMessage(5).B(3).B(1).B(1).I(4).I(0));
    bad.push_back(cMessage(5).B(4).B(1).B(0).I(1).I(2).I(99));
    bad.push_back(cMessage(5).B(5).B(0).I(3));
    bad.push_back(cMessage(5).B(1));
    bad.push_back(cMessage(254).F(std::numeric_limits<float>::infinity()));
    bad.push_back(cMessage(254));
    bad.push_back(cMessage(255).B(1));
    for (cMessage& message : bad)
        Send(message);

    EXPECT_FLOAT_EQ(base.data->fuelSellPrice, 1.0f);
    EXPECT_FLOAT_EQ(base.user->money, 100.0f);
    EXPECT_EQ(ship.cargo_.at(8), 3u);
    EXPECT_TRUE(base.data->commodities.empty());
    EXPECT_TRUE(base.converterOffers[1].empty());
    EXPECT_TRUE(base.hullOffers.empty());
    EXPECT_TRUE(base.dockedShips.empty());
    EXPECT_EQ(ship.totalspace_, 0.0f);
    EXPECT_EQ(ship.shipmass_, 0.0f);
    EXPECT_FLOAT_EQ(ship.tanks_.front().level_, 10);
    EXPECT_EQ(ship.hardpoints_.front().turret_, nullptr);
    EXPECT_TRUE(ship.weapons_.empty());
    EXPECT_EQ(ship.engineindex_, 0u);
    EXPECT_EQ(base.verifying, 1);

    // In space there is no star base to write to.
    delete resource.state_;
    resource.state_ = new PROCESSING::cSpaceState();
    Send(cMessage(254).F(5));
    Send(cMessage(1).Commodity(8, 3).I(0));
}

} // namespace
