// Packet type 2: the world in space kept in step with the server.
#include <cmath>
#include <iterator>
#include <limits>
#include "Client/graphics/g_particlesystem.h"
#include "Client/objects/o_ammo.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_spacestation.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_weaponbase.h"
#include "Client/processing/p_dockingstate.h"
#include "tests/procs/t_procs.h"

using namespace PROCSTEST;
using MATH::cVector3;

namespace {
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
}

// The age of a movement record: clock minus stamp, modulo 2^32; ahead of the
// clock or 50 s old or more counts as no age.
TEST_F(ProcsFixture, ShipMovementIsCarriedForwardByItsAge)
{
    NewShip(9);
    struct { const char* what; DWORD clock; DWORD stamp; float z; } rows[] = {
        {"no age", 20000, 20000, 0.0f},
        {"one second", 20000, 10000, 10.0f},
        {"stamp ahead of the clock", 20000, 30000, 0.0f},
        {"exactly 50 s", 600000, 100000, 0.0f},
        {"just under 50 s", 600000, 100001, 499.999f},
        {"clock wrapped past zero", 5000, 0xFFFFFFFFu - 4999u, 10.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        resource.gameclock_ = row.clock;
        Server(Out(2, 0).i(9).m(Movement(cVector3(0, 0, 0), cVector3(0, 0, 10))).i(row.stamp));
        EXPECT_NEAR(Ship(9)->Position().z, row.z, 1e-2f);
        EXPECT_EQ(Ship(9)->movement_.velocity_.z, 10.0f);
    }
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(ProcsFixture, MovementOfAnUnknownShipIsLoggedAndRequestedOncePerPacket)
{
    for (int i = 0; i < 2; ++i)
        Server(Out(2, 0).i(0x01020304).m(Movement(cVector3(1, 2, 3))).i(0));
    EXPECT_EQ(TakeSent(), (std::vector<std::string>{"07 02 03 01 04 03 02 01", "07 02 03 01 04 03 02 01"}));
    const auto lines = TakeLog();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Client Update error, Ship not found"), std::string::npos);
    EXPECT_TRUE(Universe().networkships_.empty());
}

TEST_F(ProcsFixture, OwnMovementIsInstalledWithoutExtrapolation)
{
    resource.gameclock_ = 50000;
    Server(Out(2, 1).m(Movement(cVector3(4, 5, 6), cVector3(0, 0, 10))));
    EXPECT_EQ(User().Position().x, 4.0f);
    EXPECT_EQ(User().Position().z, 6.0f);
    EXPECT_EQ(User().movement_.velocity_.z, 10.0f);
}

// A new location empties the world and the traces and lists its own.
TEST_F(ProcsFixture, LocationClearsTheWorldAndKeepsTracesInOrder)
{
    NewShip(3);
    Server(Out(2, 3).i(1).i(0).m(Movement(cVector3(0, 0, 0))));
    Out location(2, 2);
    location.i(2).b(0xFE).i(11).f(1).f(2).f(3).b(1).i(12).f(4).f(5).f(6);
    Server(location);
    PROCESSING::cUniverse& u = Universe();
    EXPECT_TRUE(u.networkships_.empty());
    EXPECT_TRUE(u.stations_.empty());
    ASSERT_EQ(u.traces_.size(), 2u);
    EXPECT_EQ(u.traces_[0].kind, -2);   // the byte is signed
    EXPECT_EQ(u.traces_[0].id, 11u);
    EXPECT_EQ(u.traces_[1].kind, 1);
    EXPECT_EQ(u.traces_[1].position.z, 6.0f);

    NewShip(4);
    Server(Out(2, 2).i(0));
    EXPECT_TRUE(u.networkships_.empty());
    EXPECT_TRUE(u.traces_.empty());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ProcsFixture, StationsAreAppendedEvenWithARepeatedId)
{
    Server(Out(2, 3).i(5).i(2).m(Movement(cVector3(10, 0, 0))));
    Server(Out(2, 3).i(5).i(3).m(Movement(cVector3(20, 0, 0))));
    ASSERT_EQ(Universe().stations_.size(), 2u);
    OBJECTS::cSpaceStation* first = Universe().FindStation(5);
    EXPECT_EQ(first->kind_, 2u);
    EXPECT_EQ(first->Position().x, 10.0f);
    EXPECT_EQ(Universe().stations_.back()->Position().x, 20.0f);
}

TEST_F(ProcsFixture, ShipsAreAnnouncedOnceTargetedUpdatedAndRemoved)
{
    NewShip(7, 2, "first");
    NewShip(7, 1, "second");   // already known: the first stays
    ASSERT_NE(Ship(7), nullptr);
    EXPECT_EQ(Ship(7)->name_, "first");
    EXPECT_EQ(Ship(7)->type_, 2u);
    EXPECT_EQ(Ship(7)->servervalue_, 7.0f);

    Server(Out(2, 6).i(7).b(1).i(99));
    Server(Out(2, 8).i(7).f(50).f(80).f(20).f(40));
    EXPECT_EQ(Ship(7)->targetmode_, 1);
    EXPECT_EQ(Ship(7)->targetid_, 99u);
    EXPECT_EQ(Ship(7)->hull_, 50.0f);
    EXPECT_EQ(Ship(7)->hullmax_, 80.0f);
    EXPECT_EQ(Ship(7)->shield_, 20.0f);
    EXPECT_EQ(Ship(7)->shieldmax_, 40.0f);
    // Unknown ids change nothing and say nothing.
    Server(Out(2, 6).i(8).b(1).i(1));
    Server(Out(2, 8).i(8).f(1).f(1).f(1).f(1));
    Server(Out(2, 7).i(8).b(6).b(0));
    EXPECT_TRUE(TakeLog().empty());

    // Removal: the flag's low byte; 1 explodes, 0 does not, others keep.
    auto& systems = resource.particles_->systems_;
    struct { DWORD flag; bool gone; size_t bursts; } rows[] = {
        {2, false, 0}, {0x100, true, 0}, {0x101, true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flag);
        systems.clear();
        NewShip(7);
        Server(Out(2, 255).i(7).i(row.flag));
        EXPECT_EQ(Ship(7) == nullptr, row.gone);
        EXPECT_EQ(systems.size(), row.bursts);
        for (GRAPHICS::cParticleSystem* s : systems)
            delete s;
        systems.clear();
    }
    Server(Out(2, 255).i(42).i(1));   // unknown: no explosion
    EXPECT_TRUE(systems.empty());
}

TEST_F(ProcsFixture, ExplosionStartsAtTheShipWithItsVelocity)
{
    NewShip(7);
    Server(Out(2, 0).i(7).m(Movement(cVector3(1, 2, 3), cVector3(4, 5, 6))).i(0));
    Server(Out(2, 255).i(7).i(1));
    ASSERT_EQ(resource.particles_->systems_.size(), 1u);
    GRAPHICS::cParticleSystem* burst = resource.particles_->systems_.front();
    EXPECT_EQ(burst->origin_.y, 2.0f);
    EXPECT_EQ(burst->addedvelocity_.z, 6.0f);
    EXPECT_EQ(burst->particles_.size(), 1000u);
    EXPECT_EQ(burst->stop_, 1);
}

// Docked, the stream is not read at all: nothing is logged or changed.
TEST_F(ProcsFixture, StatusPacketsOutsideSpaceAreIgnored)
{
    Dock();
    TakeLog();
    Server(Out(2, 0).i(1).m(Movement(cVector3(1, 2, 3))).i(0));
    Server(Out(2, 5).Cut(3));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(TakeLog().empty());
}

// The server value of a new ship is only stored: kept as sent.
TEST_F(ProcsFixture, NewShipsServerValueIsKeptAsSent)
{
    const float values[] = {kNaN, kInf, -kInf, 3.5f};
    for (DWORD id = 0; id < std::size(values); ++id) {
        SCOPED_TRACE(id);
        Server(Out(2, 5).i(id).i(0).s("pilot").f(values[id]));
        ASSERT_NE(Ship(id), nullptr);
        const float kept = Ship(id)->servervalue_;
        EXPECT_TRUE(kept == values[id] || (std::isnan(kept) && std::isnan(values[id])));
    }
    EXPECT_TRUE(TakeLog().empty());
}

// A trace whose position is no number does not keep the old location: the
// world is still cleared, and every trace is taken in its place (entries are
// read by their place in the list; what draws by a position passes over one
// it cannot use).
TEST_F(ProcsFixture, LocationWithAPositionThatIsNoNumberStillReplacesTheWorld)
{
    NewShip(3);
    Server(Out(2, 3).i(1).i(0).m(Movement(cVector3(0, 0, 0))));
    Out location(2, 2);
    location.i(3).b(0).i(11).f(1).f(2).f(3).b(1).i(12).f(kNaN).f(5).f(6).b(2).i(13).f(4).f(-kInf).f(6);
    Server(location);
    PROCESSING::cUniverse& u = Universe();
    EXPECT_TRUE(u.networkships_.empty());
    EXPECT_TRUE(u.stations_.empty());
    ASSERT_EQ(u.traces_.size(), 3u);
    for (DWORD i = 0; i < 3; ++i) {
        EXPECT_EQ(u.traces_[i].kind, LONG(i));
        EXPECT_EQ(u.traces_[i].id, 11u + i);
    }
    EXPECT_TRUE(u.traces_[0].Placed());
    EXPECT_TRUE(std::isnan(u.traces_[1].position.x));
    EXPECT_FALSE(u.traces_[1].Placed());
    EXPECT_EQ(u.traces_[2].position.y, -kInf);
    EXPECT_FALSE(u.traces_[2].Placed());
    EXPECT_TRUE(TakeLog().empty());
}

// Another ship's hull and shield are only shown, through fractions the
// targeting gauge copes with: each is kept as sent, whatever the others hold.
TEST_F(ProcsFixture, ShipStatusIsKeptAsSent)
{
    NewShip(7);
    for (size_t bad = 0; bad < 4; ++bad) {
        for (float value : {kNaN, kInf, -kInf}) {
            SCOPED_TRACE(testing::Message() << "value " << bad << " is " << value);
            float sent[4] = {50.0f, 80.0f, 20.0f, 40.0f};
            sent[bad] = value;
            Server(Out(2, 8).i(7).f(sent[0]).f(sent[1]).f(sent[2]).f(sent[3]));
            const OBJECTS::cNetworkShip& ship = *Ship(7);
            const float kept[4] = {ship.hull_, ship.hullmax_, ship.shield_, ship.shieldmax_};
            for (size_t i = 0; i < 4; ++i)
                EXPECT_TRUE(kept[i] == sent[i] || (std::isnan(kept[i]) && std::isnan(sent[i]))) << i;
        }
    }
    EXPECT_TRUE(TakeLog().empty());
}

// Damaged packets of every sub-type: one log line saying why, and the world
// exactly as it was.
TEST_F(ProcsFixture, DamagedStatusPacketsChangeNothing)
{
    Server(Out(2, 2).i(1).b(0).i(1).f(0).f(0).f(0));
    NewShip(7);
    Server(Out(2, 8).i(7).f(50).f(80).f(20).f(40));
    TakeLog();
    const MATH::sMovementState bad = Movement(cVector3(kNaN, 0, 0));
    struct { const char* logged; Out out; } rows[] = {
        {"no sub-type", Out(2, 0).Cut(1)},
        {"ship movement cut short", Out(2, 0).i(7).m(Movement(cVector3(1, 1, 1))).Cut(40)},
        {"not a finite number", Out(2, 0).i(7).m(bad).i(0)},
        {"own movement cut short", Out(2, 1).m(Movement(cVector3(1, 1, 1))).Cut(77)},
        {"location count missing", Out(2, 2).Cut(4)},
        {"location count 3 beyond the packet", Out(2, 2).i(3).b(0).i(1).f(0).f(0).f(0)},
        {"location count 4294967295 beyond", Out(2, 2).i(0xFFFFFFFF)},
        {"station cut short", Out(2, 3).i(1).i(0).m(Movement(cVector3(1, 1, 1))).Cut(85)},
        {"station movement is not a number", Out(2, 3).i(1).i(0).m(bad)},
        {"planet cut short", Out(2, 4).i(1).i(0).i(0).f(1).Cut(17)},
        {"planet movement is not a number", Out(2, 4).i(1).i(1).i(0).f(1).m(bad)},
        {"no render device", Out(2, 4).i(1).i(1).i(0).f(1).m(Movement(cVector3(1, 1, 1)))},
        {"new ship cut short", Out(2, 5).i(8).i(0).s("x")},
        {"target cut short", Out(2, 6).i(7).b(1).Cut(9)},
        {"equipment cut short", Out(2, 7).i(7).b(6)},
        {"ship status cut short", Out(2, 8).i(7).f(1).f(1).f(1)},
        {"planet display entry cut short", Out(2, 9).i(0).i(0).i(1).f(1).f(1)},
        {"removal cut short", Out(2, 255).i(7).Cut(8)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.logged);
        Server(row.out);
        const auto lines = TakeLog();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(row.logged), std::string::npos) << lines[0];
        PROCESSING::cUniverse& u = Universe();
        ASSERT_EQ(u.networkships_.size(), 1u);
        EXPECT_EQ(Ship(7)->targetmode_, 0);
        EXPECT_EQ(Ship(7)->hull_, 50.0f);
        EXPECT_EQ(Ship(7)->Position().x, 0.0f);
        EXPECT_TRUE(std::isfinite(User().Position().x));
        EXPECT_EQ(u.traces_.size(), 1u);
        EXPECT_TRUE(u.stations_.empty());
        EXPECT_TRUE(u.planets_.empty());
    }
    EXPECT_TRUE(TakeSent().empty());
    Server(Out(2, 77).i(1));   // unknown sub-type: ignored without a word
    EXPECT_TRUE(TakeLog().empty());
}

// The loadout of another player's ship (sub-type 7): where each record goes.
TEST_F(ProcsFixture, EquipmentRecordsPlaceHardPointsTurretsWeaponsAndAmmunition)
{
    NewShip(7);
    OBJECTS::cShip& ship = *Ship(7);
    auto Equip = [&](BYTE kind, BYTE op) { return Out(2, 7).i(7).b(kind).b(op); };
    Out hp1 = Equip(2, 1), hp2 = Equip(2, 1);
    Server(HardPointRecord(hp1, 1));
    Server(HardPointRecord(hp2, 2));
    ASSERT_EQ(ship.hardpoints_.size(), 2u);
    OBJECTS::cHardPoint* h1 = ship.hardpoints_.front();
    OBJECTS::cHardPoint* h2 = ship.hardpoints_.back();
    EXPECT_EQ(h1->id_, 1u);

    Out loose = Equip(3, 1).b(0), onto1 = Equip(3, 1).b(1).i(1), onto9 = Equip(3, 1).b(1).i(9);
    Server(TurretRecord(loose, 30));
    Server(TurretRecord(onto1, 31));
    Server(TurretRecord(onto9, 32));   // no such hard point: discarded
    ASSERT_EQ(ship.turrets_.size(), 1u);
    EXPECT_EQ(ship.turrets_.front()->id_, 30u);
    ASSERT_NE(h1->turret_, nullptr);
    EXPECT_EQ(h1->turret_->id_, 31u);
    EXPECT_EQ(h2->turret_, nullptr);
    EXPECT_EQ(TakeLog().size(), 1u);

    Out ammo = Equip(6, 1);
    Server(AmmoRecord(ammo, 1, 2, 7));
    ASSERT_EQ(ship.ammo_.size(), 1u);
    EXPECT_EQ(ship.ammo_.front().count_, 7u);

    // Weapons: loose; mounted with an ammunition link; mounted on a hard
    // point without a turret or an unknown one (discarded); a type that
    // makes no weapon (discarded).
    Out w1 = Equip(4, 1).b(0);
    Server(WeaponDescriptionRecord(w1, 0).i(100));
    Out w2 = Equip(4, 1).b(1).i(1);
    Server(WeaponDescriptionRecord(w2, 1).i(101).b(1).i(1).i(2));
    Out w3 = Equip(4, 1).b(1).i(2);
    Server(WeaponDescriptionRecord(w3, 0).i(102));
    Out w4 = Equip(4, 1).b(1).i(9);
    Server(WeaponDescriptionRecord(w4, 0).i(103));
    Out w5 = Equip(4, 1).b(0);
    Server(WeaponDescriptionRecord(w5, 2).i(104));
    EXPECT_EQ(TakeLog().size(), 3u);
    ASSERT_EQ(ship.weapons_.size(), 1u);
    EXPECT_EQ(ship.weapons_.front()->id_, 100u);
    OBJECTS::cWeaponBase* mounted = h1->turret_->weapon_;
    ASSERT_NE(mounted, nullptr);
    EXPECT_EQ(mounted->id_, 101u);
    EXPECT_EQ(mounted->ammo_, &ship.ammo_.front());
    EXPECT_EQ(h2->turret_, nullptr);

    // A second turret for the same hard point replaces the first (and its
    // weapon) instead of losing it.
    Out again = Equip(3, 1).b(1).i(1);
    Server(TurretRecord(again, 33));
    EXPECT_EQ(h1->turret_->id_, 33u);
    EXPECT_EQ(h1->turret_->weapon_, nullptr);
    Out w6 = Equip(4, 1).b(1).i(1);
    Server(WeaponDescriptionRecord(w6, 0).i(105).b(1).i(5).i(5));   // ammunition it does not carry
    ASSERT_NE(h1->turret_->weapon_, nullptr);
    EXPECT_EQ(h1->turret_->weapon_->ammo_, nullptr);

    // Emptying the ammunition unlinks every weapon from it.
    Out w7 = Equip(4, 1).b(1).i(1);
    Server(WeaponDescriptionRecord(w7, 1).i(106).b(1).i(1).i(2));
    ASSERT_NE(h1->turret_->weapon_->ammo_, nullptr);
    Server(Equip(6, 0));
    EXPECT_TRUE(ship.ammo_.empty());
    EXPECT_EQ(h1->turret_->weapon_->ammo_, nullptr);

    Server(Equip(4, 0));
    Server(Equip(3, 0));
    EXPECT_TRUE(ship.weapons_.empty());
    EXPECT_TRUE(ship.turrets_.empty());
    EXPECT_NE(h1->turret_, nullptr);   // mounted turrets go with their hard point
    Server(Equip(2, 0));
    EXPECT_TRUE(ship.hardpoints_.empty());
    Server(Equip(9, 1).i(1));   // another kind: ignored
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ProcsFixture, DamagedEquipmentRecordsAreDropped)
{
    NewShip(7);
    OBJECTS::cShip& ship = *Ship(7);
    auto Equip = [&](BYTE kind, BYTE op) { return Out(2, 7).i(7).b(kind).b(op); };
    Out hp = Equip(2, 1);
    Server(HardPointRecord(hp, 1));
    Out turret = Equip(3, 1).b(1).i(1);
    Server(TurretRecord(turret, 31));
    TakeLog();
    Out cuthp = Equip(2, 1), cutturret = Equip(3, 1).b(1), cutammo = Equip(6, 1), cutweapon = Equip(4, 1).b(0),
        noammo = Equip(4, 1).b(1).i(1), nanweapon = Equip(4, 1).b(0);
    const NETWORK::cPacket rows[] = {
        HardPointRecord(cuthp, 2).Cut(40).p,
        cutturret.i(1).p,
        AmmoRecord(cutammo, 1, 1, 1).Cut(30).p,
        WeaponDescriptionRecord(cutweapon, 0).Cut(50).p,
        WeaponDescriptionRecord(noammo, 0).i(5).b(1).i(1).p,   // ammunition index missing
        WeaponDescriptionRecord(nanweapon, 0, kNaN).i(5).p,
    };
    for (const NETWORK::cPacket& p : rows) {
        Server(p);
        EXPECT_FALSE(TakeLog().empty());
        EXPECT_TRUE(ship.weapons_.empty());
    }
    EXPECT_EQ(ship.hardpoints_.size(), 1u);
    EXPECT_EQ(ship.hardpoints_.front()->turret_->weapon_, nullptr);
    EXPECT_TRUE(ship.turrets_.empty());
    EXPECT_TRUE(ship.weapons_.empty());
    EXPECT_TRUE(ship.ammo_.empty());
}

