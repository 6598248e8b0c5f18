// The ship base: turret aiming by target mode, the lost target, ammunition
// removal and what a ship deletes.
#include <gtest/gtest.h>
#include "Client/objects/o_ammo.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_ship.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_universe.h"
#include "t_shipfixture.h"

using namespace OBJECTS;
using SHIPTEST::cFakeWeapon;

// The one definition of the shared destruction counter; the shared fixture and the deletion test
// set it to 0 before counting.
int SHIPTEST::cFakeWeapon::deleted = 0;

namespace {

struct ShipBaseFixture : SHIPTEST::ShipFixture
{
};

// A concrete ship: Render does nothing, and OnTargetLost only counts its calls so tests can see
// when a target was dropped.
struct cTestShip : cShip
{
    void Render() override {}
    void OnTargetLost() override { ++lost; }
    int lost = 0;
};

// A hard point, with a turret and a recording weapon when asked.
cFakeWeapon* Mount(cShip& ship, bool turret)
{
    // The hard point goes into the ship's list whether or not it gets a turret, so the ship holds
    // and deletes both kinds.
    cHardPoint* hardpoint = new cHardPoint();
    ship.hardpoints_.push_back(hardpoint);
    if (!turret)
        return nullptr;
    hardpoint->turret_ = new cTurret();
    // The weapon is owned by its turret's chain inside the ship; the returned pointer only lets
    // the test read what the weapon was handed.
    cFakeWeapon* weapon = new cFakeWeapon(&ship);
    hardpoint->turret_->weapon_ = weapon;
    return weapon;
}

cAmmo Ammo(DWORD type, DWORD index, DWORD count)
{
    cAmmo ammo;
    ammo.ammotype_ = type;
    ammo.index_ = index;
    ammo.count_ = count;
    return ammo;
}

struct TurretFixture : SHIPTEST::ShipFixture
{
    TurretFixture()
    {
        // Space is entered first so target lookups find a universe and the player's ship; the
        // middle hard point without a turret checks that empty ones are skipped.
        space = EnterSpace();
        first = Mount(ship, true);
        Mount(ship, false);
        second = Mount(ship, true);
    }

    PROCESSING::cSpaceState* space;
    cTestShip ship;
    cFakeWeapon* first;
    cFakeWeapon* second;
};

} // namespace

TEST_F(TurretFixture, EachModeHandsTheTurretsItsTarget)
{
    cNetworkShip* other = new cNetworkShip(7, 0);
    // Filed in the universe under id 7, so the lookup for TARGET_NETWORKSHIP with targetid_ 7
    // finds it.
    space->universe_->networkships_[7] = other;
    const struct {
        BYTE mode;
        cShip* target;
    } rows[] = {
        {cShip::TARGET_NONE, nullptr},
        {cShip::TARGET_NETWORKSHIP, other},
        {cShip::TARGET_USERSHIP, space->usership_.get()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.mode));
        first->targets.clear();
        second->targets.clear();
        ship.targetmode_ = row.mode;
        // The id is 7 in every row: only TARGET_NETWORKSHIP uses it, TARGET_USERSHIP gives the
        // player's ship whatever the id, and TARGET_NONE gives null.
        ship.targetid_ = 7;
        ship.UpdateTurrets(0.1f);
        EXPECT_EQ(first->targets, std::vector<cShip*>{row.target});
        EXPECT_EQ(second->targets, std::vector<cShip*>{row.target});
        EXPECT_EQ(ship.targetmode_, row.mode);
    }
    EXPECT_EQ(ship.lost, 0);

    // A mode of no meaning leaves the turrets alone.
    first->targets.clear();
    // Unlike TARGET_NONE, which hands each turret null, an unknown mode skips the turret update
    // altogether.
    ship.targetmode_ = 7;
    ship.UpdateTurrets(0.1f);
    EXPECT_TRUE(first->targets.empty());
}

TEST_F(TurretFixture, ATargetThatLeftIsDroppedOnceAndEveryTurretAimsAtNothing)
{
    ship.targetmode_ = cShip::TARGET_NETWORKSHIP;
    ship.targetid_ = 7;   // never in the universe
    // Id 7 is not in the universe, so the lookup fails: OnTargetLost runs once, mode and id are
    // reset, and the turrets are still updated in the same call with null.
    ship.UpdateTurrets(0.1f);
    EXPECT_EQ(ship.lost, 1);
    EXPECT_EQ(ship.targetmode_, cShip::TARGET_NONE);
    EXPECT_EQ(ship.targetid_, 0u);
    EXPECT_EQ(first->targets, std::vector<cShip*>{nullptr});
    EXPECT_EQ(second->targets, std::vector<cShip*>{nullptr});
    // Now in TARGET_NONE mode, no lookup happens, so there is no second loss.
    ship.UpdateTurrets(0.1f);
    EXPECT_EQ(ship.lost, 1);
}

TEST_F(TurretFixture, TurretsOfANetworkShipAimAtThePlayersShipInMode255)
{
    cNetworkShip* other = new cNetworkShip(3, 1);
    space->universe_->networkships_[3] = other;
    cFakeWeapon* weapon = Mount(*other, true);
    other->targetmode_ = cShip::TARGET_USERSHIP;
    // The universe's own Update reaches the network ship's turrets, and mode TARGET_USERSHIP hands
    // them the player's ship.
    space->universe_->Update(0.01f);
    EXPECT_EQ(weapon->targets, std::vector<cShip*>{space->usership_.get()});
}

TEST_F(ShipBaseFixture, AShipWithoutTurretsNeverNoticesItsTargetLeave)
{
    EnterSpace();
    cTestShip ship;
    Mount(ship, false);
    ship.targetmode_ = cShip::TARGET_NETWORKSHIP;
    ship.targetid_ = 9;
    // With no turret to update, the loss is never reacted to: OnTargetLost is not called and the
    // mode is kept.
    ship.UpdateTurrets(0.1f);
    EXPECT_EQ(ship.lost, 0);
    EXPECT_EQ(ship.targetmode_, cShip::TARGET_NETWORKSHIP);
}

TEST_F(ShipBaseFixture, OutsideSpaceATargetedShipCannotBeFoundAndIsDropped)
{
    cTestShip ship;
    cFakeWeapon* weapon = Mount(ship, true);
    ship.targetmode_ = cShip::TARGET_NETWORKSHIP;
    ship.targetid_ = 9;
    // Without a space state the network ship lookup fails like a missing id, so the target is
    // dropped and counted.
    ship.UpdateTurrets(0.1f);
    EXPECT_EQ(ship.lost, 1);
    ship.targetmode_ = cShip::TARGET_USERSHIP;
    ship.UpdateTurrets(0.1f);
    // Two nulls: one from the first call after the drop, one because without a space state the
    // player's ship also cannot be found.
    EXPECT_EQ(weapon->targets, (std::vector<cShip*>{nullptr, nullptr}));
}

TEST(Ship, RemoveAmmoUnlinksEveryWeaponOfTheKeyAndErasesTheFirstRecord)
{
    cTestShip ship;
    ship.ammo_ = {Ammo(1, 2, 5), Ammo(1, 3, 6), Ammo(1, 2, 7)};
    cAmmo* a = &ship.ammo_.front();
    cAmmo* b = &*std::next(ship.ammo_.begin());
    cAmmo* c = &ship.ammo_.back();
    // FindAmmo returns the first record with the key: a, not c, though both hold type 1 and index
    // 2.
    EXPECT_EQ(ship.FindAmmo(1, 2), a);
    EXPECT_EQ(ship.FindAmmo(1, 3), b);
    EXPECT_EQ(ship.FindAmmo(2, 1), nullptr);

    // Weapons point at ammunition from three places: a mounted turret, the ship's loose weapon
    // list, and a turret kept in the ship's loose turret list.
    cFakeWeapon* mounted = Mount(ship, true);
    mounted->ammo_ = a;
    cFakeWeapon* loose = new cFakeWeapon(&ship);
    loose->ammo_ = c;
    ship.weapons_.push_back(loose);
    cFakeWeapon* other = new cFakeWeapon(&ship);
    other->ammo_ = b;
    ship.weapons_.push_back(other);
    // A loose turret's weapon is unlinked too: the record it points at may
    // be the one erased.
    cTurret* spare = new cTurret();
    cFakeWeapon* stored = new cFakeWeapon(&ship);
    stored->ammo_ = a;
    spare->weapon_ = stored;
    ship.turrets_.push_back(spare);

    ship.RemoveAmmo(4, 4);   // no such key: nothing changes
    EXPECT_EQ(ship.ammo_.size(), 3u);
    EXPECT_EQ(mounted->ammo_, a);
    EXPECT_EQ(loose->ammo_, c);

    // Only the first record of the key is erased, leaving b and c (count 7), yet every weapon
    // pointing at either record of the key is unlinked, including loose, which pointed at the kept
    // c.
    ship.RemoveAmmo(1, 2);
    ASSERT_EQ(ship.ammo_.size(), 2u);
    EXPECT_EQ(&ship.ammo_.front(), b);
    EXPECT_EQ(ship.ammo_.back().count_, 7u);
    EXPECT_EQ(mounted->ammo_, nullptr);
    EXPECT_EQ(loose->ammo_, nullptr);
    EXPECT_EQ(stored->ammo_, nullptr);
    // A weapon on another key keeps its link.
    EXPECT_EQ(other->ammo_, b);
}

TEST(Ship, DeletesItsHardPointsTurretsAndWeapons)
{
    cFakeWeapon::deleted = 0;
    {
        cTestShip ship;
        Mount(ship, true);
        Mount(ship, false);
        cTurret* loose = new cTurret();
        loose->weapon_ = new cFakeWeapon(&ship);
        ship.turrets_.push_back(loose);
        ship.weapons_.push_back(new cFakeWeapon(&ship));
    }
    // Three weapons were made (on the mounted turret, on the loose turret and in the loose list);
    // the hard point without a turret adds none.
    EXPECT_EQ(cFakeWeapon::deleted, 3);
}
