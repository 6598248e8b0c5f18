// Wire records of equipment: field order, low bytes, refusal of records
// cut short or carrying values that are not numbers where the client
// computes with them, and ownership of the docked ship's mounted records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>
#include "Client/objects/o_ammo.h"
#include "Client/objects/o_ammominiinst.h"
#include "Client/objects/o_convertersystem.h"
#include "Client/objects/o_convertersystemdescription.h"
#include "Client/objects/o_convertersystemminidesc.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_hardpointminiinst.h"
#include "Client/objects/o_shipdescription.h"
#include "Client/objects/o_tanksystem.h"
#include "Client/objects/o_tanksystemminidesc.h"
#include "Client/objects/o_thrusterconfig.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_turretminiinst.h"
#include "Client/objects/o_weaponbase.h"
#include "Client/objects/o_weapondescription.h"
#include "Client/objects/o_weaponminiinst.h"
#include "t_catalogpackets.h"

using namespace OBJECTS;
using CATALOGTEST::sWord;
using CATALOGTEST::Words;

namespace {

// Non-finite values that the refusal tests write into float words.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// A weapon that only counts how often it is destroyed.
class cCountedWeapon : public cWeaponBase
{
public:
    // The base gets a default description and a null second argument. The overrides do nothing,
    // and the destructor adds one to the caller's counter, so a test can tell how often this
    // weapon was destroyed.
    explicit cCountedWeapon(int* deaths) : cWeaponBase(cWeaponDescription(), nullptr), deaths_(deaths) {}
    ~cCountedWeapon() override { ++*deaths_; }
    void SetTrigger(DWORD) override {}
    void Update(float, cHardPoint*, cShip*) override {}
    void SetPowerStarved(BYTE) override {}

private:
    int* deaths_;
};

} // namespace

TEST(EquipmentRecords, ConverterKeepsLowBytesAndFieldOrder)
{
    // 300 is 256 + 44 and 258 is 256 + 2. Byte fields keep only the low byte of their word, while
    // index, tag and id keep all four bytes.
    NETWORK::cPacket p = Words({300, 7, 99, 1234, 258, 310.0f, 0.9f, 0.1f, 1.5f, 2000.0f, 700.0f, 3.0f});
    cConverterSystem c;
    ASSERT_TRUE(c.Read(&p));
    EXPECT_FALSE(p.Bad());
    // The read consumes all twelve words and leaves the position kWireSize bytes past the type
    // byte.
    EXPECT_EQ(p.position_, 1 + cConverterSystem::kWireSize);
    EXPECT_EQ(c.type_, 44);
    EXPECT_EQ(c.index_, 7u);
    EXPECT_EQ(c.tag_, 99u);
    EXPECT_EQ(c.id_, 1234u);
    EXPECT_EQ(c.inputkind_, 2);
    EXPECT_FLOAT_EQ(c.input_, 310.0f);
    EXPECT_FLOAT_EQ(c.efficiency_, 0.9f);
    EXPECT_FLOAT_EQ(c.mass_, 0.1f);
    EXPECT_FLOAT_EQ(c.size_, 1.5f);
    EXPECT_FLOAT_EQ(c.cost_, 2000.0f);
    EXPECT_FLOAT_EQ(c.armor_, 700.0f);
    EXPECT_FLOAT_EQ(c.spare_, 3.0f);
}

TEST(EquipmentRecords, TankTakesCapacityBeforeLevelAndKindFirst)
{
    // The words are kind (300, low byte 44), index, tag and id. Then capacity 500 comes before
    // level 20, followed by six values whose third, 3.5, is the size.
    NETWORK::cPacket p = Words({300, 2, 5, 77, 500.0f, 20.0f, 1.0f, 2.0f, 3.5f, 4.0f, 5.0f, 6.0f});
    cTankSystem t;
    ASSERT_TRUE(t.Read(&p));
    EXPECT_EQ(t.kind_, 44);
    EXPECT_EQ(t.index_, 2u);
    EXPECT_EQ(t.tag_, 5u);
    EXPECT_EQ(t.id_, 77u);
    EXPECT_FLOAT_EQ(t.level_, 20.0f);
    EXPECT_FLOAT_EQ(t.capacity_, 500.0f);
    // Size() reads the third of the six values; values_[5] is the last word.
    EXPECT_FLOAT_EQ(t.Size(), 3.5f);
    EXPECT_FLOAT_EQ(t.values_[5], 6.0f);
}

TEST(EquipmentRecords, DockedRecordsReadTheirWordOrder)
{
    {
        NETWORK::cPacket p = Words({1, 7, 3});
        cTurretMiniInst t;
        ASSERT_TRUE(t.Read(&p));
        // The turret's words are type, id, index, while the weapon's are type, index, id, so the
        // same three numbers land in different fields.
        EXPECT_EQ(t.type_, 1u);
        EXPECT_EQ(t.id_, 7u);
        EXPECT_EQ(t.index_, 3u);
    }
    {
        NETWORK::cPacket p = Words({1, 7, 3});
        cWeaponMiniInst w;
        ASSERT_TRUE(w.Read(&p));
        EXPECT_EQ(w.type_, 1u);
        EXPECT_EQ(w.index_, 7u);
        EXPECT_EQ(w.id_, 3u);
        // flag_ has no word on the wire and stays 0.
        EXPECT_EQ(w.flag_, 0);
    }
    {
        NETWORK::cPacket p = Words({0, 2, 30});
        cAmmoMiniInst a;
        ASSERT_TRUE(a.Read(&p));
        EXPECT_EQ(a.type_, 0u);
        EXPECT_EQ(a.index_, 2u);
        EXPECT_EQ(a.count_, 30u);
    }
    {
        // Both offer keys travel type first, whatever their order in memory.
        NETWORK::cPacket p = Words({259, 4, 258, 2});
        cConverterSystemMiniDesc c;
        cTankSystemMiniDesc t;
        ASSERT_TRUE(c.Read(&p));
        ASSERT_TRUE(t.Read(&p));
        // Each offer takes two words, type then index. 259 and 258 keep their low bytes 3 and 2,
        // and the tank offer starts where the converter offer stopped.
        EXPECT_EQ(c.type_, 3);
        EXPECT_EQ(c.index_, 4u);
        EXPECT_EQ(t.type_, 2);
        EXPECT_EQ(t.index_, 2u);
    }
    {
        NETWORK::cPacket p = Words({2, 9, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 2.0f, 3.0f, 4.5f});
        cHardPointMiniInst h;
        ASSERT_TRUE(h.Read(&p));
        // The record is ten words: kind, id, four orientation floats, three position floats, then
        // the largest turret size. Reading it leaves turret_ empty.
        EXPECT_EQ(p.position_, 1 + cHardPointMiniInst::kWireSize);
        EXPECT_EQ(h.kind_, 2u);
        EXPECT_EQ(h.id_, 9u);
        EXPECT_FLOAT_EQ(h.orientation_.w, 0.5f);
        EXPECT_FLOAT_EQ(h.position_.x, 1.0f);
        EXPECT_FLOAT_EQ(h.position_.z, 3.0f);
        EXPECT_FLOAT_EQ(h.maxturretsize_, 4.5f);
        EXPECT_EQ(h.turret_, nullptr);
    }
}

TEST(EquipmentRecords, WeaponDescriptionKeepsItsName)
{
    NETWORK::cPacket p = Words({1, 2, 1, 4.0f, 4.0f, 2.0f, 3000.0f, 100.0f, 5.0f, 25.0f, 75.0f, 10.0f, 6.0f, 25.0f});
    cWeaponDescription d;
    d.name_ = "Massler 400";
    ASSERT_TRUE(d.Read(&p));
    // The fourteen words end exactly at kWireSize. name_ is not on the wire, so the name set
    // before the read survives.
    EXPECT_EQ(p.position_, 1 + cWeaponDescription::kWireSize);
    EXPECT_EQ(d.name_, "Massler 400");
    EXPECT_EQ(d.type_, 1u);
    EXPECT_EQ(d.index_, 2u);
    EXPECT_EQ(d.ammotype_, 1u);
    EXPECT_FLOAT_EQ(d.extra_, 5.0f);
    EXPECT_FLOAT_EQ(d.damage_, 25.0f);
    // Range() is derived from fields that were read, since no single word holds 750.
    EXPECT_FLOAT_EQ(d.Range(), 750.0f);
    EXPECT_FLOAT_EQ(d.powerpershot_, 25.0f);
}

TEST(EquipmentRecords, ThrusterConfigReadsEightVectorsInOrder)
{
    NETWORK::cPacket p(5);
    // 24 floats numbered 0 to 23 make eight vectors of three. Each checked component pins its
    // vector's place: rotposfactor_ is second (3), linposfactor_ fourth (9–11), rotmax_ sixth
    // (15–17), linmax_ eighth.
    for (int i = 0; i < 24; ++i)
        p.AppendFloat(static_cast<float>(i));
    p.position_ = 1;
    cThrusterConfig c;
    ASSERT_TRUE(c.Read(&p));
    EXPECT_FLOAT_EQ(c.rotnegfactor_.x, 0.0f);
    EXPECT_FLOAT_EQ(c.rotposfactor_.x, 3.0f);
    EXPECT_FLOAT_EQ(c.linposfactor_.z, 11.0f);
    EXPECT_FLOAT_EQ(c.rotmax_.y, 16.0f);
    EXPECT_FLOAT_EQ(c.linmax_.z, 23.0f);
}

TEST(EquipmentRecords, ShipDescriptionReadKeepsMountsAndEmitters)
{
    cShipDescription d("Old", 1, 1, 2, 3, 4, 5, 6);
    cHardPoint* mount = new cHardPoint();
    d.hardpoints_.push_back(mount);
    d.thrusters_.resize(2);
    d.thrusterconfig_.linmax_ = MATH::cVector3(9, 9, 9);

    NETWORK::cPacket p(5);
    p.AppendString("Freighter");
    p.AppendInt(3);
    for (float v : {20.0f, 400.0f, 200.0f, 4000.0f, 1400.0f, 40.0f})
        p.AppendFloat(v);
    p.position_ = 1;
    ASSERT_TRUE(d.Read(&p));
    // The name, the type and six floats use up the packet. The fifth float goes to values_[4] and
    // the sixth to previewdistance_.
    EXPECT_EQ(p.position_, p.length_);
    EXPECT_EQ(d.name_, "Freighter");
    EXPECT_EQ(d.shiptype_, 3u);
    EXPECT_FLOAT_EQ(d.values_[4], 1400.0f);
    EXPECT_FLOAT_EQ(d.previewdistance_, 40.0f);
    ASSERT_EQ(d.hardpoints_.size(), 1u);
    // Mounts, thruster emitters and the thruster config are not on the wire, so the read keeps the
    // same mount pointer, both thrusters and linmax_ of 9.
    EXPECT_EQ(d.hardpoints_.front(), mount);
    EXPECT_EQ(d.thrusters_.size(), 2u);
    EXPECT_FLOAT_EQ(d.thrusterconfig_.linmax_.x, 9.0f);
}

// A hull owns its mounts, each mount its turret and the turret its weapon;
// copies own none of them, so everything is destroyed exactly once.
TEST(EquipmentRecords, ShipDescriptionDestroysItsMountsOnce)
{
    // Counts destructions of the single weapon, reached through hull, mount and turret.
    int deaths = 0;
    {
        cShipDescription hull("Medium Fighter", 0, 4, 20, 1000, 300, 700, 10);
        cHardPoint* mount = new cHardPoint();
        mount->turret_ = new cTurret();
        mount->turret_->weapon_ = new cCountedWeapon(&deaths);
        hull.hardpoints_.push_back(mount);
        cShipDescription copy(hull);
        cShipDescription assigned;
        assigned = hull;
        cShipDescription moved(std::move(hull));
        // Copying, assigning and moving destroyed nothing.
        EXPECT_EQ(deaths, 0);
    }
    // Four descriptions end here, yet the weapon dies once: only the moved-to description holds
    // the mount.
    EXPECT_EQ(deaths, 1);
}

TEST(EquipmentRecords, ShipDescriptionCopiesNeverShareMounts)
{
    cShipDescription original("Fast Fighter", 1, 5, 15, 1000, 1500, 200, 20);
    original.hardpoints_.push_back(new cHardPoint());
    original.thrusters_.resize(4);

    cShipDescription copy(original);
    // A copy starts with no mounts but takes the name, the thrusters and the preview distance.
    EXPECT_TRUE(copy.hardpoints_.empty());
    EXPECT_EQ(copy.name_, "Fast Fighter");
    EXPECT_EQ(copy.thrusters_.size(), 4u);
    EXPECT_FLOAT_EQ(copy.previewdistance_, 20.0f);

    cShipDescription assigned;
    assigned.hardpoints_.push_back(new cHardPoint());
    cHardPoint* own = assigned.hardpoints_.front();
    assigned = original;
    ASSERT_EQ(assigned.hardpoints_.size(), 1u);
    // Assignment leaves the target's own mount in place while taking shiptype_ from the source.
    EXPECT_EQ(assigned.hardpoints_.front(), own);
    EXPECT_EQ(assigned.shiptype_, 1u);

    cShipDescription moved(std::move(original));
    EXPECT_EQ(moved.hardpoints_.size(), 1u);
    // Moving takes the mount and leaves the source's list empty.
    EXPECT_TRUE(original.hardpoints_.empty());
}

// Every record refuses a packet that ends inside it and is left unchanged.
TEST(EquipmentRecords, RecordsCutShortAreRefusedUnchanged)
{
    // Each case gives a record, its full wire size in bytes, and a reader that reports the packet
    // as taken if Read succeeds or a field moved off its untouched value. For the thruster config,
    // 5 is the untouched value of linmax_.x.
    struct sCase
    {
        const char* what;
        DWORD size;
        bool (*read)(NETWORK::cPacket*);   // true when the record took it
    };
    const sCase cases[] = {
        {"converter", 48, [](NETWORK::cPacket* p) { cConverterSystem r; r.id_ = 5; return r.Read(p) || r.id_ != 5; }},
        {"tank", 48, [](NETWORK::cPacket* p) { cTankSystem r; r.id_ = 5; return r.Read(p) || r.id_ != 5; }},
        {"weapon description", 56, [](NETWORK::cPacket* p) { cWeaponDescription r; return r.Read(p) || r.type_ != 0; }},
        {"thruster config", 96, [](NETWORK::cPacket* p) { cThrusterConfig r; return r.Read(p) || r.linmax_.x != 5.0f; }},
        {"hard point", 40, [](NETWORK::cPacket* p) { cHardPointMiniInst r; return r.Read(p) || r.id_ != 0; }},
        {"turret", 12, [](NETWORK::cPacket* p) { cTurretMiniInst r; return r.Read(p) || r.type_ != 0; }},
        {"weapon", 12, [](NETWORK::cPacket* p) { cWeaponMiniInst r; return r.Read(p) || r.type_ != 0; }},
        {"ammunition", 12, [](NETWORK::cPacket* p) { cAmmoMiniInst r; return r.Read(p) || r.type_ != 0; }},
        {"converter offer", 8, [](NETWORK::cPacket* p) { cConverterSystemMiniDesc r; return r.Read(p) || r.type_ != 0; }},
        {"tank offer", 8, [](NETWORK::cPacket* p) { cTankSystemMiniDesc r; return r.Read(p) || r.type_ != 0; }},
    };
    for (const sCase& c : cases) {
        NETWORK::cPacket p(5);
        // Writes size / 4 − 1 words. For the converter's 48 bytes, i runs from 0 to 40: eleven
        // words, one short of twelve.
        for (DWORD i = 0; i + 4 < c.size; i += 4)
            p.AppendInt(1);   // one word short
        p.position_ = 1;
        EXPECT_FALSE(c.read(&p)) << c.what;
        // A refused read also marks the packet bad.
        EXPECT_TRUE(p.Bad()) << c.what;
    }

    NETWORK::cPacket p(5);
    p.AppendString("Freighter");
    p.AppendInt(3);
    p.position_ = 1;
    cShipDescription d("Kept", 0, 0, 0, 0, 0, 0, 7);
    // A name and a type without the six floats are refused, and the name set before the read is
    // kept.
    EXPECT_FALSE(d.Read(&p));
    EXPECT_EQ(d.name_, "Kept");
}

// A value the client computes with refuses its record when it is not a
// finite number (the fire rate only when it is not a number: an infinite
// rate is a zero wait); a value it only stores or shows is kept whatever it
// holds. A converter's or tank's size only counts against the docked ship's
// free space, whose users check it; the docked ship reads both records as
// sent.
TEST(EquipmentRecords, OnlyValuesComputedWithMustBeNumbers)
{
    // With KEPT, a non-finite word is still taken; with REFUSED, NaN and both infinities are
    // refused; with NAN_REFUSED, only NaN is refused.
    enum eCheck { KEPT, REFUSED, NAN_REFUSED };
    struct sCase
    {
        const char* what;
        std::vector<sWord> words;
        std::vector<std::pair<size_t, eCheck>> floats;   // word index and what a bad value there does
        bool (*read)(NETWORK::cPacket*);   // true when the record took it
    };
    // Read refuses the converter's input and efficiency (words 5, 6) and the tank's capacity and
    // level (4, 5), yet ReadAsSent keeps both. Each reader also checks an integer field, so a read
    // that misplaces words fails.
    const sCase cases[] = {
        {"converter",
         {1, 0, 0, 1, 0, 310.0f, 0.9f, 0.1f, 1.0f, 2000.0f, 700.0f, 0.0f},
         {{5, REFUSED}, {6, REFUSED}, {7, KEPT}, {8, KEPT}, {9, KEPT}, {10, KEPT}, {11, KEPT}},
         [](NETWORK::cPacket* p) { cConverterSystem r; return r.Read(p) && r.id_ == 1; }},
        {"docked converter",
         {1, 0, 0, 1, 0, 310.0f, 0.9f, 0.1f, 1.0f, 2000.0f, 700.0f, 0.0f},
         {{5, KEPT}, {6, KEPT}, {7, KEPT}, {8, KEPT}, {9, KEPT}, {10, KEPT}, {11, KEPT}},
         [](NETWORK::cPacket* p) { cConverterSystem r; return r.ReadAsSent(p) && r.id_ == 1; }},
        {"tank",
         {0, 0, 0, 1, 500.0f, 20.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
         {{4, REFUSED}, {5, REFUSED}, {6, KEPT}, {7, KEPT}, {8, KEPT}, {9, KEPT}, {10, KEPT}, {11, KEPT}},
         [](NETWORK::cPacket* p) { cTankSystem r; return r.Read(p) && r.id_ == 1; }},
        {"docked tank",
         {0, 0, 0, 1, 500.0f, 20.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
         {{4, KEPT}, {5, KEPT}, {6, KEPT}, {7, KEPT}, {8, KEPT}, {9, KEPT}, {10, KEPT}, {11, KEPT}},
         [](NETWORK::cPacket* p) { cTankSystem r; return r.ReadAsSent(p) && r.id_ == 1; }},
        {"weapon description",
         {0, 1, 0, 1.0f, 2.0f, 2.0f, 1000.0f, 100.0f, 5.0f, 10.0f, 150.0f, 1.0f, 10.0f, 10.0f},
         {{3, KEPT}, {4, KEPT}, {5, KEPT}, {6, KEPT}, {7, KEPT}, {8, KEPT}, {9, KEPT}, {10, REFUSED},
          {11, REFUSED}, {12, NAN_REFUSED}, {13, REFUSED}},
         [](NETWORK::cPacket* p) { cWeaponDescription r; return r.Read(p) && r.index_ == 1; }},
        {"ammunition",
         {1, 2, 0.5f, 0.25f, 7, 30.0f, 4.0f, 60.0f},
         {{2, KEPT}, {3, KEPT}, {5, KEPT}, {6, REFUSED}, {7, REFUSED}},
         [](NETWORK::cPacket* p) { cAmmo r; return r.Read(p) && r.count_ == 7; }},
        {"docked hard point",
         {0, 4, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 3.0f, 1.0f},
         {{2, KEPT}, {3, KEPT}, {4, KEPT}, {5, KEPT}, {6, KEPT}, {7, KEPT}, {8, KEPT}, {9, KEPT}},
         [](NETWORK::cPacket* p) { cHardPointMiniInst r; return r.Read(p) && r.id_ == 4; }},
    };
    for (const sCase& c : cases) {
        NETWORK::cPacket good = Words(c.words);
        // The untouched words must be taken first, so any refusal below comes from the replaced
        // word alone.
        EXPECT_TRUE(c.read(&good)) << c.what;
        for (const auto& [index, check] : c.floats) {
            // Each listed word is replaced, in a fresh copy, by NaN, +inf and −inf in turn. The
            // weapon description's word 12 is taken at +inf and refused at NaN.
            for (float bad : {kNaN, kInf, -kInf}) {
                std::vector<sWord> words = c.words;
                words[index] = sWord(bad);
                NETWORK::cPacket p = Words(words);
                const bool refused = check == REFUSED || (check == NAN_REFUSED && std::isnan(bad));
                EXPECT_EQ(c.read(&p), !refused) << c.what << " word " << index << " " << bad;
            }
        }
    }
}

// A hull's floats are carried, and its preview distance only drawn with (the
// preview skips a distance that is not a positive number): all kept as sent.
TEST(EquipmentRecords, HullValuesAreKeptAsSent)
{
    // The first, fifth and sixth floats, which are values_[0], values_[4] and previewdistance_,
    // all get the bad value, and the read must still succeed.
    for (float bad : {kNaN, kInf, -kInf}) {
        NETWORK::cPacket ps(5);
        ps.AppendString("Odd");
        ps.AppendInt(0);
        for (float v : {bad, 1.0f, 1.0f, 1.0f, bad, bad})
            ps.AppendFloat(v);
        ps.position_ = 1;
        cShipDescription s("Kept", 2, 0, 0, 0, 0, 0, 7);
        EXPECT_TRUE(s.Read(&ps));
        // The check accepts NaN through isnan, because NaN never compares equal to itself.
        EXPECT_EQ(s.name_, "Odd");
        EXPECT_EQ(s.shiptype_, 0u);
        for (float v : {s.values_[0], s.values_[4], s.previewdistance_})
            EXPECT_TRUE(v == bad || (std::isnan(v) && std::isnan(bad))) << v;
    }
}

TEST(EquipmentRecords, ShipDescriptionOfUnknownHullIsRefused)
{
    NETWORK::cPacket p(5);
    p.AppendString("Battleship");
    // kShipTypeCount is one past the last hull type. The record is refused and neither name nor
    // type changes.
    p.AppendInt(cShipDescription::kShipTypeCount);
    for (int i = 0; i < 6; ++i)
        p.AppendFloat(1.0f);
    p.position_ = 1;
    cShipDescription d("Kept", 1, 0, 0, 0, 0, 0, 7);
    EXPECT_FALSE(d.Read(&p));
    EXPECT_EQ(d.shiptype_, 1u);
    EXPECT_EQ(d.name_, "Kept");
}

TEST(EquipmentRecords, ConverterFromDescriptionClearsServerFields)
{
    const cConverterSystemDescription pusha("Pusha", 0, 0, 2, 100.0f, 0.5f, 0.05f, 0.5f, 1000.0f, 500.0f);
    cConverterSystem c;
    c.tag_ = 3;
    c.id_ = 4;
    c.spare_ = 5.0f;
    c.SetFromDescription(pusha);
    EXPECT_EQ(c.type_, 0);
    EXPECT_EQ(c.inputkind_, 2);
    EXPECT_FLOAT_EQ(c.input_, 100.0f);
    EXPECT_FLOAT_EQ(c.armor_, 500.0f);
    // A description has no tag, id or spare, so these are reset to 0 instead of keeping 3, 4 and
    // 5.
    EXPECT_EQ(c.tag_, 0u);
    EXPECT_EQ(c.id_, 0u);
    EXPECT_FLOAT_EQ(c.spare_, 0.0f);
}

// The docked ship's lists hold these records by value: a copy must own
// records of its own, or the two would delete the same turret and weapon.
TEST(EquipmentRecords, MountedRecordsAreOwnedPerCopy)
{
    cHardPointMiniInst mount;
    // A default mount has a largest turret size of 1 and an orientation whose w is 1.
    EXPECT_FLOAT_EQ(mount.maxturretsize_, 1.0f);
    EXPECT_FLOAT_EQ(mount.orientation_.w, 1.0f);
    mount.id_ = 3;
    mount.SetTurret(new cTurretMiniInst());
    mount.turret_->id_ = 11;
    mount.turret_->SetWeapon(new cWeaponMiniInst());
    mount.turret_->weapon_->id_ = 21;

    cHardPointMiniInst copy(mount);
    ASSERT_NE(copy.turret_, nullptr);
    ASSERT_NE(copy.turret_->weapon_, nullptr);
    // The copy holds a turret and weapon of its own carrying the same ids, so the two mounts
    // delete different objects.
    EXPECT_NE(copy.turret_, mount.turret_);
    EXPECT_NE(copy.turret_->weapon_, mount.turret_->weapon_);
    EXPECT_EQ(copy.turret_->weapon_->id_, 21u);

    cHardPointMiniInst assigned;
    assigned = copy;
    assigned.turret_->weapon_->id_ = 22;
    // Changing the assigned copy's weapon leaves the source's weapon at 21.
    EXPECT_EQ(copy.turret_->weapon_->id_, 21u);

    cHardPointMiniInst moved(std::move(mount));
    // Moving takes the turret and leaves the source with none to delete.
    EXPECT_EQ(mount.turret_, nullptr);
    EXPECT_EQ(moved.turret_->id_, 11u);

    // Replacing the turret deletes the old one with its weapon; reading a
    // new record keeps what is mounted.
    moved.SetTurret(new cTurretMiniInst());
    EXPECT_EQ(moved.turret_->weapon_, nullptr);
    // A ten-word hard point whose id 8 replaces 3.
    NETWORK::cPacket p = Words({0, 8, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f});
    ASSERT_TRUE(moved.Read(&p));
    EXPECT_NE(moved.turret_, nullptr);
    EXPECT_EQ(moved.id_, 8u);
}
