/*
 * Checks the thrust-driven motion of cThrustMovement and its fixed-size record sMovementState
 * against hand-computed numbers. Update scales the body-axis linear and angular thrust by
 * thrustscale_, integrates them into the velocities, then moves position and orientation and
 * rebuilds world_. Extrapolate advances by the velocities and linear thrust over a clamped time,
 * turning first and ignoring angular thrust. A record is stored through ToBytes and FromBytes as
 * 19 floats in a fixed order. It is installed with SetState, which refuses non-finite values,
 * leaves thrustscale_ alone and reports a refusal to the log of the global resource.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"
#include "Shared/math/m_thrustmovement.h"
#include "t_helpers.h"

using MATH::cQuaternion;
using MATH::cThrustMovement;
using MATH::cVector3;
using MATH::sMovementState;
using MATHTEST::ExpectNear;

namespace {

const float kPi = 3.14159265358979f;

// The position is read from the translation of world_ rather than from a separate field, so each
// test checks what Update, Extrapolate or SetState actually wrote into the matrix.
cVector3 Position(const cThrustMovement& m) { return m.world_.GetTranslation(); }

// Builds a record whose 19 floats are 1 to 19 in byte order, so the value of each field names its
// slot; for example orientation.w == 4 shows it is the fourth float, right after the three of
// position.
sMovementState Numbered()
{
    std::uint8_t bytes[MATH::MOVEMENT_STATE_SIZE];
    for (int i = 0; i < 19; ++i)
    {
        const float v = float(i + 1);
        std::memcpy(bytes + 4 * i, &v, 4);
    }
    return sMovementState::FromBytes(bytes);
}

} // namespace

TEST(Movement, StartsAtRestBehindTheOrigin)
{
    const cThrustMovement m;
    ExpectNear(Position(m), cVector3(0, 0, -3), 0.0f);
    EXPECT_EQ(m.orientation_.w, 1.0f);
    EXPECT_EQ(m.world_.m[0], 1.0f);
    EXPECT_EQ(m.world_.m[10], 1.0f);
    // This 0.01 is the factor A = 0.01 · thrust used by every hand-computed case below.
    EXPECT_EQ(m.thrustscale_, 0.01f);
    EXPECT_EQ(m.velocity_.LengthSquared() + m.angularvelocity_.LengthSquared() +
              m.linearthrust_.LengthSquared() + m.angularthrust_.LengthSquared(), 0.0f);
}

// Hand-computed cases: constant velocity, and a constant thrust is exact
// (v += A·dt, p += A·dt²/2 with A = 0.01 · thrust).
TEST(Movement, UpdateAgainstHandComputedCases)
{
    cThrustMovement coast;
    // With no thrust, velocity 10 along z for 1 s takes z from -3 to 7.
    coast.velocity_ = cVector3(0, 0, 10);
    coast.Update(1.0f);
    ExpectNear(Position(coast), cVector3(0, 0, 7), 0.0f);

    cThrustMovement push;
    // Thrust 100 × 0.01 gives an acceleration of 1. After 1 s the velocity is 1 and the distance
    // is a·t²/2 = 0.5, so z = -3 + 0.5 = -2.5.
    push.linearthrust_ = cVector3(0, 0, 100);
    push.Update(1.0f);
    ExpectNear(push.velocity_, cVector3(0, 0, 1), 1e-6f);
    ExpectNear(Position(push), cVector3(0, 0, -2.5f), 1e-6f);
    // Nine more steps make 10 s in all, so v = 10 and the distance is 10²/2 = 50. The looser
    // tolerance allows for float error building up over the steps.
    for (int i = 0; i < 9; ++i)
        push.Update(1.0f);
    ExpectNear(push.velocity_, cVector3(0, 0, 10), 1e-5f);
    ExpectNear(Position(push), cVector3(0, 0, -3 + 50), 1e-4f);

    // The thrust is in body axes: turned 90° about y, body z points along +x.
    cThrustMovement turned;
    turned.orientation_ = MATHTEST::ToFloat(MATHTEST::AxisAngle(0, 1, 0, kPi / 2));
    // world_ is set to the same turn as orientation_, so both agree before the step.
    turned.world_.SetRotation(turned.orientation_);
    turned.linearthrust_ = cVector3(0, 0, 100);
    turned.Update(1.0f);
    ExpectNear(turned.velocity_, cVector3(1, 0, 0), 1e-6f);

    // Angular thrust (0, 0, 100) for 1 s: spin 1 rad/s, turned by 0.5 rad about z.
    cThrustMovement spin;
    spin.angularthrust_ = cVector3(0, 0, 100);
    // The angular acceleration is 1 rad/s². After 1 s the spin is 1 rad/s and the angle is 1·1²/2
    // = 0.5 rad.
    spin.Update(1.0f);
    ExpectNear(spin.angularvelocity_, cVector3(0, 0, 1), 1e-6f);
    MATHTEST::ExpectSameRotation(spin.orientation_, MATHTEST::AxisAngle(0, 0, 1, 0.5));
    // Turning the x axis through world_ gives (cos 0.5, sin 0.5, 0), which shows world_ was
    // rebuilt from the new orientation.
    ExpectNear(cVector3(1, 0, 0) * spin.world_, cVector3(std::cos(0.5f), std::sin(0.5f), 0), 1e-6f);
}

TEST(Movement, UpdateByZeroOnlyRenormalises)
{
    cThrustMovement m;
    m.velocity_ = cVector3(1, 2, 3);
    m.angularvelocity_ = cVector3(0.1f, 0.2f, 0.3f);
    m.linearthrust_ = cVector3(5, 5, 5);
    m.angularthrust_ = cVector3(7, 7, 7);
    // The length is 5, so normalising gives y = 0.6 and z = 0.8. Then m[5] = 1 − 2(x² + z²) = 1 −
    // 2·0.64.
    m.orientation_ = cQuaternion(0, 0, 3, 4);
    m.Update(0.0f);
    ExpectNear(Position(m), cVector3(0, 0, -3), 0.0f);
    ExpectNear(m.velocity_, cVector3(1, 2, 3), 0.0f);
    ExpectNear(m.angularvelocity_, cVector3(0.1f, 0.2f, 0.3f), 0.0f);
    EXPECT_NEAR(m.orientation_.y, 0.6f, 1e-6);
    EXPECT_NEAR(m.orientation_.z, 0.8f, 1e-6);
    EXPECT_NEAR(m.world_.m[5], 1 - 2 * 0.64f, 1e-6) << "rotation rebuilt from the orientation";
}

// Without thrust both steps agree; with thrust and a turn, Update moves along
// the old heading and Extrapolate along the new one.
TEST(Movement, UpdateAndExtrapolateOrder)
{
    cThrustMovement a, b;
    a.velocity_ = b.velocity_ = cVector3(1, -2, 3);
    a.angularvelocity_ = b.angularvelocity_ = cVector3(0.3f, -0.2f, 0.5f);
    // With no thrust, both steps add (1,-2,3)·0.7 to (0,0,-3), which gives (0.7, -1.4, -0.9).
    a.Update(0.7f);
    b.Extrapolate(0.7f);
    ExpectNear(Position(a), Position(b), 1e-6f);
    ExpectNear(Position(a), cVector3(0.7f, -1.4f, -3 + 2.1f), 1e-6f);
    MATHTEST::ExpectSameRotation(a.orientation_, MATHTEST::FromFloat(b.orientation_));

    cThrustMovement u, e;
    // A quarter turn per second about z, with thrust 1 along body x. Update pushes along the old
    // heading +x, giving v = (1,0,0) and p = (0.5,0,-3). Extrapolate turns first, so body x points
    // along +y, giving v = (0,1,0) and p = (0,0.5,-3).
    u.angularvelocity_ = e.angularvelocity_ = cVector3(0, 0, kPi / 2);
    u.linearthrust_ = e.linearthrust_ = cVector3(100, 0, 0);
    u.Update(1.0f);
    e.Extrapolate(1.0f);
    ExpectNear(u.velocity_, cVector3(1, 0, 0), 1e-6f);
    ExpectNear(Position(u), cVector3(0.5f, 0, -3), 1e-6f);
    ExpectNear(e.velocity_, cVector3(0, 1, 0), 1e-6f);
    ExpectNear(Position(e), cVector3(0, 0.5f, -3), 1e-6f);
    MATHTEST::ExpectSameRotation(u.orientation_, MATHTEST::FromFloat(e.orientation_));
}

TEST(Movement, ExtrapolateIgnoresAngularThrust)
{
    cThrustMovement m;
    m.velocity_ = cVector3(1, 2, 3);
    m.angularvelocity_ = cVector3(0, 0.25f, 0);
    m.angularthrust_ = cVector3(100, 100, 100);
    // The velocity (1,2,3)·2 is added to (0,0,-3), giving (2,4,3). The angular thrust of 100
    // leaves the spin untouched, and the spin 0.25 over 2 s makes the 0.5 rad turn.
    m.Extrapolate(2.0f);
    ExpectNear(Position(m), cVector3(2, 4, 3), 1e-6f);
    ExpectNear(m.angularvelocity_, cVector3(0, 0.25f, 0), 0.0f);
    MATHTEST::ExpectSameRotation(m.orientation_, MATHTEST::AxisAngle(1, 0, 0, 0.5));  // v.y turns about x
}

// A delay cannot be negative or NaN, and nothing is worth guessing further
// than 50 s ahead.
TEST(Movement, ExtrapolationTimeIsBounded)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float dt; float travelled; };
    // With velocity 1 along y, the distance travelled equals the time actually used. Negative,
    // -inf and NaN all give 0; 1e9 and +inf are cut to 50.
    const Case cases[] = {
        {-1.0f, 0.0f},
        {-inf, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {0.0f, 0.0f},
        {49.0f, 49.0f},
        {50.0f, 50.0f},
        {1e9f, 50.0f},
        {inf, 50.0f},
    };
    for (const Case& c : cases)
    {
        cThrustMovement m;
        m.velocity_ = cVector3(0, 1, 0);
        // A small spin makes the rotation also run over the clamped time, so IsFinite checks that
        // the orientation stays finite too.
        m.angularvelocity_ = cVector3(0, 0, 0.01f);
        m.Extrapolate(c.dt);
        EXPECT_NEAR(Position(m).y, c.travelled, 1e-4) << "dt " << c.dt;
        EXPECT_TRUE(sMovementState(m).IsFinite()) << "dt " << c.dt;
    }
}

TEST(MovementState, ByteLayoutIsLittleEndianFloatsInOrder)
{
    sMovementState r;
    r.position = cVector3(1.0f, 0, 0);
    r.orientation = cQuaternion(2.0f, 0, 0, 0);
    r.angularvelocity = cVector3(0, 0, 0.5f);
    r.velocity = cVector3(0, 0, -1.0f);
    std::uint8_t bytes[MATH::MOVEMENT_STATE_SIZE];
    r.ToBytes(bytes);
    struct Case { int offset; std::uint8_t b[4]; };
    const Case cases[] = {
        {0, {0x00, 0x00, 0x80, 0x3F}},    // position x = 1
        {12, {0x00, 0x00, 0x00, 0x40}},   // orientation w = 2, w first
        {16, {0, 0, 0, 0}},               // orientation x
        {36, {0x00, 0x00, 0x00, 0x3F}},   // angular velocity z = 0.5
        {72, {0x00, 0x00, 0x80, 0xBF}},   // velocity z = -1, the last 4 bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::memcmp(bytes + c.offset, c.b, 4), 0) << "offset " << c.offset;

    // The numbered record fixes the field order: position is 1–3, orientation w,x,y,z is 4–7,
    // angular velocity 8–10, angular thrust 11–13, linear thrust 14–16 and velocity 17–19.
    const sMovementState n = Numbered();
    EXPECT_EQ(n.position.x, 1.0f);
    EXPECT_EQ(n.orientation.w, 4.0f);
    EXPECT_EQ(n.orientation.z, 7.0f);
    EXPECT_EQ(n.angularvelocity.x, 8.0f);
    EXPECT_EQ(n.angularthrust.x, 11.0f);
    EXPECT_EQ(n.linearthrust.x, 14.0f);
    EXPECT_EQ(n.velocity.z, 19.0f);
}

// SetState then the record of the same movement gives back the very bytes,
// a non-unit quaternion included; the thrust scale is not part of it.
TEST(MovementState, RoundTripThroughAMovementIsByteExact)
{
    std::uint8_t in[MATH::MOVEMENT_STATE_SIZE], out[MATH::MOVEMENT_STATE_SIZE];
    Numbered().ToBytes(in);
    in[3] ^= 0x01;   // an odd mantissa bit, to catch any rounding

    cThrustMovement m;
    // A scale other than the default, so the check below shows that SetState keeps it.
    m.thrustscale_ = 0.25f;
    EXPECT_TRUE(m.SetState(sMovementState::FromBytes(in)));
    EXPECT_EQ(m.thrustscale_, 0.25f);
    sMovementState(m).ToBytes(out);
    EXPECT_EQ(std::memcmp(in, out, sizeof in), 0);
    EXPECT_EQ(m.orientation_.w, 4.0f) << "installed unchanged";
}

TEST(MovementState, ZeroQuaternionBecomesIdentityAfterOneStep)
{
    sMovementState r;
    // An all-zero quaternion is finite, so SetState accepts it; the first step then normalises it
    // to the identity.
    r.orientation = cQuaternion(0, 0, 0, 0);
    cThrustMovement m;
    ASSERT_TRUE(m.SetState(r));
    m.Update(0.016f);
    EXPECT_EQ(m.orientation_.w, 1.0f);
    EXPECT_EQ(m.world_.m[0], 1.0f);

    // The same record is installed again to show that Extrapolate normalises it in the same way.
    ASSERT_TRUE(m.SetState(r));
    m.Extrapolate(0.5f);
    EXPECT_EQ(m.orientation_.w, 1.0f);
}

// A record with NaN or an infinity in any of its 19 values is refused and
// leaves the previous state as it was.
TEST(MovementState, NonFiniteRecordsAreRefused)
{
    // Three non-finite values are each put in all 19 slots, so 57 records in all must be refused.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    std::uint8_t good[MATH::MOVEMENT_STATE_SIZE], before[MATH::MOVEMENT_STATE_SIZE], after[MATH::MOVEMENT_STATE_SIZE];
    Numbered().ToBytes(good);
    for (float value : bad)
        for (int slot = 0; slot < 19; ++slot)
        {
            std::uint8_t bytes[MATH::MOVEMENT_STATE_SIZE];
            std::memcpy(bytes, good, sizeof bytes);
            std::memcpy(bytes + 4 * slot, &value, 4);
            const sMovementState r = sMovementState::FromBytes(bytes);
            EXPECT_FALSE(r.IsFinite()) << "slot " << slot;

            cThrustMovement m;
            m.velocity_ = cVector3(1, 1, 1);
            // A velocity and a rotated world_ make the state differ from the default, so an
            // unchanged state cannot be mistaken for a reset.
            m.world_.SetRotationY(0.3f);
            sMovementState(m).ToBytes(before);
            const MATH::cMatrix world = m.world_;
            EXPECT_FALSE(m.SetState(r)) << "slot " << slot;
            sMovementState(m).ToBytes(after);
            EXPECT_EQ(std::memcmp(before, after, sizeof before), 0) << "slot " << slot;
            ExpectNear(m.world_, world, 0.0f);
        }
    EXPECT_TRUE(sMovementState::FromBytes(good).IsFinite());
}

// The refusal is written to the application's log.
TEST(MovementState, RefusalIsLogged)
{
    const char* name = "t_movement_refused.log";
    // The old file is removed first so that text from an earlier run cannot satisfy the search.
    std::remove(name);
    {
        PROCESSING::cResource resource;
        resource.log_.reset(new PROCESSING::cLog(name));
        // SetState reaches the log through the global g_resource, so the global is pointed at this
        // local resource for the duration of the scope.
        PROCESSING::g_resource = &resource;
        sMovementState r;
        r.velocity.y = std::numeric_limits<float>::quiet_NaN();
        cThrustMovement m;
        EXPECT_FALSE(m.SetState(r));
    }
    // Leaving the scope destroys resource, and this check expects that to reset g_resource to
    // null. The file is read only after that.
    EXPECT_EQ(PROCESSING::g_resource, nullptr);
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Movement record refused"), std::string::npos) << text.str();
}
