#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_textobject.h"
#include "Client/network/n_starbaseprocessor.h"
#include "Client/objects/o_hardpointminiinst.h"
#include "Client/objects/o_turretminiinst.h"
#include "Client/processing/p_spacestate.h"
#include "Client/userinterface/u_commoditymenu.h"
#include "Client/userinterface/u_commodityselectmenu.h"
#include "Client/userinterface/u_fuelmenu.h"
#include "Client/userinterface/u_scrollmenu.h"
#include "Client/userinterface/u_tablemenu.h"
#include "Client/userinterface/u_traderequest.h"
#include "Client/userinterface/u_treemenu.h"
#include "t_starbasefixture.h"

using NETWORK::cPacket;
using NETWORK::cStarBaseProcessor;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Equal, or both not a number.
bool Same(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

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

// Prices, masses and money are only shown: a record or value that is not a
// number is kept as sent, and the screens show it as such.
TEST_F(StarBaseProcessorTest, CommodityRecordsAreKeptAsSent)
{
    struct sCase
    {
        const char* what;
        float buying, selling, uapb, uaps, mass;
    } cases[] = {
        {"UAPB not a number", 3, 20, kNaN, 15, 4},
        {"UAPS infinite", 3, 20, 12, kInf, 4},
        {"buying price not a number", kNaN, 20, 12, 15, 4},
        {"selling price infinite", 3, kInf, 12, 15, 4},
        {"mass per unit not a number", 3, 20, 12, 15, kNaN},
        {"all at once", -kInf, kNaN, kNaN, -kInf, kInf},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto& commodities = Base().data->commodities;
        commodities[8].buyingPrice = 99;   // an older record is replaced
        Ship().cargo_.clear();
        Send(cMessage(1).Commodity(8, c.buying, c.selling, c.uapb, c.uaps, c.mass).I(40));
        EXPECT_EQ(Ship().cargo_[8], 40u);
        ASSERT_EQ(commodities.count(8), 1u);
        const USERINTERFACE::sCommodityItem& item = commodities.at(8);
        EXPECT_TRUE(Same(item.buyingPrice, c.buying));
        EXPECT_TRUE(Same(item.sellingPrice, c.selling));
        EXPECT_TRUE(Same(item.uapbValue, c.uapb));
        EXPECT_TRUE(Same(item.uapsValue, c.uaps));
        EXPECT_TRUE(Same(item.massPerUnit, c.mass));
    }
}

TEST_F(StarBaseProcessorTest, FuelPricesAndMoneyAreKeptAsSent)
{
    struct sCase
    {
        float buy, sell, money, later;   // `later`: the money of sub-type 254
    } cases[] = {{kNaN, 1.5f, 500, 75}, {2.5f, -kInf, 500, kNaN}, {2.5f, 1.5f, kNaN, kInf}, {kInf, kNaN, -kInf, 3}};
    for (const sCase& c : cases) {
        auto& base = Base();
        base.data->fuelBuyPrice = 7;
        base.data->fuelSellPrice = 7;
        base.user->money = 7;
        Send(cMessage(0).F(c.buy).F(c.sell).F(c.money));
        EXPECT_TRUE(Same(base.data->fuelBuyPrice, c.buy));
        EXPECT_TRUE(Same(base.data->fuelSellPrice, c.sell));
        EXPECT_TRUE(Same(base.user->money, c.money));
        Send(cMessage(254).F(c.later));
        EXPECT_TRUE(Same(base.user->money, c.later));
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

// Values kept as sent reach the screens, which show them as they are.
TEST_F(StarBaseProcessorTest, ValuesThatAreNotNumbersAreShownAsSuch)
{
    auto& base = Base();
    Send(cMessage(0).F(kNaN).F(kInf).F(kNaN));
    Send(cMessage(4).B(3).F(kInf).F(0));
    EXPECT_EQ(base.StatusLine(), "Cash: nan  Ship Space (Free/Total): inf/inf  Ship Mass: inf");

    base.Execute(USERINTERFACE::cStarBaseInterface::MENU_COMMODITIES);
    base.downloading = 0;
    auto* screen = dynamic_cast<USERINTERFACE::cCommodityMenu*>(base.openMenu.get());
    ASSERT_NE(screen, nullptr);
    const DWORD id = screen->tree->GetCurrentBranch()->items.front();
    Send(cMessage(1).Commodity(id, kNaN, kInf, 12, 15, -kInf).I(9));
    ASSERT_EQ(screen->table->rows.size(), 2u);
    const std::vector<std::string> shown(screen->table->rows[0].cells.begin() + 3, screen->table->rows[0].cells.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"     -inf", "      nan", "      inf"}));   // MP, PB, PS
    EXPECT_EQ(screen->table->rows[1].cells.at(1), "      nan");   // value of the cargo
    EXPECT_EQ(screen->table->rows[1].cells.at(3), "     -inf");   // its mass

    base.Execute(USERINTERFACE::cStarBaseInterface::MENU_MAIN);
    base.Execute(USERINTERFACE::cStarBaseInterface::MENU_FUEL);
    auto* fuel = dynamic_cast<USERINTERFACE::cFuelMenu*>(base.openMenu.get());
    ASSERT_NE(fuel, nullptr);
    fuel->Update(0.1f);
    base.Update(0.1f);
    auto shownAt = [&](DWORD n) { return fuel->texts->Elements().at(n).text; };
    EXPECT_EQ(shownAt(2), "nan");   // buy price
    EXPECT_EQ(shownAt(4), "inf");   // sell price
    EXPECT_EQ(shownAt(5), "nan");   // value of the exchange, at the buy price
    EXPECT_EQ(fuel->slider->level, 0.0f);
}

// The ship's space and mass are only shown, or feed the free space whose
// users check it: both are kept as sent, the mass being 1 / inverse mass
// whatever that gives.
TEST_F(StarBaseProcessorTest, ShipSpaceAndMassAreKeptAsSent)
{
    struct sCase { const char* what; float total, inverse, wanttotal, wantmass; } cases[] = {
        {"inverse mass 0", 120, 0, 120, kInf},
        {"inverse mass too small for a mass", 140, 1e-45f, 140, kInf},
        {"inverse mass not a number", 150, kNaN, 150, kNaN},
        {"inverse mass infinite", 160, kInf, 160, 0},
        {"space not a number", kNaN, 0.5f, kNaN, 2},
        {"space infinite", -kInf, 0.25f, -kInf, 4},
        {"negative inverse mass", 0, -0.5f, 0, -2},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ship().totalspace_ = 10;
        Ship().shipmass_ = 40;
        Send(cMessage(4).B(3).F(c.total).F(c.inverse));
        EXPECT_TRUE(Same(Ship().totalspace_, c.wanttotal)) << Ship().totalspace_;
        EXPECT_TRUE(Same(Ship().shipmass_, c.wantmass)) << Ship().shipmass_;
        // The status line shows them as they are.
        EXPECT_NE(Base().StatusLine().find("Ship Mass: "), std::string::npos);
    }
}

// The preview draws nothing at a distance that is not a number, and nothing
// else uses it: a hull offer replaces the older one of its type and a docked
// ship is listed whatever its preview distance.
TEST_F(StarBaseProcessorTest, PreviewDistancesAreKeptAsSent)
{
    auto& base = Base();
    for (float distance : {kNaN, kInf, -kInf, 0.0f}) {
        SCOPED_TRACE(distance);
        Send(cMessage(4).B(0).S("Old").I(1).F(1).F(2).F(3).F(4).F(5).F(30));
        Send(cMessage(4).B(0).S("New").I(1).F(kNaN).F(2).F(kInf).F(4).F(5).F(distance));
        ASSERT_EQ(base.hullOffers.count(1), 1u);
        EXPECT_EQ(base.hullOffers.at(1).name_, "New");
        EXPECT_TRUE(Same(base.hullOffers.at(1).previewdistance_, distance));

        Send(cMessage(4).B(2).B(0));
        Send(cMessage(4).B(2).B(1).B(0).S("Kept").I(2).I(81).F(kNaN).F(0).F(kInf).F(0).F(distance));
        ASSERT_EQ(base.dockedShips.size(), 1u);
        EXPECT_EQ(base.dockedShips.front().shipId, 81u);
        EXPECT_TRUE(Same(base.dockedShips.front().previewDistance, distance));
    }
    // Hull types past the four the client has stay refused.
    Send(cMessage(4).B(0).S("Battleship").I(4).F(1).F(2).F(3).F(4).F(5).F(30));
    EXPECT_EQ(base.hullOffers.count(4), 0u);
}

// The docked ship's tanks and converters are listed and summed, never run:
// their records, and a tank's level, are kept as sent.
TEST_F(StarBaseProcessorTest, LoadoutValuesAreKeptAsSent)
{
    OBJECTS::cDockedShip& ship = Ship();
    // Converter: type, index, tag, id, input kind, then input, efficiency,
    // mass, size, cost, armor, spare.
    Send(cMessage(5).B(0).B(1).I(2).I(0).I(0).I(21).I(1).F(kNaN).F(kInf).F(1).F(-kInf).F(1).F(1).F(0));
    ASSERT_EQ(ship.converters_.size(), 1u);
    EXPECT_TRUE(std::isnan(ship.converters_.front().input_));
    EXPECT_EQ(ship.converters_.front().size_, -kInf);
    // Tank: kind, index, tag, id, capacity, level, six values (the third its size).
    Send(cMessage(5).B(1).B(1).I(0).I(0).I(0).I(31).F(kInf).F(kNaN).F(0).F(0).F(kNaN).F(0).F(0).F(0));
    ASSERT_EQ(ship.tanks_.size(), 1u);
    EXPECT_EQ(ship.tanks_.front().capacity_, kInf);
    EXPECT_TRUE(std::isnan(ship.tanks_.front().Size()));
    for (float level : {5.0f, kInf, kNaN, -kInf}) {
        Send(cMessage(5).B(1).B(2).I(0).I(31).F(level));
        EXPECT_TRUE(Same(ship.tanks_.front().level_, level));
    }
    // The screens that use them still cope: no amount to buy, an empty fuel
    // gauge, a status line.
    EXPECT_EQ(USERINTERFACE::cCommoditySelectMenu::BuyLimit(ship.GetFreeSpace()), 0);
    EXPECT_EQ(USERINTERFACE::cTradeRequest::FuelLevel(ship.GetTankTotal(0, true), ship.GetTankTotal(0, false)), 0.0f);
    EXPECT_NE(Base().StatusLine().find("Ship Space (Free/Total): "), std::string::npos);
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

// Cut short, of an unknown hull, or outside the docked state: nothing changes.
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
    bad.push_back(cMessage(5).B(1).B(2).I(2).I(31));
    bad.push_back(cMessage(5).B(3).B(1).B(1).I(4).I(0));
    bad.push_back(cMessage(5).B(4).B(1).B(0).I(1).I(2).I(99));
    bad.push_back(cMessage(5).B(5).B(0).I(3));
    bad.push_back(cMessage(5).B(1));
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
