// The docked ship: counts by model, finds by instance, tank sums and the
// free-space sum over the catalogue.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include "Client/objects/o_dockedship.h"
#include "Client/objects/o_objectlist.h"

using namespace OBJECTS;

namespace {

// Sets only the fields the docked-ship queries read: type and index as the model key, id as the
// instance, and size as the space the converter takes.
cConverterSystem Converter(BYTE type, DWORD index, DWORD id, float size)
{
    cConverterSystem c;
    c.type_ = type;
    c.index_ = index;
    c.id_ = id;
    c.size_ = size;
    return c;
}

// Level and capacity feed GetTankTotal. The size goes into slot kSizeValue of values_, the slot
// that GetFreeSpace reads for a tank.
cTankSystem Tank(BYTE kind, DWORD index, DWORD id, float level, float capacity, float size)
{
    cTankSystem t;
    t.kind_ = kind;
    t.index_ = index;
    t.id_ = id;
    t.level_ = level;
    t.capacity_ = capacity;
    t.values_[cTankSystem::kSizeValue] = size;
    return t;
}

// Turret and weapon builders set only keys: index (and a weapon's type) picks the catalogue model,
// and id picks the instance.
cTurretMiniInst Turret(DWORD index, DWORD id)
{
    cTurretMiniInst t;
    t.index_ = index;
    t.id_ = id;
    return t;
}

cWeaponMiniInst Weapon(DWORD type, DWORD index, DWORD id)
{
    cWeaponMiniInst w;
    w.type_ = type;
    w.index_ = index;
    w.id_ = id;
    return w;
}

// Each test gets a fresh default catalogue_ and an empty ship_. GetFreeSpace looks up turret,
// weapon, ammunition, cargo and engine sizes in catalogue_ by key, while converters and tanks
// carry their own size.
class DockedShip : public ::testing::Test
{
protected:
    cObjectList catalogue_;
    cDockedShip ship_;
};

} // namespace

TEST_F(DockedShip, StartsEmpty)
{
    EXPECT_TRUE(ship_.converters_.empty());
    EXPECT_TRUE(ship_.cargo_.empty());
    EXPECT_EQ(ship_.enginetype_, 0u);
    EXPECT_EQ(ship_.engineindex_, 0u);
    // With nothing aboard and totalspace_ at its default, free space comes out exactly 0.
    EXPECT_FLOAT_EQ(ship_.GetFreeSpace(&catalogue_), 0.0f);
}

TEST_F(DockedShip, FreeSpaceTakesEverythingLooseButNothingMounted)
{
    ship_.totalspace_ = 100.0f;
    ship_.converters_.push_back(Converter(1, 0, 1, 1.0f));
    ship_.converters_.push_back(Converter(2, 1, 2, 2.5f));
    ship_.cargo_[26] = 10;
    ship_.ammo_.emplace_back(0, 0, 30);   // "Sparrow 100", 0.1 a unit
    // 100 − 1 − 2.5 for the converters − 30 × 0.1 for the ammunition leaves 93.5, so the ten units
    // of cargo 26 take the remaining 10.
    EXPECT_FLOAT_EQ(ship_.GetFreeSpace(&catalogue_), 83.5f);

    // A tank takes the third of its six values.
    ship_.tanks_.push_back(Tank(0, 0, 5, 0.0f, 200000.0f, 1.0f));
    // The tank's size of 1 takes 83.5 down to 82.5; its capacity of 200000 plays no part.
    EXPECT_FLOAT_EQ(ship_.GetFreeSpace(&catalogue_), 82.5f);

    // "Turra 200" (size 2): nothing on a hard point, its size when loose.
    cHardPointMiniInst mount;
    mount.SetTurret(new cTurretMiniInst(Turret(1, 40)));
    mount.turret_->SetWeapon(new cWeaponMiniInst(Weapon(0, 2, 41)));
    ship_.hardpoints_.push_back(mount);
    // The mounted turret and its weapon leave free space unchanged.
    EXPECT_FLOAT_EQ(ship_.GetFreeSpace(&catalogue_), 82.5f);
    ship_.turrets_.push_back(Turret(1, 42));
    // A loose turret of index 1 takes its catalogue size of 2: 82.5 − 2 = 80.5.
    EXPECT_FLOAT_EQ(ship_.GetFreeSpace(&catalogue_), 80.5f);
    ship_.weapons_.push_back(Weapon(1, 2, 43));   // "Massler 400", size 4
    // 80.5 − 4 = 76.5.
    EXPECT_FLOAT_EQ(ship_.GetFreeSpace(&catalogue_), 76.5f);

    // Engine and more cargo than room: the result goes negative.
    ship_.engineindex_ = 4;
    ship_.cargo_[1] = 100;
    // The engine of index 4 and 100 units of cargo 1 together take 100 more: 76.5 − 100 = −23.5.
    // Nothing clamps the result at zero.
    EXPECT_FLOAT_EQ(ship_.GetFreeSpace(&catalogue_), -23.5f);
}

// Keys the catalogue does not know take no space instead of indexing past
// a catalogue vector.
TEST_F(DockedShip, UnknownKeysTakeNoSpace)
{
    ship_.totalspace_ = 10.0f;
    ship_.turrets_.push_back(Turret(99, 1));
    ship_.weapons_.push_back(Weapon(7, 0, 2));
    ship_.weapons_.push_back(Weapon(0, 3, 3));
    ship_.ammo_.emplace_back(1, 0, 1000);
    ship_.ammo_.emplace_back(0, 3, 1000);
    // Turret index 99, weapon type 7, weapon index 3, ammunition type 1 and ammunition index 3 are
    // each outside the catalogue, so nothing is subtracted from 10.
    EXPECT_FLOAT_EQ(ship_.GetFreeSpace(&catalogue_), 10.0f);
    // Without a catalogue only the server's own sizes count.
    ship_.converters_.push_back(Converter(1, 0, 1, 1.0f));
    // With a null catalogue every lookup is skipped rather than dereferenced; the converter's own
    // size of 1 still counts: 10 − 1 = 9.
    EXPECT_FLOAT_EQ(ship_.GetFreeSpace(nullptr), 9.0f);
}

TEST_F(DockedShip, CountsByModelFindsByInstance)
{
    ship_.converters_.push_back(Converter(1, 0, 10, 1.0f));
    ship_.converters_.push_back(Converter(1, 0, 11, 1.0f));
    ship_.converters_.push_back(Converter(2, 0, 12, 1.0f));
    // Counting matches type and index together. Two converters are type 1 index 0, and none is
    // type 1 index 3, even though type 1 alone would match.
    EXPECT_EQ(ship_.CountConverterSystems(1, 0), 2);
    EXPECT_EQ(ship_.CountConverterSystems(2, 0), 1);
    EXPECT_EQ(ship_.CountConverterSystems(1, 3), 0);
    // Finding matches type and instance id. Id 11 with type 1 is the second converter; the same id
    // with type 2 finds nothing.
    EXPECT_EQ(ship_.FindConverterSystem(1, 11), &*std::next(ship_.converters_.begin()));
    EXPECT_EQ(ship_.FindConverterSystem(2, 11), nullptr);

    ship_.tanks_.push_back(Tank(0, 0, 1, 150000.0f, 200000.0f, 1.0f));   // "Fula 10000"
    ship_.tanks_.push_back(Tank(0, 1, 2, 10.0f, 400000.0f, 2.0f));       // "Fula 20000"
    ship_.tanks_.push_back(Tank(1, 0, 3, 100.0f, 500.0f, 0.2f));
    EXPECT_EQ(ship_.CountTankSystems(0, 1), 1);
    EXPECT_EQ(ship_.CountTankSystems(1, 1), 0);
    // With false, capacities of kind 0 are summed: 200000 + 400000 = 600000. With true, levels are
    // summed: 150000 + 10 = 150010. Kind 1's tank is in neither sum, and a kind with no tanks
    // gives 0.
    EXPECT_FLOAT_EQ(ship_.GetTankTotal(0, false), 600000.0f);
    EXPECT_FLOAT_EQ(ship_.GetTankTotal(0, true), 150010.0f);
    EXPECT_FLOAT_EQ(ship_.GetTankTotal(4, true), 0.0f);
    EXPECT_EQ(ship_.FindTankSystem(1, 3)->capacity_, 500.0f);
    EXPECT_EQ(ship_.FindTankSystem(0, 3), nullptr);

    ship_.ammo_.emplace_back(0, 1, 5);
    // Ammunition is found by type and index; index 2 of type 0 is not aboard.
    EXPECT_EQ(ship_.FindAmmo(0, 1)->count_, 5u);
    EXPECT_EQ(ship_.FindAmmo(0, 2), nullptr);
}

TEST_F(DockedShip, SetTankLevelMatchesKindAndId)
{
    ship_.tanks_.push_back(Tank(0, 0, 7, 1.0f, 100.0f, 1.0f));
    ship_.tanks_.push_back(Tank(3, 0, 7, 2.0f, 100.0f, 1.0f));

    cTankSystem report = Tank(3, 9, 7, 55.0f, 0.0f, 0.0f);
    // The report's index 9 and capacity 0 differ from the stored tank, yet kind 3 and id 7 match
    // the back tank, which is the one updated and returned.
    cTankSystem* tank = ship_.SetTankLevel(report);
    ASSERT_EQ(tank, &ship_.tanks_.back());
    EXPECT_FLOAT_EQ(tank->level_, 55.0f);
    EXPECT_FLOAT_EQ(tank->capacity_, 100.0f);   // only the level is taken
    EXPECT_FLOAT_EQ(ship_.tanks_.front().level_, 1.0f);

    // Kind 1 with id 7, and kind 0 with id 8, each miss one of the two keys. Both return nullptr
    // and leave every level as it was.
    for (const cTankSystem& miss : {Tank(1, 0, 7, 9.0f, 0, 0), Tank(0, 0, 8, 9.0f, 0, 0)}) {
        EXPECT_EQ(ship_.SetTankLevel(miss), nullptr);
        EXPECT_FLOAT_EQ(ship_.tanks_.front().level_, 1.0f);
        EXPECT_FLOAT_EQ(ship_.tanks_.back().level_, 55.0f);
    }
    // The level is only summed for the fuel gauge, which checks the total:
    // whatever is sent is taken.
    EXPECT_EQ(ship_.SetTankLevel(Tank(0, 0, 7, std::numeric_limits<float>::quiet_NaN(), 0, 0)),
              &ship_.tanks_.front());
    // The NaN is stored as the front tank's level unchecked.
    EXPECT_TRUE(std::isnan(ship_.tanks_.front().level_));
}

TEST_F(DockedShip, FindsMountedPiecesByIdAloneLoosePiecesByTypeAndId)
{
    cHardPointMiniInst mount;
    mount.id_ = 2;
    mount.SetTurret(new cTurretMiniInst(Turret(0, 30)));
    mount.turret_->type_ = 0;
    mount.turret_->SetWeapon(new cWeaponMiniInst(Weapon(1, 0, 31)));
    ship_.hardpoints_.push_back(std::move(mount));
    ship_.hardpoints_.emplace_back();   // bare mount, id 0
    ship_.turrets_.push_back(Turret(0, 50));
    ship_.weapons_.push_back(Weapon(0, 0, 51));

    cHardPointMiniInst& onhull = ship_.hardpoints_.front();
    // Mounted pieces are searched by id alone. The weapon on the turret is type 1 but is found
    // with type 0, and turret 30 is found with type 5. Loose pieces need both keys.
    EXPECT_EQ(ship_.FindWeapon(0, 31), onhull.turret_->weapon_);   // type differs, still found
    EXPECT_EQ(ship_.FindWeapon(1, 51), nullptr);                  // loose: type must match
    EXPECT_EQ(ship_.FindWeapon(0, 51), &ship_.weapons_.front());
    EXPECT_EQ(ship_.FindTurret(5, 30), onhull.turret_);
    EXPECT_EQ(ship_.FindTurret(5, 50), nullptr);
    EXPECT_EQ(ship_.FindTurret(0, 50), &ship_.turrets_.front());
    EXPECT_EQ(ship_.FindWeapon(0, 99), nullptr);
    EXPECT_EQ(ship_.FindHardPoint(2), &onhull);
    // Hard points are keyed by id only, so the bare mount is found by its default id 0.
    EXPECT_EQ(ship_.FindHardPoint(0), &ship_.hardpoints_.back());
    EXPECT_EQ(ship_.FindHardPoint(3), nullptr);
}
