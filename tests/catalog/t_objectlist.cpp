// The built-in catalogue: its contents where the program relies on them,
// and lookups of keys that are not in it.
#include <gtest/gtest.h>

#include <cmath>
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_shipdescription.h"

using namespace OBJECTS;

namespace {

// gtest builds a new fixture for each test, so every test sees the catalogue as constructed, with
// no changes carried over.
class ObjectList : public ::testing::Test
{
protected:
    // The tests read the public containers directly as well as through the getters, so they pin
    // both the stored layout and what the lookups answer.
    cObjectList list_;
};

} // namespace

// Energy kinds index converters_ and tanks_: kind 0 has no converters but five tanks, and each
// kind from 1 up to kEnergyKindCount has five converters and three tanks.
TEST_F(ObjectList, CountsPerType)
{
    EXPECT_EQ(list_.GetWeaponCount(0), 3u);
    EXPECT_EQ(list_.GetWeaponCount(1), 3u);
    EXPECT_EQ(list_.GetThrusterCount(0), 5u);
    EXPECT_EQ(list_.GetTurretCount(0), 5u);
    EXPECT_EQ(list_.GetAmmoCount(0), 3u);
    EXPECT_TRUE(list_.converters_[0].empty());
    for (unsigned kind = 1; kind < cObjectList::kEnergyKindCount; ++kind)
        EXPECT_EQ(list_.converters_[kind].size(), 5u) << kind;
    EXPECT_EQ(list_.tanks_[0].size(), 5u);
    for (unsigned kind = 1; kind < cObjectList::kEnergyKindCount; ++kind)
        EXPECT_EQ(list_.tanks_[kind].size(), 3u) << kind;
    EXPECT_EQ(list_.hulls_.size(), 4u);

    // Types that do not exist have nothing.
    EXPECT_EQ(list_.GetWeaponCount(2), 0u);
    // Thrusters and turrets exist only for type 0, weapons only for types 0 and 1, so the count
    // getters answer zero for any other type, up to 0xFFFFFFFF, rather than failing.
    EXPECT_EQ(list_.GetThrusterCount(1), 0u);
    EXPECT_EQ(list_.GetTurretCount(7), 0u);
    EXPECT_EQ(list_.GetAmmoCount(0xFFFFFFFFu), 0u);
}

// Keys are positions: each element carries its own type and index, so a
// key sent by the server finds the piece it names.
TEST_F(ObjectList, EveryElementCarriesItsOwnKey)
{
    // Starting at kind 0 covers its empty converter list, where the inner loop runs zero times.
    for (unsigned kind = 0; kind < cObjectList::kEnergyKindCount; ++kind) {
        for (DWORD i = 0; i < list_.converters_[kind].size(); ++i) {
            const cConverterSystemDescription& c = list_.converters_[kind][i];
            EXPECT_EQ(c.type_, kind);
            EXPECT_EQ(c.index_, i);
            // Converters of kind 1 take input kind 0 and every other kind takes input kind 1; for
            // example, kind 2's "Maxflow 2" takes kind 1.
            EXPECT_EQ(c.inputkind_, kind == 1 ? 0 : 1) << c.name_;
        }
        for (DWORD i = 0; i < list_.tanks_[kind].size(); ++i) {
            EXPECT_EQ(list_.tanks_[kind][i].type_, kind);
            EXPECT_EQ(list_.tanks_[kind][i].index_, i);
        }
    }
    // A weapon's ammotype_ equals its weapon type, so weapons of type 1 use ammo type 1; extra_ is
    // 5 for all of them.
    for (DWORD type = 0; type < cObjectList::kWeaponTypeCount; ++type) {
        for (DWORD i = 0; i < list_.weapons_[type].size(); ++i) {
            const cWeaponDescription& w = list_.weapons_[type][i];
            EXPECT_EQ(w.type_, type);
            EXPECT_EQ(w.index_, i);
            EXPECT_EQ(w.ammotype_, type);
            EXPECT_FLOAT_EQ(w.extra_, 5.0f);
        }
    }
    // thrusters_ is a single flat list, all of type 0 and input kind 2, which is why only type 0
    // has thrusters.
    for (DWORD i = 0; i < list_.thrusters_.size(); ++i) {
        EXPECT_EQ(list_.thrusters_[i].type_, 0);
        EXPECT_EQ(list_.thrusters_[i].inputkind_, 2);
        EXPECT_EQ(list_.thrusters_[i].index_, i);
    }
    for (DWORD i = 0; i < list_.turrets_.size(); ++i)
        EXPECT_EQ(list_.turrets_[i].index_, i);
    for (DWORD i = 0; i < list_.ammo_.size(); ++i)
        EXPECT_EQ(list_.ammo_[i].index_, i);
    // hulls_ holds pointers in ship type order, so the position of a hull is its shiptype_.
    for (DWORD i = 0; i < list_.hulls_.size(); ++i)
        EXPECT_EQ(list_.hulls_[i]->shiptype_, i);
}

// Getters with an out parameter return the description and also store the same pointer through it;
// the test compares the two.
TEST_F(ObjectList, LookupsReturnAndStoreTheDescription)
{
    cConverterSystemDescription* converter = nullptr;
    // Key (2, 4) is energy kind 2, fifth converter.
    EXPECT_EQ(list_.GetConverterDescription(2, 4, &converter), converter);
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter->name_, "Maxflow 2");
    EXPECT_FLOAT_EQ(converter->input_, 1450.0f);
    EXPECT_FLOAT_EQ(converter->efficiency_, 0.7f);

    cTankSystemDescription* tank = nullptr;
    EXPECT_EQ(list_.GetTankDescription(0, 4, &tank), tank);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->name_, "MegaFula");
    EXPECT_FLOAT_EQ(tank->storage_, 3200000.0f);
    // FullMass is storage times 0.000025 plus 8: 3,200,000 × 0.000025 = 80, plus 8 gives 88.
    EXPECT_FLOAT_EQ(tank->FullMass(), 3200000.0f * 0.000025f + 8.0f);

    cWeaponDescription* weapon = nullptr;
    list_.GetWeaponDescription(1, 2, &weapon);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->name_, "Massler 400");
    EXPECT_FLOAT_EQ(weapon->Range(), 750.0f);

    cConverterSystemDescription* thruster = nullptr;
    list_.GetThrusterDescription(0, 0, &thruster);
    ASSERT_NE(thruster, nullptr);
    EXPECT_EQ(thruster->name_, "Pusha");

    // The turret and ammo getters take no out parameter; they only return the pointer.
    cTurretDescription* turret = list_.GetTurretDescription(0, 4);
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->name_, "Turra Wide 300");
    // The horizontal arc, max minus min, is about 0.6 radians (34.38 degrees); with maxangles_.x
    // at π/2, minangles_.x is about 0.97.
    EXPECT_NEAR((turret->maxangles_.x - turret->minangles_.x) * 180.0f / 3.14159265f, 34.38f, 0.01f);
    EXPECT_FLOAT_EQ(turret->maxangles_.x, 1.5707964f);

    cAmmoDescription* ammo = list_.GetAmmoDescription(0, 0);
    ASSERT_NE(ammo, nullptr);
    EXPECT_EQ(ammo->name_, "Sparrow 100");
    EXPECT_FLOAT_EQ(ammo->size_, 0.1f);
}

// Keys from the server are checked: a key outside the catalogue is
// equipment that does not exist, and the out parameter is cleared too.
TEST_F(ObjectList, KeysOutsideTheCatalogueFindNothing)
{
    // The out pointer starts at a real element, so a miss must overwrite it with null rather than
    // leave it unchanged.
    cConverterSystemDescription* converter = &list_.converters_[1][0];
    EXPECT_EQ(list_.GetConverterDescription(0, 0, &converter), nullptr);   // no type-0 converters
    EXPECT_EQ(converter, nullptr);
    // Type 5 is past the energy kinds and -1 is no kind at all; (1, 5) is one past the five
    // converters of kind 1.
    EXPECT_EQ(list_.GetConverterDescription(5, 0), nullptr);
    EXPECT_EQ(list_.GetConverterDescription(-1, 0), nullptr);
    EXPECT_EQ(list_.GetConverterDescription(1, 5), nullptr);

    cTankSystemDescription* tank = &list_.tanks_[0][0];
    // Kind 1 has three tanks, so index 3 is one past the end.
    EXPECT_EQ(list_.GetTankDescription(1, 3, &tank), nullptr);
    EXPECT_EQ(tank, nullptr);
    EXPECT_EQ(list_.GetTankDescription(44, 0), nullptr);

    // Each key sits just past one bound: weapon type 2, weapon index 3 of three, thruster type 1,
    // thruster index 5 of five, turret type 1, the largest turret index, and ammo index 3 of
    // three.
    EXPECT_EQ(list_.GetWeaponDescription(2, 0), nullptr);
    EXPECT_EQ(list_.GetWeaponDescription(0, 3), nullptr);
    EXPECT_EQ(list_.GetThrusterDescription(1, 0), nullptr);
    EXPECT_EQ(list_.GetThrusterDescription(0, 5), nullptr);
    EXPECT_EQ(list_.GetTurretDescription(1, 0), nullptr);
    EXPECT_EQ(list_.GetTurretDescription(0, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(list_.GetAmmoDescription(0, 3), nullptr);

    cShipDescription* hull = list_.hulls_[0];
    // Ship type 4 is one past the four hulls.
    EXPECT_EQ(list_.GetShipDescription(4, &hull), nullptr);
    EXPECT_EQ(hull, nullptr);
}

TEST_F(ObjectList, HullsWithMountsConfigAndEmitters)
{
    // One row per hull in ship type order: name, hardpoint count, emitter count, preview distance
    // and the z of linmin_.
    struct sRow
    {
        const char* name;
        size_t mounts;
        size_t emitters;
        float preview;
        float linmin_z;
    };
    const sRow rows[] = {
        {"Medium Fighter", 1, 3, 10.0f, -3.0f},
        {"Fast Fighter", 2, 4, 20.0f, -3.0f},
        {"Heavy Fighter", 2, 3, 20.0f, -3.0f},
        {"Freighter", 4, 3, 40.0f, -15.0f},
    };
    for (DWORD type = 0; type < 4; ++type) {
        cShipDescription* hull = nullptr;
        list_.GetShipDescription(type, &hull);
        ASSERT_NE(hull, nullptr);
        EXPECT_EQ(hull->name_, rows[type].name);
        EXPECT_EQ(hull->hardpoints_.size(), rows[type].mounts);
        EXPECT_EQ(hull->thrusters_.size(), rows[type].emitters);
        EXPECT_FLOAT_EQ(hull->previewdistance_, rows[type].preview);
        EXPECT_FLOAT_EQ(hull->thrusterconfig_.linmin_.z, rows[type].linmin_z);
        EXPECT_FLOAT_EQ(hull->thrusterconfig_.rotnegfactor_.x, 0.6f);
        DWORD id = 0;
        // Hardpoints are numbered from 0 in list order, all of kind 0 with a turret size limit of
        // 1 and no turret mounted.
        for (const cHardPoint* mount : hull->hardpoints_) {
            EXPECT_EQ(mount->id_, id++);
            EXPECT_EQ(mount->kind_, 0u);
            EXPECT_FLOAT_EQ(mount->maxturretsize_, 1.0f);
            EXPECT_EQ(mount->turret_, nullptr);
        }
    }

    // The freighter's last mount is pinned by its translation, and its values_[1] is 400.
    const cShipDescription* freighter = list_.GetShipDescription(3);
    const cHardPoint* last = freighter->hardpoints_.back();
    EXPECT_FLOAT_EQ(last->mount_.GetTranslation().x, -2.6f);
    EXPECT_FLOAT_EQ(last->mount_.GetTranslation().z, 10.25f);
    EXPECT_FLOAT_EQ(freighter->values_[1], 400.0f);

    // The left emitter of the medium fighter: rolls and yaws the other way
    // from the right one; the nose emitter ignores roll.
    const cThrusterDesc& left = list_.GetShipDescription(0)->thrusters_[1];
    EXPECT_FLOAT_EQ(left.position_.x, -0.55f);
    EXPECT_FLOAT_EQ(left.rotational_[cThrusterDesc::kPosX].z, 1.0f);
    EXPECT_FLOAT_EQ(left.rotational_[cThrusterDesc::kPosZ].y, -1.0f);
    EXPECT_FLOAT_EQ(left.linear_[cThrusterDesc::kNegZ].z, 0.0f);
    const cThrusterDesc& nose = list_.GetShipDescription(0)->thrusters_[2];
    EXPECT_FLOAT_EQ(nose.linear_[cThrusterDesc::kNegZ].z, -1.0f);
    EXPECT_FLOAT_EQ(nose.rotational_[cThrusterDesc::kPosZ].y, 0.0f);

    // Heavy fighter: the right emitter does not react to +x rotation, the
    // tail one pushes back for both signs.
    const cThrusterDesc* heavy = list_.GetShipDescription(2)->thrusters_.data();
    // For emitter 0, +x rotation gives 0 and -x gives 1; emitter 2 gives -1 for both signs.
    EXPECT_FLOAT_EQ(heavy[0].rotational_[cThrusterDesc::kPosX].z, 0.0f);
    EXPECT_FLOAT_EQ(heavy[0].rotational_[cThrusterDesc::kNegX].z, 1.0f);
    EXPECT_FLOAT_EQ(heavy[2].rotational_[cThrusterDesc::kPosX].z, -1.0f);
    EXPECT_FLOAT_EQ(heavy[2].rotational_[cThrusterDesc::kNegX].z, -1.0f);
}

TEST_F(ObjectList, CommodityNames)
{
    // Names are indexed by id, and gaps such as 0, 113, 117 and 119 hold "Unknown" rather than
    // being left out, so every position still matches its id.
    ASSERT_EQ(list_.commoditynames_.size(), 150u);
    const struct { DWORD id; const char* name; } cases[] = {
        {0, "Unknown"}, {1, "Hydrogen"}, {13, "Aluminum"}, {16, "Sulfur"}, {26, "Iron"}, {55, "Cesium"},
        {79, "Gold"}, {112, "Ununbium"}, {113, "Unknown"}, {114, "Ununquadium"}, {116, "Ununhexium"},
        {117, "Unknown"}, {118, "Ununoctium"}, {119, "Unknown"}, {149, "Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list_.commoditynames_[c.id], c.name) << c.id;
        EXPECT_EQ(list_.GetCommodityName(c.id), c.name) << c.id;
    }
    // An id past the 150 entries, up to 0xFFFFFFFF, also answers "Unknown" instead of reading out
    // of range.
    EXPECT_EQ(list_.GetCommodityName(150), "Unknown");
    EXPECT_EQ(list_.GetCommodityName(0xFFFFFFFFu), "Unknown");
}
