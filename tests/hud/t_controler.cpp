/*
 * Tests the user ship controller by driving it the way the game does: the fixture's Key looks up
 * the key binding and calls its owner's OnKey, and Controler().Update plays one frame. The fixture
 * sets the thruster input to 2 and gives the ship thrust energy, so each axis key drives an axis
 * to a limit of 2 times the configured one. The assist modes are exercised against exact inputs:
 * auto rotation, and auto forward, which cycles 0, 1, 2 and in mode 2 keeps a held speed. Mouse
 * steering, weapon triggers and ammunition cycling are also covered. The mounted test weapons log
 * every call as a string of digits, and packets and console lines are read back as text.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "Client/objects/o_ammo.h"
#include "Client/objects/o_convertersystem.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_thrusterconfig.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_weaponbase.h"
#include "Client/objects/o_weapondescription.h"
#include "Client/userinterface/u_usershipcontroler.h"
#include "t_hudfixture.h"

using USERINTERFACE::cUserShipControler;

namespace {

// A weapon that only records what the controller tells it.
class cTestWeapon : public OBJECTS::cWeaponBase
{
public:
    // Built with an empty description and a null second argument; only kind_ and id_ are set, and
    // the controller sees nothing else of the weapon.
    cTestWeapon(DWORD kind, DWORD id) : cWeaponBase(OBJECTS::cWeaponDescription(), nullptr)
    {
        kind_ = kind;
        id_ = id;
    }
    // Each call appends its state as one digit, so a press, release, press sequence reads "101".
    void SetTrigger(DWORD state) override { triggers += char('0' + state); }
    void Update(float, OBJECTS::cHardPoint*, OBJECTS::cShip*) override {}
    // Only changes of the power state show up here, which lets a test check that a level between
    // the two states leaves it as it is.
    void SetPowerStarved(BYTE starved) override { starves += char('0' + starved); }
    std::string triggers;
    std::string starves;
};

struct ControlerFixture : HudFixture
{
    ControlerFixture()
    {
        OBJECTS::cUserShip& ship = *Ship();
        // This input scales every limit below, so rotmax y of 2 becomes an axis limit of 4 and
        // linmax z of 6 becomes 12.
        ship.thruster_->input_ = 2.0f;
        OBJECTS::cThrusterConfig& c = *ship.thrustconfig_;
        c.rotmin_ = MATH::cVector3(-1, -2, -3);
        c.rotmax_ = MATH::cVector3(1, 2, 3);
        c.linmin_ = MATH::cVector3(-4, -5, -6);
        c.linmax_ = MATH::cVector3(4, 5, 6);
        // Enough thrust energy that key input survives; the WithoutThrustEnergy test shows that a
        // level of 1.99 or NaN clears it.
        ship.levels_[OBJECTS::cUserShip::ENERGY_THRUST] = 100.0f;
    }
    cUserShipControler& Controler() { return *Space()->controler_; }
    // Chains hardpoint, turret and weapon the way the controller walks them, then appends the
    // hardpoint to the ship's list.
    cTestWeapon* Mount(DWORD kind, DWORD id)
    {
        OBJECTS::cHardPoint* hardpoint = new OBJECTS::cHardPoint();
        hardpoint->turret_ = new OBJECTS::cTurret();
        cTestWeapon* weapon = new cTestWeapon(kind, id);
        hardpoint->turret_->weapon_ = weapon;
        Ship()->hardpoints_.push_back(hardpoint);
        return weapon;
    }
    // Returns the ship's own copy of the record, not the local one, so the test can compare
    // addresses with what a launcher links to.
    OBJECTS::cAmmo& AddAmmo(DWORD type, DWORD index, DWORD count)
    {
        OBJECTS::cAmmo ammo;
        ammo.ammotype_ = type;
        ammo.index_ = index;
        ammo.count_ = count;
        Ship()->ammo_.push_back(ammo);
        return Ship()->ammo_.back();
    }
};

} // namespace

// Each key is pressed (state 0) and then released (state 2); pressed, it sets one axis to its
// signed limit and leaves the rest at 0.
TEST_F(ControlerFixture, AxisKeysSetTheEngineLimitsWhileHeld)
{
    struct Row
    {
        DWORD key;
        MATH::cVector3 rotation;
        MATH::cVector3 translation;
    } rows[] = {
        {77, {2, 0, 0}, {}},  {75, {-2, 0, 0}, {}}, {72, {0, 4, 0}, {}},   {76, {0, -4, 0}, {}},
        {71, {0, 0, 6}, {}},  {16, {0, 0, 6}, {}},  {73, {0, 0, -6}, {}},  {18, {0, 0, -6}, {}},
        {30, {}, {-8, 0, 0}}, {32, {}, {8, 0, 0}},  {31, {}, {0, -10, 0}}, {17, {}, {0, 10, 0}},
        {46, {}, {0, 0, -12}}, {47, {}, {0, 0, 12}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        Key(row.key, 0);
        EXPECT_EQ(Ship()->rotationinput_.x, row.rotation.x);
        EXPECT_EQ(Ship()->rotationinput_.y, row.rotation.y);
        EXPECT_EQ(Ship()->rotationinput_.z, row.rotation.z);
        EXPECT_EQ(Ship()->translationinput_.x, row.translation.x);
        EXPECT_EQ(Ship()->translationinput_.y, row.translation.y);
        EXPECT_EQ(Ship()->translationinput_.z, row.translation.z);
        Key(row.key, 2);
        // After the release every axis is back at zero, so no key leaves input behind for the next
        // row.
        EXPECT_EQ(Ship()->rotationinput_.LengthSquared() + Ship()->translationinput_.LengthSquared(), 0.0f);
    }
}

TEST_F(ControlerFixture, WithoutThrustEnergyNoInputReachesTheShip)
{
    Key(77, 0);
    EXPECT_EQ(Ship()->rotationinput_.x, 2.0f);
    // The level drops while the key is still held, so the frame that follows has to remove input
    // that is already there.
    Ship()->levels_[OBJECTS::cUserShip::ENERGY_THRUST] = 1.99f;
    Controler().Update(0.01f);   // cleared at the next frame...
    EXPECT_EQ(Ship()->rotationinput_.x, 0.0f);
    Key(47, 0);   // ...and at every key event
    EXPECT_EQ(Ship()->translationinput_.z, 0.0f);
    // NaN also counts as no energy: input set directly is zeroed at the next frame.
    Ship()->levels_[OBJECTS::cUserShip::ENERGY_THRUST] = NAN;
    Ship()->translationinput_ = MATH::cVector3(1, 1, 1);
    Controler().Update(0.01f);
    EXPECT_EQ(Ship()->translationinput_.LengthSquared(), 0.0f);
}

TEST_F(ControlerFixture, HeldKeyWinsOverMouseDampingAndDriftCancelling)
{
    // Both assists and the mouse act in the same frame, so the held axes must win over all three
    // at once.
    Key(55, 0);    // auto rotation
    Key(181, 0);   // auto forward 1
    Ship()->movement_.angularvelocity_ = MATH::cVector3(1, 1, 1);
    Ship()->movement_.velocity_ = MATH::cVector3(0.01f, 0.01f, 0);
    Key(77, 0);    // rotation x held
    Key(30, 0);    // translation x held
    Controler().SetMouseDelta(10, 10, 0);
    Controler().Update(0.05f);
    EXPECT_EQ(Ship()->rotationinput_.x, 2.0f);
    EXPECT_EQ(Ship()->translationinput_.x, -8.0f);
    // The free axes follow mouse, damping and drift cancelling.
    EXPECT_NE(Ship()->rotationinput_.y, 0.0f);
    EXPECT_NE(Ship()->rotationinput_.z, 0.0f);
    EXPECT_NE(Ship()->translationinput_.y, 0.0f);
    // Update consumes the mouse delta, so it is not applied a second time in the next frame.
    EXPECT_EQ(Controler().MouseMovement().LengthSquared(), 0.0f);
    EXPECT_EQ(ConsoleLines(), "Auto Zero Rotation Engaged|Auto Zero Side Movement Engaged");
}

TEST_F(ControlerFixture, MouseSteersAndAFrameOfNoLengthLeavesNoNumberBehind)
{
    Controler().SetMouseDelta(10, -5, 0);
    Controler().Update(0.5f);
    // A 0.5 s frame with a delta of 10 gives 10 / 0.5 × 0.05 = 1; the y delta of -5 gives -0.5.
    EXPECT_FLOAT_EQ(Ship()->rotationinput_.x, 1.0f);    // 10 / 0.5 * 0.05
    EXPECT_FLOAT_EQ(Ship()->rotationinput_.y, -0.5f);
    Controler().SetMouseDelta(1, 0, 0);
    Controler().Update(0.01f);   // short frames blend: 1 * 0.5 + 5 * 0.5 * ... clamped
    // Traced: 0.5 + (1 / 0.01) × 0.5 × 0.05 = 0.5 + 2.5 = 3, which is clamped to the x limit of 2.
    EXPECT_FLOAT_EQ(Ship()->rotationinput_.x, std::min(2.0f, 0.5f + (1.0f / 0.01f) * 0.5f * 0.05f));
    Controler().SetMouseDelta(10, 10, 0);
    // A zero-length frame would divide by zero; the check only asks that no NaN or infinity
    // reaches the ship.
    Controler().Update(0.0f);
    EXPECT_TRUE(std::isfinite(Ship()->rotationinput_.x) && std::isfinite(Ship()->rotationinput_.y));
}

TEST_F(ControlerFixture, HeldSpeedModeStepsByTenAndLandsOnZero)
{
    Ship()->movement_.velocity_ = MATH::cVector3(0, 0, 15);
    // Two presses cycle 0 → 1 → 2; engaging mode 2 captures the current forward speed of 15.
    Key(181, 0);
    Key(181, 0);
    EXPECT_EQ(Controler().AutoForward(), 2u);
    EXPECT_FLOAT_EQ(Controler().HeldSpeed(), 15.0f);
    Key(46, 0);
    EXPECT_EQ(Controler().HeldSpeed(), 0.0f);   // 5 is within a step of 0: snapped
    // The key steps once per press, so it is released before it is pressed again: 0 - 10 = -10.
    Key(46, 2);
    Key(46, 0);
    Key(46, 2);
    EXPECT_FLOAT_EQ(Controler().HeldSpeed(), -10.0f);
    Key(47, 0);
    EXPECT_EQ(Controler().HeldSpeed(), 0.0f);
    EXPECT_EQ(Ship()->translationinput_.z, 0.0f);      // C and V do not push here

    // Leaving mode 2 stops all translation at once.
    Ship()->translationinput_ = MATH::cVector3(1, 2, 3);
    // A third press wraps mode 2 back to 0.
    Key(181, 0);
    EXPECT_EQ(Controler().AutoForward(), 0u);
    EXPECT_EQ(Ship()->translationinput_.LengthSquared(), 0.0f);
    EXPECT_NE(ConsoleLines().find("Auto Speed Disengaged"), std::string::npos);
}

// One frame of the assists with exact results. Engine input 2: rotation
// limits +-(2, 4, 6), translation limits +-(8, 10, 12); damping factor
// k = 2 x 0.4. The ship's rotation rows are set directly; ship coordinates
// are the dot products of the world velocity with those rows.
TEST_F(ControlerFixture, AssistsGiveExactInputsInOneFrame)
{
    const float k = 0.8f;
    const MATH::cVector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    struct Row
    {
        const char* what;
        DWORD rotationMode, forwardMode;
        float heldSpeed;                           // forward speed when mode 2 is engaged
        MATH::cVector3 right, up, forward;         // rows of the ship's rotation
        MATH::cVector3 spin, velocity;             // angular and world velocity
        MATH::cVector3 rotation, translation;      // inputs before the frame
        MATH::cVector3 mouse;
        DWORD heldKey;                             // pressed before the frame (0 none)
        MATH::cVector3 wantRotation, wantTranslation;
    } rows[] = {
        {"rotation damped, mouse on x and y", 1, 0, 0, x, y, z, {1, -2, 0.5f}, {}, {9, 9, -1.2f}, {}, {0.01f, -0.02f, 0}, 0,
         {(0.01f * 5 - 1 * k) / 6, (-0.02f * 5 + 2 * k) / 6, (-1.2f * 5 - 0.5f * k) / 6}, {}},
        {"rotation damped, z key held", 1, 0, 0, x, y, z, {1, -2, 0.5f}, {}, {}, {}, {}, 71,
         {-k / 6, 2 * k / 6, 6}, {}},
        {"damping clamped to the limits", 1, 0, 0, x, y, z, {0, 0, -100}, {}, {0, 0, 6}, {}, {}, 0,
         {0, 0, 6}, {}},
        {"drift cancelled, forward kept", 0, 1, 0, x, y, z, {}, {0.01f, -0.02f, 5}, {}, {1, 2, 3}, {}, 0,
         {}, {(8 - 0.01f * 300) / 9, (16 + 0.02f * 300) / 9, 24.0f / 9}},
        {"drift cancelled in ship coordinates", 0, 1, 0, {0, 0, -1}, y, {1, 0, 0}, {}, {5, 0.03f, 0.02f}, {}, {}, {}, 0,
         {}, {0.02f * 300 / 9, -0.03f * 300 / 9, 0}},
        {"drift cancelled, x key held", 0, 1, 0, x, y, z, {}, {0.01f, -0.02f, 5}, {}, {}, {}, 30,
         {}, {-8, 0.02f * 300 / 9, 0}},
        {"speed held", 0, 2, 15, x, y, z, {}, {0.01f, -0.02f, 15.01f}, {}, {0, 0, 3}, {}, 0,
         {}, {-0.01f * 300 / 9, 0.02f * 300 / 9, (24 - 0.01f * 300) / 9}},
        {"speed held in ship coordinates", 0, 2, 15, {0, 0, -1}, y, {1, 0, 0}, {}, {14.99f, 0, 0.01f}, {}, {}, {}, 0,
         {}, {0.01f * 300 / 9, 0, 0.01f * 300 / 9}},
        {"speed held, clamped", 0, 2, 15, x, y, z, {}, {0, 0, 0}, {}, {}, {}, 0, {}, {0, 0, 12}},
        {"speed held, x key held, z the assist's", 0, 2, 15, x, y, z, {}, {0.01f, 0, 15.01f}, {}, {}, {}, 32,
         {}, {8, 0, -0.01f * 300 / 9}},
        {"speed held, V raised it to 25 and the assist keeps z", 0, 2, 15, x, y, z, {}, {0, 0, 25.01f}, {}, {0, 0, 3}, {},
         47, {}, {0, 0, (24 - 0.01f * 300) / 9}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OBJECTS::cUserShip& ship = *Ship();
        // Each row starts from both assists off: auto forward is cycled back to 0 and auto
        // rotation is toggled off if it is on.
        while (Controler().AutoForward() != 0)
            Key(181, 0);
        if (Controler().AutoRotation() == 1)
            Key(55, 0);
        ship.movement_.world_ = MATH::cMatrix();
        const MATH::cVector3* axes[3] = {&row.right, &row.up, &row.forward};
        for (int r = 0; r < 3; ++r) {
            ship.movement_.world_(r, 0) = axes[r]->x;
            ship.movement_.world_(r, 1) = axes[r]->y;
            ship.movement_.world_(r, 2) = axes[r]->z;
        }
        // The velocity is set before mode 2 is engaged so that the captured held speed is the
        // row's heldSpeed; the row's own velocity is set only afterwards.
        ship.movement_.velocity_ = row.forward * row.heldSpeed;
        for (DWORD i = 0; i < row.forwardMode; ++i)
            Key(181, 0);
        if (row.rotationMode == 1)
            Key(55, 0);
        ASSERT_EQ(Controler().AutoForward(), row.forwardMode);
        if (row.forwardMode == 2) {
            ASSERT_EQ(Controler().HeldSpeed(), row.heldSpeed);
        }
        // Inputs are set before the held key, so the key overwrites its own axis and the assist
        // works on the others.
        ship.rotationinput_ = row.rotation;
        ship.translationinput_ = row.translation;
        if (row.heldKey)
            Key(row.heldKey, 0);
        ship.movement_.angularvelocity_ = row.spin;
        ship.movement_.velocity_ = row.velocity;
        Controler().SetMouseDelta(row.mouse.x, row.mouse.y, 0);
        Controler().Update(0.05f);   // a long frame: mouse input = delta / dt x 0.05 = delta
        EXPECT_NEAR(ship.rotationinput_.x, row.wantRotation.x, 1e-5f);
        EXPECT_NEAR(ship.rotationinput_.y, row.wantRotation.y, 1e-5f);
        EXPECT_NEAR(ship.rotationinput_.z, row.wantRotation.z, 1e-5f);
        EXPECT_NEAR(ship.translationinput_.x, row.wantTranslation.x, 1e-4f);
        EXPECT_NEAR(ship.translationinput_.y, row.wantTranslation.y, 1e-4f);
        EXPECT_NEAR(ship.translationinput_.z, row.wantTranslation.z, 1e-4f);
        if (row.heldKey)
            Key(row.heldKey, 2);
    }
}

TEST_F(HudFixture, ModesComeFromAndGoBackToTheSettings)
{
    resource.config_->SetInt("Auto Forward", 2);
    resource.config_->SetInt("Auto RotZero", 1);
    {
        // The constructor reads both modes from the settings, and the destructor at the end of
        // this scope writes them back.
        cUserShipControler controler;
        EXPECT_EQ(controler.AutoForward(), 2u);
        EXPECT_EQ(controler.AutoRotation(), 1u);
        EXPECT_EQ(controler.HeldSpeed(), 0.0f);
        controler.SetShip(Ship());
        Ship()->levels_[OBJECTS::cUserShip::ENERGY_THRUST] = 100.0f;
        // One press moves forward mode 2 to 0 and rotation mode 1 to 0, which are the values read
        // back below.
        controler.OnKey(cUserShipControler::ACTION_AUTOFORWARD, 0);
        controler.OnKey(cUserShipControler::ACTION_AUTOROTATION, 0);
    }
    int forward = -1, rotation = -1;
    ASSERT_TRUE(resource.config_->GetInt("Auto Forward", &forward));
    ASSERT_TRUE(resource.config_->GetInt("Auto RotZero", &rotation));
    EXPECT_EQ(forward, 0);
    EXPECT_EQ(rotation, 0);
}

TEST_F(ControlerFixture, TriggerReachesEveryMountedWeaponWithItsPowerState)
{
    cTestWeapon* a = Mount(0, 1);
    cTestWeapon* b = Mount(1, 2);
    // A hardpoint without a turret must be skipped, not dereferenced.
    Ship()->hardpoints_.push_back(new OBJECTS::cHardPoint());   // no turret
    Ship()->levels_[OBJECTS::cUserShip::ENERGY_WEAPON] = 0.1f;
    // At 0.1 the weapons are told they are starved (digit 1); at 5.0 they are told they are not
    // (digit 0). The 0.5 in between sends nothing.
    Key(57, 0);
    Ship()->levels_[OBJECTS::cUserShip::ENERGY_WEAPON] = 0.5f;   // between: left as it is
    Key(57, 2);
    Ship()->levels_[OBJECTS::cUserShip::ENERGY_WEAPON] = 5.0f;
    Key(57, 0);
    EXPECT_EQ(a->triggers, "101");
    EXPECT_EQ(a->starves, "10");
    EXPECT_EQ(b->triggers, "101");
}

TEST_F(ControlerFixture, AmmoCyclesThroughTheShipsRecords)
{
    // Kind 1 takes ammunition. The cannon of kind 0 is mounted too, to show that only a launcher
    // gets a record and a packet.
    cTestWeapon* launcher = Mount(1, 0x21);
    Mount(0, 5);   // a cannon takes no ammunition
    AddAmmo(0, 0, 4);
    AddAmmo(0, 1, 7);
    AddAmmo(0, 2, 9);
    // Key 27 moves to the next record and key 26 to the previous one, wrapping at both ends of the
    // ship's list.
    Key(27, 0);   // no link yet: the first record
    EXPECT_EQ(launcher->ammo_, &Ship()->ammo_.front());
    EXPECT_EQ(TakePackets(), "02 07 01 00 00 00 21 00 00 00 00 00 00 00 00 00 00 00");
    Key(26, 0);   // before the first: the last
    EXPECT_EQ(launcher->ammo_->index_, 2u);
    Key(27, 0);   // after the last: the first
    EXPECT_EQ(launcher->ammo_->index_, 0u);
    Key(27, 0);
    EXPECT_EQ(launcher->ammo_->index_, 1u);
    // Three packets of 18 bytes, each 18 × 2 hex digits plus 17 spaces = 53 characters, joined by
    // two " | " separators of 3 characters.
    EXPECT_EQ(TakePackets().size(), 3 * 53 + 2 * 3u);
    // The line names the ammunition from the catalogue (none here) and the
    // record's count.
    EXPECT_NE(ConsoleLines().find("Ammo remaining: 7"), std::string::npos);

    // A single record stays chosen and is still announced.
    Ship()->ammo_.erase(std::next(Ship()->ammo_.begin()), Ship()->ammo_.end());
    launcher->ammo_ = &Ship()->ammo_.front();
    Key(27, 0);
    EXPECT_EQ(launcher->ammo_, &Ship()->ammo_.front());
    EXPECT_EQ(TakePackets(), "02 07 01 00 00 00 21 00 00 00 00 00 00 00 00 00 00 00");
    // No records: nothing happens.
    Ship()->RemoveAmmo(0, 0);
    Key(27, 0);
    EXPECT_EQ(TakePackets(), "");
}

TEST_F(ControlerFixture, AmmoLinkToARecordNoLongerListedStartsFromTheFirst)
{
    cTestWeapon* launcher = Mount(1, 3);
    AddAmmo(0, 0, 1);
    AddAmmo(0, 1, 2);
    OBJECTS::cAmmo gone;
    gone.ammotype_ = 0;
    gone.index_ = 9;
    // The link points to a record that is not in the ship's list, so neither direction can find a
    // neighbour.
    launcher->ammo_ = &gone;
    Key(26, 0);
    EXPECT_EQ(launcher->ammo_, &Ship()->ammo_.front());
    launcher->ammo_ = &gone;
    Key(27, 0);
    EXPECT_EQ(launcher->ammo_, &Ship()->ammo_.front());
}
