// Turrets, hard points and ammunition records: angle limits, matrices and
// the wire records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>
#include "Client/objects/o_ammo.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_turret.h"
#include "Shared/network/n_packet.h"

using OBJECTS::cAmmo;
using OBJECTS::cHardPoint;
using OBJECTS::cTurret;

namespace {

// Quiet NaN placed in single fields of wire records to spoil them.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A received packet holding the words (u32 or f32) after a type byte, read
// position after the type.
struct Words
{
    // U and F each append one 32-bit word and return the builder, so calls chain.
    Words& U(DWORD v) { packet.AppendInt(v); return *this; }
    Words& F(float v) { packet.AppendFloat(v); return *this; }
    // Copies the built bytes into a second packet and reads off the type byte, leaving the read
    // position on the first word as a record's Read expects.
    NETWORK::cPacket* Received()
    {
        received.Fill(packet.data_, packet.length_);
        received.ReadByte();
        return &received;
    }
    NETWORK::cPacket packet{BYTE(6)};
    NETWORK::cPacket received;
};

} // namespace

TEST(Turret, SetAnglesClampsEachAngleToItsLimits)
{
    struct Case
    {
        float x, y;
        bool free;
        float ex, ey;
    };
    // Limits x 1..2, y -1..1.
    const std::vector<Case> cases = {
        {1.5f, 0.5f, true, 1.5f, 0.5f},     // inside: unchanged
        {2.0f, -1.0f, true, 2.0f, -1.0f},   // exactly at the limits
        {2.5f, 0.0f, false, 2.0f, 0.0f},    // above the maximum
        {0.5f, 0.0f, false, 1.0f, 0.0f},    // below the minimum
        {1.5f, 3.0f, false, 1.5f, 1.0f},
        {1.5f, -3.0f, false, 1.5f, -1.0f},
    };
    // Each case gets a new turret with x limits 1..2 and y limits -1..1; SetAngles returns true
    // only when neither angle is clamped, and a value exactly on a limit counts as inside.
    for (const Case& c : cases) {
        cTurret t;
        t.minangles_ = MATH::cVector2(1.0f, -1.0f);
        t.maxangles_ = MATH::cVector2(2.0f, 1.0f);
        EXPECT_EQ(t.SetAngles(c.x, c.y), c.free) << c.x << " " << c.y;
        EXPECT_FLOAT_EQ(t.angles_.x, c.ex);
        EXPECT_FLOAT_EQ(t.angles_.y, c.ey);
    }
}

TEST(Turret, CrossedLimitsEndAtTheMinimumAndNaNKeepsTheOldAngle)
{
    cTurret t;
    // With the minimum above the maximum on both axes, each angle ends at its minimum: x 5 becomes
    // 2 and y 5 becomes 1.
    t.minangles_ = MATH::cVector2(2.0f, 1.0f);
    t.maxangles_ = MATH::cVector2(1.0f, -1.0f);
    EXPECT_FALSE(t.SetAngles(5.0f, 5.0f));
    EXPECT_FLOAT_EQ(t.angles_.x, 2.0f);
    EXPECT_FLOAT_EQ(t.angles_.y, 1.0f);

    cTurret u;
    // A NaN x leaves the default x angle of π/2 in place while the valid y is still taken, and the
    // call reports false.
    EXPECT_FALSE(u.SetAngles(kNaN, 0.5f));
    EXPECT_FLOAT_EQ(u.angles_.x, 1.5707964f);
    EXPECT_FLOAT_EQ(u.angles_.y, 0.5f);
}

TEST(Turret, MatrixTurnsByBothAnglesAndKeepsItsOffset)
{
    cTurret t;
    // Rest: straight down the mount's -y, offset 0.05 along z.
    MATH::cVector3 axis = MATH::cVector3(0, 0, 1) * t.local_;
    EXPECT_NEAR(axis.x, 0.0f, 1e-6f);
    EXPECT_NEAR(axis.y, -1.0f, 1e-6f);
    EXPECT_NEAR(axis.z, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(t.local_.GetTranslation().z, 0.05f);

    // New angles reach local_ only through UpdateMatrix; the y angle then swings the axis toward
    // +x by sin 0.5, while the z offset stays 0.05.
    t.SetAngles(1.5707964f, 0.5f);
    t.UpdateMatrix();
    axis = MATH::cVector3(0, 0, 1) * t.local_;
    EXPECT_NEAR(axis.x, std::sin(0.5f), 1e-6f);
    EXPECT_NEAR(axis.y, -std::cos(0.5f), 1e-6f);
    EXPECT_FLOAT_EQ(t.local_.GetTranslation().z, 0.05f);
}

TEST(Records, AmmunitionCountTravelsAfterTheTwoValues)
{
    Words w;
    // Ammunition record order: type, index, two values, count, then damage, lifetime and speed.
    w.U(1).U(2).F(0.5f).F(0.25f).U(7).F(30.0f).F(4.0f).F(60.0f);
    cAmmo a;
    ASSERT_TRUE(a.Read(w.Received()));
    EXPECT_EQ(a.ammotype_, 1u);
    EXPECT_EQ(a.index_, 2u);
    EXPECT_EQ(a.count_, 7u);
    EXPECT_FLOAT_EQ(a.values_[0], 0.5f);
    EXPECT_FLOAT_EQ(a.values_[1], 0.25f);
    EXPECT_FLOAT_EQ(a.damage_, 30.0f);
    EXPECT_FLOAT_EQ(a.lifetime_, 4.0f);
    EXPECT_FLOAT_EQ(a.speed_, 60.0f);
}

TEST(Records, TurretAndHardPointFieldsInWireOrder)
{
    Words t;
    // Turret record order: type, id, minimum x and y, maximum x and y, catalogue index, then two
    // values.
    t.U(1).U(7).F(0.1f).F(-0.2f).F(0.3f).F(0.4f).U(3).F(8.0f).F(9.0f);
    cTurret turret;
    ASSERT_TRUE(turret.Read(t.Received()));
    EXPECT_EQ(turret.type_, 1u);
    EXPECT_EQ(turret.id_, 7u);
    EXPECT_EQ(turret.index_, 3u);
    EXPECT_FLOAT_EQ(turret.minangles_.y, -0.2f);
    EXPECT_FLOAT_EQ(turret.maxangles_.x, 0.3f);
    EXPECT_FLOAT_EQ(turret.values_[1], 9.0f);

    Words h;
    // Hard point record order: kind, id, four orientation words, translation x, y and z, then
    // maximum turret size; the words 1, 0, 0, 0 give an identity orientation.
    h.U(2).U(5).F(1).F(0).F(0).F(0).F(1.0f).F(2.0f).F(3.0f).F(4.0f);
    cHardPoint point;
    ASSERT_TRUE(point.Read(h.Received()));
    EXPECT_EQ(point.kind_, 2u);
    EXPECT_EQ(point.id_, 5u);
    EXPECT_FLOAT_EQ(point.maxturretsize_, 4.0f);
    EXPECT_FLOAT_EQ(point.mount_.GetTranslation().y, 2.0f);
    EXPECT_FLOAT_EQ(point.mount_(0, 0), 1.0f);   // identity orientation
    EXPECT_FLOAT_EQ(point.mount_(2, 2), 1.0f);
}

TEST(Records, CutShortOrNotANumberChangesNothing)
{
    // One word short of each record.
    {
        Words w;
        w.U(1).U(2).F(0.5f).F(0.25f).U(7).F(30.0f).F(4.0f);
        cAmmo a;
        // count_ is preset to 3 to show that a failed Read leaves the earlier value in place.
        a.count_ = 3;
        EXPECT_FALSE(a.Read(w.Received()));
        EXPECT_EQ(a.count_, 3u);
    }
    {
        Words w;
        // A NaN lifetime comes after the count in the record, yet count_ keeps its default 0, so
        // the fields read before the NaN are not kept either.
        w.U(1).U(2).F(0.5f).F(0.25f).U(7).F(30.0f).F(kNaN).F(60.0f);
        cAmmo a;
        EXPECT_FALSE(a.Read(w.Received()));
        EXPECT_EQ(a.count_, 0u);
    }
    {
        Words w;
        w.U(1).U(7).F(0.1f).F(-0.2f).F(0.3f).F(0.4f).U(3).F(8.0f);
        cTurret t;
        EXPECT_FALSE(t.Read(w.Received()));
        EXPECT_EQ(t.id_, 0u);
    }
    {
        Words w;
        w.U(1).U(7).F(kNaN).F(-0.2f).F(0.3f).F(0.4f).U(3).F(8.0f).F(9.0f);
        cTurret t;
        EXPECT_FALSE(t.Read(w.Received()));
        // The turret's default minimum x, π/2 - 0.6, survives a NaN in that field.
        EXPECT_FLOAT_EQ(t.minangles_.x, 1.5707964f - 0.6f);
    }
    {
        Words w;
        w.U(2).U(5).F(1).F(0).F(0).F(0).F(1.0f).F(kNaN).F(3.0f).F(4.0f);
        cHardPoint p;
        EXPECT_FALSE(p.Read(w.Received()));
        EXPECT_EQ(p.id_, 0u);
        EXPECT_FLOAT_EQ(p.mount_.GetTranslation().y, 0.0f);
    }
}

TEST(Records, DefaultMountPointsTheRestingTurretForward)
{
    // A turret at rest on a default hard point looks along the ship's +z.
    cHardPoint h;
    cTurret t;
    // local_ * h.mount_ carries the turret frame into the ship frame; with both at their defaults
    // the resting axis points along +z.
    const MATH::cVector3 axis = MATH::cVector3(0, 0, 1) * (t.local_ * h.mount_);
    EXPECT_GT(axis.z, 0.99f);
}
