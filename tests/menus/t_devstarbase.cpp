// The test server's star base and player's ship talking to the client's
// star-base processor in one thread: what the server sends is handed
// straight to the client, so every check also holds for what the client
// shows (money, owned pieces, free space, mass).
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "Client/network/n_starbaseprocessor.h"
#include "Client/objects/o_hardpointminiinst.h"
#include "Client/objects/o_turretminiinst.h"
#include "Client/objects/o_weaponminiinst.h"
#include "t_starbasefixture.h"
#include "tools/devserver/ds_playership.h"
#include "tools/devserver/ds_starbase.h"
#include "tools/devserver/ds_world.h"

using DEVSERVER::cPlayerShip;
using DEVSERVER::cStarBase;
using NETWORK::cPacket;
using OBJECTS::cDockedShip;

namespace {

// A screen that records the results it is handed.
class cResultScreen : public USERINTERFACE::cGuiElement
{
public:
    // Only OnTransactionResult does anything. results keeps every code in arrival order, so
    // Request can tell whether a new one arrived.
    cResultScreen() : cGuiElement(nullptr, 0, MATH::cVector2(0, 0), MATH::cVector2(1, 0.75f)) {}
    void Render() override {}
    void Update(float) override {}
    void OnTransactionResult(int result) override { results.push_back(result); }
    std::vector<int> results;
};

// A trade request is a code byte, the buy or sell flag, then type, index and quantity as ints.
cPacket Trade(BYTE code, BYTE sell, DWORD type, DWORD index, DWORD quantity = 1)
{
    cPacket p(5);
    p.AppendByte(code);
    p.AppendByte(sell);
    p.AppendInt(type);
    p.AppendInt(index);
    p.AppendInt(quantity);
    return p;
}

// A commodity request starts with byte 1, and here the sell flag comes after the id rather than
// before it as in Trade.
cPacket Commodity(DWORD id, BYTE sell, DWORD quantity)
{
    cPacket p(5);
    p.AppendByte(1);
    p.AppendInt(id);
    p.AppendByte(sell);
    p.AppendInt(quantity);
    return p;
}

// A fuel request is byte 0, the flag, then the amount as a float.
cPacket Fuel(BYTE sell, float amount)
{
    cPacket p(5);
    p.AppendByte(0);
    p.AppendByte(sell);
    p.AppendFloat(amount);
    return p;
}

// Mount and Unmount share byte 11 and the hard point. The following byte 0 means mount and carries
// the turret and weapon ids; byte 1 means unmount and carries nothing more.
cPacket Mount(DWORD hardpoint, DWORD turret, DWORD weapon)
{
    cPacket p(5);
    p.AppendByte(11);
    p.AppendInt(hardpoint);
    p.AppendByte(0);
    p.AppendInt(turret);
    p.AppendInt(weapon);
    return p;
}

cPacket Unmount(DWORD hardpoint)
{
    cPacket p(5);
    p.AppendByte(11);
    p.AppendInt(hardpoint);
    p.AppendByte(1);
    return p;
}

// Builds raw requests, used for cut-short packets and for codes that have no helper.
cPacket Bytes(std::initializer_list<BYTE> bytes)
{
    cPacket p(5);
    for (BYTE b : bytes)
        p.AppendByte(b);
    return p;
}

// p is taken by value, so the caller's packet is not changed.
cPacket WithInt(cPacket p, DWORD value)
{
    p.AppendInt(value);
    return p;
}

// These are the result codes that screen records, the flag byte, and the item kinds used as the
// first byte of Trade.
enum : DWORD { DONE = 0, NOCREDITS = 1, NOSPACE = 2, FAILED = 3 };
enum : BYTE { BUY = 0, SELL = 1 };
enum : BYTE { CONVERTER = 3, TANK = 5, WEAPON = 9, TURRET = 10, THRUSTER = 12, AMMO = 13 };

struct DevStarBaseTest : MENUTEST::cDockedFixture, ::testing::Test
{
    // player is declared before server, so it is already built when server's constructor receives
    // it. openMenu routes transaction results to screen.
    DevStarBaseTest() : server(player)
    {
        Base().openMenu = screen;
        Base().openMenuId = USERINTERFACE::cStarBaseInterface::MENU_FUEL;
    }

    void Deliver(const cStarBase::tPackets& packets)
    {
        // Each packet is a copy, so rewinding it leaves the server's list untouched.
        for (cPacket packet : packets) {
            ASSERT_FALSE(packet.Overflowed());
            ASSERT_EQ(packet.data_[0], 5);
            // Process gets the leading 5 as a separate argument, so reading starts after it.
            packet.position_ = 1;
            processor.Process(5, resource.connection_.get(), &packet);
        }
    }
    void Dock()
    {
        cStarBase::tPackets out;
        // Enter fills the packets that describe the base and the player's ship. Delivering them
        // fills the client's base data.
        server.Enter(out);
        Deliver(out);
    }
    // A client request; returns the result code it was answered with, or
    // -1 when there was none.
    int Request(const cPacket& request)
    {
        // Some answers, such as offer lists, carry no result code, so comparing counts from before
        // the request yields -1 for them. The server must still accept the request.
        const size_t before = screen->results.size();
        cStarBase::tPackets out;
        EXPECT_TRUE(server.Receive(request, out));
        Deliver(out);
        return screen->results.size() > before ? screen->results.back() : -1;
    }
    // Valid only after Dock has filled dockedShip.
    cDockedShip& Ship() { return *Base().dockedShip; }
    // What the client holds agrees with the server's player.
    void ExpectClientAgrees()
    {
        EXPECT_FLOAT_EQ(Base().user->money, player.Money());
        EXPECT_NEAR(Ship().GetFreeSpace(resource.objectlist_.get()), player.FreeSpace(), 1e-3);
        // Mass is compared with a looser tolerance than free space.
        EXPECT_NEAR(Ship().shipmass_, server.ShipMass(), 1e-2);
        EXPECT_FLOAT_EQ(Ship().totalspace_, player.Flown().totalspace);
        EXPECT_FLOAT_EQ(Ship().GetTankTotal(0, true), player.Fuel());
    }

    cPlayerShip player;
    cStarBase server;
    NETWORK::cStarBaseProcessor processor;
    boost::shared_ptr<cResultScreen> screen{new cResultScreen()};
};

TEST_F(DevStarBaseTest, DownloadShowsTheStartingShipAndAgainTheSame)
{
    auto& base = Base();
    // Set to 1 so the test can see that docking clears it.
    base.downloading = 1;
    Dock();
    EXPECT_EQ(base.downloading, 0);
    EXPECT_FLOAT_EQ(base.user->money, cPlayerShip::kStartMoney);
    EXPECT_FLOAT_EQ(base.data->fuelBuyPrice, cStarBase::kFuelBuyPrice);
    EXPECT_EQ(base.data->commodities.size(), 3u);
    EXPECT_EQ(Ship().cargo_.at(26), 10u);
    EXPECT_EQ(Ship().converters_.size(), 3u);
    EXPECT_EQ(Ship().tanks_.size(), 4u);
    EXPECT_FLOAT_EQ(Ship().GetTankTotal(0, true), cPlayerShip::kStartFuel);
    // A plasma cannon on hard point 1, a missile launcher on 2, missiles.
    ASSERT_EQ(Ship().hardpoints_.size(), 2u);
    for (DWORD hp : {cPlayerShip::kPlasmaHardPoint, cPlayerShip::kMissileHardPoint}) {
        const OBJECTS::cHardPointMiniInst* h = Ship().FindHardPoint(hp);
        ASSERT_TRUE(h && h->turret_ && h->turret_->weapon_) << hp;
        EXPECT_EQ(h->turret_->weapon_->type_, hp == cPlayerShip::kPlasmaHardPoint ? 0u : 1u);
    }
    EXPECT_TRUE(Ship().weapons_.empty());
    EXPECT_TRUE(Ship().turrets_.empty());
    ASSERT_NE(Ship().FindAmmo(0, 0), nullptr);
    EXPECT_EQ(Ship().FindAmmo(0, 0)->count_, cPlayerShip::kStartMissiles);
    ExpectClientAgrees();
    // After a second download the counts are unchanged, so the ship is replaced rather than added
    // to.
    Dock();
    EXPECT_EQ(Ship().converters_.size(), 3u);
    EXPECT_EQ(Ship().hardpoints_.size(), 2u);
    ExpectClientAgrees();
}

// One trade on a new player's ship (money 5000, 10 iron, a fuel tank with
// 100000 of 200000, the starting armament): the code, what the money
// changes by, and what the client then shows.
TEST_F(DevStarBaseTest, TradesChargeTheListedPricesOrAreRefused)
{
    // setup requests run first, each must succeed, and money is the change caused by request
    // alone.
    struct sCase
    {
        const char* name;
        std::vector<cPacket> setup;
        cPacket request;
        DWORD code;
        float money;   // change
        std::function<bool(cDockedShip&)> shows;
    };
    // For refused cases the only checks are an unchanged balance and agreement between client and
    // server.
    auto none = [](cDockedShip&) { return true; };
    // Worked prices: iron is 5 × 24 = 120 to buy and 4 × 18 = 72 or 10 × 18 = 180 to sell, and
    // selling all of it removes the cargo entry. Fuel is 20000 for 1000, and asking for 500000
    // only fills the tank to 200000, charging 100000 × 0.05 = 5000. The converter at 5000 takes
    // all the starting money. Ammunition of index 1 costs 70 each, and 5 of index 0 cost 250 and
    // stack onto the 20 missiles to make 25.
    const sCase cases[] = {
        {"buy iron", {}, Commodity(26, BUY, 5), DONE, -5 * 24.0f, [](cDockedShip& s) { return s.cargo_[26] == 15; }},
        {"sell iron", {}, Commodity(26, SELL, 4), DONE, 4 * 18.0f, [](cDockedShip& s) { return s.cargo_[26] == 6; }},
        {"sell all iron", {}, Commodity(26, SELL, 10), DONE, 180.0f, [](cDockedShip& s) { return !s.cargo_.count(26); }},
        {"sell more iron than carried", {}, Commodity(26, SELL, 11), FAILED, 0, none},
        {"gold beyond the money", {}, Commodity(79, BUY, 1000), NOCREDITS, 0, none},
        {"hydrogen beyond the space", {}, Commodity(1, BUY, 390), NOSPACE, 0, none},
        {"commodity not traded", {}, Commodity(2, BUY, 1), FAILED, 0, none},
        {"buy fuel", {}, Fuel(BUY, 20000), DONE, -1000, [](cDockedShip& s) { return s.GetTankTotal(0, true) == 120000; }},
        {"fuel beyond the tank is not sold", {}, Fuel(BUY, 500000), DONE, -5000,
         [](cDockedShip& s) { return s.GetTankTotal(0, true) == 200000; }},
        {"fuel beyond the money", {Commodity(79, BUY, 20)}, Fuel(BUY, 100000), NOCREDITS, 0, none},
        {"sell fuel", {}, Fuel(SELL, 1000), DONE, 40, [](cDockedShip& s) { return s.GetTankTotal(0, true) == 99000; }},
        {"buy a converter", {}, Trade(CONVERTER, BUY, 2, 4), DONE, -4000,
         [](cDockedShip& s) { return s.CountConverterSystems(2, 4) == 1 && s.converters_.size() == 4; }},
        {"sell a converter", {}, Trade(CONVERTER, SELL, 3, 13), DONE, 1000,
         [](cDockedShip& s) { return s.converters_.size() == 2; }},
        {"sell a converter not aboard", {}, Trade(CONVERTER, SELL, 3, 12), FAILED, 0, none},
        {"the last of the money", {}, Trade(CONVERTER, BUY, 1, 1), DONE, -5000, none},
        {"converter beyond the money", {Commodity(79, BUY, 1)}, Trade(CONVERTER, BUY, 1, 1), NOCREDITS, 0, none},
        {"converter of type 0", {}, Trade(CONVERTER, BUY, 0, 0), FAILED, 0, none},
        {"buy a tank", {}, Trade(TANK, BUY, 0, 1), DONE, -2400,
         [](cDockedShip& s) { return s.CountTankSystems(0, 1) == 1 && s.GetTankTotal(0, false) == 600000; }},
        {"tank beyond the money", {}, Trade(TANK, BUY, 0, 4), NOCREDITS, 0, none},
        {"sell the fuel tank with its fuel", {}, Trade(TANK, SELL, 0, cPlayerShip::kFuelTankId), DONE,
         1000 + 100000 * cStarBase::kFuelSellPrice, [](cDockedShip& s) { return s.GetTankTotal(0, false) == 0; }},
        {"buy a weapon", {}, Trade(WEAPON, BUY, 1, 2), DONE, -3000,
         [](cDockedShip& s) { return s.weapons_.size() == 1 && s.weapons_.front().index_ == 2; }},
        {"sell the mounted cannon", {}, Trade(WEAPON, SELL, 0, cPlayerShip::kPlasmaWeaponId), DONE, 1000,
         [](cDockedShip& s) { return !s.FindHardPoint(cPlayerShip::kPlasmaHardPoint)->turret_->weapon_; }},
        {"weapon not in the catalogue", {}, Trade(WEAPON, BUY, 2, 0), FAILED, 0, none},
        {"buy a turret", {}, Trade(TURRET, BUY, 0, 4), DONE, -4000, [](cDockedShip& s) { return s.turrets_.size() == 1; }},
        {"turret beyond the space", {Commodity(1, BUY, 383)}, Trade(TURRET, BUY, 0, 0), NOSPACE, 0, none},
        {"sell a mounted turret, its weapon stays", {}, Trade(TURRET, SELL, 0, cPlayerShip::kPlasmaTurretId), DONE,
         3000, [](cDockedShip& s) {
             // Selling the mounted turret leaves its cannon aboard as a loose weapon with the same
             // id.
             return !s.FindHardPoint(cPlayerShip::kPlasmaHardPoint)->turret_ && s.weapons_.size() == 1 &&
                    s.weapons_.front().id_ == cPlayerShip::kPlasmaWeaponId;
         }},
        {"buy ammunition", {}, Trade(AMMO, BUY, 0, 1, 10), DONE, -700,
         [](cDockedShip& s) { return s.FindAmmo(0, 1) && s.FindAmmo(0, 1)->count_ == 10; }},
        {"buy more of the same", {}, Trade(AMMO, BUY, 0, 0, 5), DONE, -250,
         [](cDockedShip& s) { return s.ammo_.size() == 1 && s.FindAmmo(0, 0)->count_ == 25; }},
        {"sell all missiles", {}, Trade(AMMO, SELL, 0, 0, 20), DONE, 1000, [](cDockedShip& s) { return s.ammo_.empty(); }},
        {"sell more missiles than carried", {}, Trade(AMMO, SELL, 0, 0, 21), FAILED, 0, none},
        {"ammunition beyond the money", {}, Trade(AMMO, BUY, 0, 0, 4000), NOCREDITS, 0, none},
        {"ammunition beyond the space", {Commodity(1, BUY, 380)}, Trade(AMMO, BUY, 0, 0, 40), NOSPACE, 0, none},
        {"no ammunition", {}, Trade(AMMO, BUY, 0, 0, 0), DONE, 0, none},
        {"buy a thruster", {}, Trade(THRUSTER, BUY, 0, 1), DONE, -4000,
         [](cDockedShip& s) { return s.engineindex_ == 1; }},
        {"the thruster already installed", {}, Trade(THRUSTER, BUY, 0, 0), FAILED, 0, none},
        {"thruster beyond the money", {}, Trade(THRUSTER, BUY, 0, 4), NOCREDITS, 0, none},
        {"a thruster is not sold", {}, Trade(THRUSTER, SELL, 0, 0), FAILED, 0, none},
        {"request cut short", {}, Bytes({3, 0}), FAILED, 0, none},
        {"fuel request cut short", {}, Bytes({0, 0}), FAILED, 0, none},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh player and a new dock, so earlier cases cannot change its
        // prices or space.
        player = cPlayerShip();
        Dock();
        for (const cPacket& p : c.setup)
            EXPECT_EQ(Request(p), int(DONE));
        const float before = player.Money();
        // The answer must clear this flag.
        Base().verifying = 1;
        EXPECT_EQ(Request(c.request), int(c.code));
        EXPECT_EQ(Base().verifying, 0);
        EXPECT_NEAR(player.Money() - before, c.money, 1e-2);
        EXPECT_TRUE(c.shows(Ship()));
        ExpectClientAgrees();
    }
}

TEST_F(DevStarBaseTest, MountingMovesTurretsBetweenHardPointsAndTheLooseList)
{
    Dock();
    // A loose turret (index 2) and a loose weapon (index 1), neither of them mounted.
    ASSERT_EQ(Request(Trade(TURRET, BUY, 0, 2)), int(DONE));
    ASSERT_EQ(Request(Trade(WEAPON, BUY, 0, 1)), int(DONE));
    const DWORD turret = Ship().turrets_.front().id_;
    const DWORD weapon = Ship().weapons_.front().id_;
    const float free = player.FreeSpace();

    // A taken hard point, a turret or weapon not loose, an empty or unknown
    // hard point: refused, nothing moves.
    EXPECT_EQ(Request(Mount(cPlayerShip::kPlasmaHardPoint, turret, weapon)), int(FAILED));
    // Hard point 9 does not exist, so both mounting and unmounting there fail.
    EXPECT_EQ(Request(Mount(9, turret, weapon)), int(FAILED));
    EXPECT_EQ(Request(Unmount(9)), int(FAILED));
    EXPECT_FLOAT_EQ(player.FreeSpace(), free);

    // Unmounting makes the turret and its cannon loose (they take space);
    // mounting the new pair frees theirs.
    ASSERT_EQ(Request(Unmount(cPlayerShip::kPlasmaHardPoint)), int(DONE));
    EXPECT_EQ(Ship().FindHardPoint(cPlayerShip::kPlasmaHardPoint)->turret_, nullptr);
    EXPECT_EQ(Ship().turrets_.size(), 2u);
    EXPECT_EQ(Ship().weapons_.size(), 2u);
    EXPECT_LT(player.FreeSpace(), free);
    // An empty hard point cannot be unmounted. The missile turret and the missile weapon are
    // mounted, not loose, so neither can be mounted here.
    EXPECT_EQ(Request(Unmount(cPlayerShip::kPlasmaHardPoint)), int(FAILED));
    EXPECT_EQ(Request(Mount(cPlayerShip::kPlasmaHardPoint, cPlayerShip::kMissileTurretId, weapon)), int(FAILED));
    EXPECT_EQ(Request(Mount(cPlayerShip::kPlasmaHardPoint, turret, cPlayerShip::kMissileWeaponId)), int(FAILED));
    ASSERT_EQ(Request(Mount(cPlayerShip::kPlasmaHardPoint, turret, weapon)), int(DONE));
    const OBJECTS::cHardPointMiniInst* h = Ship().FindHardPoint(cPlayerShip::kPlasmaHardPoint);
    ASSERT_TRUE(h->turret_ && h->turret_->weapon_);
    EXPECT_EQ(h->turret_->id_, turret);
    EXPECT_EQ(h->turret_->index_, 2u);
    EXPECT_EQ(h->turret_->weapon_->id_, weapon);
    ASSERT_EQ(Ship().turrets_.size(), 1u);
    EXPECT_EQ(Ship().turrets_.front().id_, cPlayerShip::kPlasmaTurretId);
    ASSERT_EQ(Ship().weapons_.size(), 1u);
    EXPECT_EQ(Ship().weapons_.front().id_, cPlayerShip::kPlasmaWeaponId);
    ExpectClientAgrees();
    // The request carries code 11 but then only two bytes, where the hard point needs a whole int.
    EXPECT_EQ(Request(Bytes({11, 1, 0})), int(FAILED));   // cut short
}

TEST_F(DevStarBaseTest, ABoughtHullIsADockedShipToTransferTo)
{
    Dock();
    auto& ships = Base().dockedShips;
    Base().downloading = 1;
    // This request gets no result code. It fills dockedShips and ends the download.
    Request(Bytes({6, 2}));
    EXPECT_EQ(Base().downloading, 0);
    ASSERT_EQ(ships.size(), 1u);
    EXPECT_EQ(ships.front().shipId, cPlayerShip::kStartShipId);

    // Hull 3 costs more than the player has, and 4 is past the four hulls offered, so only hull 0
    // is bought.
    EXPECT_EQ(Request(WithInt(Bytes({7, 0}), 3)), int(NOCREDITS));
    EXPECT_EQ(Request(WithInt(Bytes({7, 0}), 4)), int(FAILED));
    ASSERT_EQ(Request(WithInt(Bytes({7, 0}), 0)), int(DONE));
    EXPECT_FLOAT_EQ(Base().user->money, cPlayerShip::kStartMoney - cPlayerShip::Hull(0).price);
    Request(Bytes({6, 2}));
    ASSERT_EQ(ships.size(), 2u);
    const DWORD bought = ships.back().shipId;
    EXPECT_EQ(ships.back().shipType, 0u);

    // The new hull: its own space and hard point, standard energy systems,
    // an empty fuel tank, no armament or cargo.
    EXPECT_EQ(Request(WithInt(Bytes({8}), 999)), int(FAILED));
    ASSERT_EQ(Request(WithInt(Bytes({8}), bought)), int(DONE));
    EXPECT_FLOAT_EQ(Ship().totalspace_, cPlayerShip::Hull(0).space);
    ASSERT_EQ(Ship().hardpoints_.size(), 1u);
    EXPECT_EQ(Ship().hardpoints_.front().turret_, nullptr);
    EXPECT_TRUE(Ship().cargo_.empty());
    EXPECT_TRUE(Ship().ammo_.empty());
    EXPECT_EQ(Ship().tanks_.size(), 4u);
    EXPECT_FLOAT_EQ(Ship().GetTankTotal(0, true), 0.0f);
    ExpectClientAgrees();
    // What is bought goes into the ship flown; the first keeps its own.
    ASSERT_EQ(Request(Fuel(BUY, 1000)), int(DONE));
    ASSERT_EQ(Request(WithInt(Bytes({8}), cPlayerShip::kStartShipId)), int(DONE));
    EXPECT_EQ(Ship().cargo_.at(26), 10u);
    EXPECT_EQ(Ship().hardpoints_.size(), 2u);
    EXPECT_FLOAT_EQ(Ship().GetTankTotal(0, true), cPlayerShip::kStartFuel);
    ExpectClientAgrees();
}

TEST_F(DevStarBaseTest, OfferRequestsListTheCatalogueAndEndTheDownload)
{
    auto& base = Base();
    // Each request must end the download even though none of them returns a result code.
    struct { BYTE code; BYTE arg; } requests[] = {{2, 3}, {4, 1}, {4, 0}, {4, 6}, {6, 0}, {2, 9}};
    for (const auto& r : requests) {
        base.downloading = 1;
        Request(Bytes({r.code, r.arg}));
        EXPECT_EQ(base.downloading, 0) << int(r.code) << " " << int(r.arg);
    }
    EXPECT_EQ(base.converterOffers[3].size(), 5u);
    EXPECT_EQ(base.tankOffers[1].size(), 3u);
    EXPECT_EQ(base.tankOffers[0].size(), 5u);
    ASSERT_EQ(base.hullOffers.size(), 4u);
    EXPECT_EQ(base.hullOffers.at(3).name_, "Freighter");
    EXPECT_FLOAT_EQ(base.hullOffers.at(3).previewdistance_, 40.0f);
    cStarBase::tPackets out;
    // A cPacket(4), unlike the cPacket(5) requests, is not accepted by Receive.
    EXPECT_FALSE(server.Receive(cPacket(4), out));
}

// Everything bought stays with the player: the world sends the same ship
// into space, and docking again shows it.
TEST_F(DevStarBaseTest, PurchasesSurviveLaunchAndDocking)
{
    Dock();
    ASSERT_EQ(Request(Fuel(BUY, 30000)), int(DONE));
    ASSERT_EQ(Request(Trade(AMMO, BUY, 0, 2, 3)), int(DONE));
    ASSERT_EQ(Request(Unmount(cPlayerShip::kMissileHardPoint)), int(DONE));
    const float money = player.Money();

    DEVSERVER::cWorld world(nullptr);
    // The world is given the same player object, so space and the base share one ship.
    world.playership_ = &player;
    cStarBase::tPackets space;
    world.Enter(space);
    // The fuel tank's record in space carries the level bought.
    float level = -1.0f;
    unsigned mountedweapons = 0;
    // Only packets whose bytes 0, 1 and 3 are 6, 2 and 1 are read. A byte 2 of 1 marks a tank
    // record, whose fourth int is the id and second float the level. A byte 2 of 4 counts as
    // mounted when its first field is 1.
    for (cPacket p : space) {
        if (p.length_ < 4 || p.data_[0] != 6 || p.data_[1] != 2 || p.data_[3] != 1)
            continue;
        p.position_ = 4;
        if (p.data_[2] == 1) {
            const DWORD kind = p.ReadInt();
            p.ReadInt();
            p.ReadInt();
            const DWORD id = p.ReadInt();
            p.ReadFloat();
            const float l = p.ReadFloat();
            if (kind == 0 && id == cPlayerShip::kFuelTankId)
                level = l;
        }
        if (p.data_[2] == 4 && p.ReadByte() == 1)
            ++mountedweapons;
    }
    EXPECT_FLOAT_EQ(level, cPlayerShip::kStartFuel + 30000);
    // Only the plasma cannon remains mounted, because the missile hard point was emptied before
    // launch.
    EXPECT_EQ(mountedweapons, 1u);

    // The fuel burnt in space, as the client reports it, is gone; a report
    // beyond the tank fills it; one of another tank, or of no number,
    // changes nothing.
    const struct { DWORD tank; float level, fuel; } reports[] = {{cPlayerShip::kFuelTankId, 1e9f, 200000.0f},
                                                                 {cPlayerShip::kFuelTankId, 110000.0f, 110000.0f},
                                                                 {21, 5.0f, 110000.0f},
                                                                 {cPlayerShip::kFuelTankId, std::nanf(""), 110000.0f}};
    // A report is byte 1, the tank id and the level. 1e9 is cut to the tank's 200000 and 110000 is
    // taken as sent, while tank 21 and NaN leave 110000.
    for (const auto& r : reports) {
        cPacket report(2);
        report.AppendByte(1);
        report.AppendInt(r.tank);
        report.AppendFloat(r.level);
        EXPECT_TRUE(world.Receive(report, space));
        EXPECT_FLOAT_EQ(player.Fuel(), r.fuel) << r.level;
    }

    // Docking again: a fresh interface gets the same ship.
    delete resource.state_;
    resource.state_ = new PROCESSING::cDockingState();
    Base().openMenu = screen;
    Dock();
    // The level comes from the last accepted report, and the money is unchanged by the trip to
    // space.
    EXPECT_FLOAT_EQ(Ship().GetTankTotal(0, true), 110000.0f);
    EXPECT_FLOAT_EQ(Base().user->money, money);
    EXPECT_EQ(Ship().FindAmmo(0, 2)->count_, 3u);
    EXPECT_EQ(Ship().FindHardPoint(cPlayerShip::kMissileHardPoint)->turret_, nullptr);
    EXPECT_EQ(Ship().turrets_.size(), 1u);
    ExpectClientAgrees();
}

} // namespace
