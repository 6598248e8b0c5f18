/*
 * Turns keyboard and mouse input into the player's ship steering inputs. OnKey handles the
 * discrete actions: actions 0 to 11 are axis pairs, and 12 to 16 are modes, trigger and ammo.
 * Update runs once per frame: it applies mouse steering, then the rotation damping assist, then
 * the drift or speed assist. After these it clamps the inputs to the engine limits. Both OnKey and
 * Update finish with CheckThrustEnergy, so low thrust energy always cancels the steering written
 * just before. keyheld_ is shared between the two paths, so that held keys override mouse and
 * assist output.
 */
#include "Client/userinterface/u_usershipcontroler.h"

#include <cmath>
#include <cstdio>

#include "Client/fileio/f_config.h"
#include "Client/network/n_clientconnection.h"
#include "Client/objects/o_ammo.h"
#include "Client/objects/o_ammodescription.h"
#include "Client/objects/o_convertersystem.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_thrusterconfig.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_usership.h"
#include "Client/objects/o_weaponbase.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/userinterface/Gauges/ug_console.h"
#include "Client/userinterface/u_keycontrol.h"
#include "Shared/network/n_packet.h"

namespace USERINTERFACE {

// There are 19 pairs for 17 actions, because actions 4 and 5 each have two keys.
const DWORD cUserShipControler::kBindings[19][2] = {
    {77, 0}, {75, 1}, {72, 2}, {76, 3}, {71, 4}, {16, 4}, {73, 5}, {18, 5}, {30, 6}, {32, 7},
    {31, 8}, {17, 9}, {46, 10}, {47, 11}, {181, 12}, {55, 13}, {57, 14}, {26, 15}, {27, 16},
};

namespace {

const char* const kRotZeroSetting = "Auto RotZero";
const char* const kForwardSetting = "Auto Forward";

float& Component(MATH::cVector3& v, DWORD i)
{
    // Index 0 is x and 1 is y. Any other index, not only 2, selects z.
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

float Component(const MATH::cVector3& v, DWORD i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// The ship's velocity in its own axes.
MATH::cVector3 LocalVelocity(const OBJECTS::cUserShip& ship)
{
    // Multiplying by the transposed rotation undoes the ship's orientation, because a rotation's
    // transpose is its inverse.
    return ship.movement_.velocity_ * ship.WorldMatrix().TransposeRotation();
}

float EngineInput(const OBJECTS::cUserShip& ship)
{
    // A ship without a thruster gives 0, which makes every limit scaled by it zero.
    return ship.thruster_ ? ship.thruster_->input_ : 0.0f;
}

FILEIO::cConfig* Settings()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    return res ? res->config_.get() : nullptr;
}

} // namespace

cUserShipControler::cUserShipControler()
    : autoforward_(0), autorotation_(0), heldspeed_(0.0f), ship_(nullptr)
{
    for (BYTE& held : keyheld_)
        held = 0;
    if (FILEIO::cConfig* config = Settings()) {
        // A missing setting leaves the mode at 0 (off). value is reset between the two reads so a
        // failed read does not copy the first value.
        int value = 0;
        if (config->GetInt(kRotZeroSetting, &value))
            autorotation_ = DWORD(value);
        value = 0;
        if (config->GetInt(kForwardSetting, &value))
            autoforward_ = DWORD(value);
    }
}

cUserShipControler::~cUserShipControler()
{
    if (FILEIO::cConfig* config = Settings()) {
        // The modes are written back on destruction, so the next controller starts with them.
        config->SetInt(kRotZeroSetting, int(autorotation_));
        config->SetInt(kForwardSetting, int(autoforward_));
    }
}

OBJECTS::cUserShip* cUserShipControler::Ship() const
{
    // A ship set by SetShip always takes precedence over the space state's ship.
    if (ship_)
        return ship_;
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    return space ? space->usership_.get() : nullptr;
}

void cUserShipControler::RegisterKeys()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->keycontrol_)
        return;
    for (const auto& binding : kBindings)
        res->keycontrol_->Bind(sKeyBinding(this, binding[0], binding[1]));
}

void cUserShipControler::SetMouseDelta(float x, float y, float z)
{
    mouse_ = MATH::cVector3(x, y, z);
}

std::string cUserShipControler::AmmoName(DWORD type, DWORD index)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    OBJECTS::cAmmoDescription* description =
        res && res->objectlist_ ? res->objectlist_->GetAmmoDescription(type, index) : nullptr;
    return description ? description->name_ : std::string();
}

void cUserShipControler::AddLine(const std::string& text)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->console_)
        res->console_->AddLine(text);
}

void cUserShipControler::AxisKey(OBJECTS::cUserShip& ship, DWORD action, bool pressed)
{
    // Actions 0 to 5 map to rotation axes 0 to 2, and 6 to 11 map to translation axes 0 to 2 (held
    // index 3 to 5). For example, action 9 gives axis 4, which is translation y, pushed towards
    // linmax_.
    const DWORD axis = action / 2;
    keyheld_[axis] = pressed ? 1 : 0;
    const float e = EngineInput(ship);
    // The ship must have a thruster config; it is dereferenced without a check.
    const OBJECTS::cThrusterConfig& config = *ship.thrustconfig_;
    if (axis < 3) {
        // Rotation: the even action turns towards the maximum.
        const MATH::cVector3& limit = action % 2 == 0 ? config.rotmax_ : config.rotmin_;
        // The input is the limit scaled by the engine input. Releasing either key of the pair
        // zeroes the component.
        Component(ship.rotationinput_, axis) = pressed ? Component(limit, axis) * e : 0.0f;
        return;
    }
    const DWORD a = axis - 3;
    // Translation: the even action pushes towards the minimum.
    const MATH::cVector3& limit = action % 2 == 0 ? config.linmin_ : config.linmax_;
    // Action 10 lowers the held speed by 10 and action 11 raises it. The forward input itself is
    // then left to Update.
    if (a == 2 && autoforward_ == FORWARD_HOLDSPEED) {
        // C and V step the held speed instead.
        if (pressed)
            heldspeed_ += action % 2 == 0 ? -kSpeedStep : kSpeedStep;
        return;
    }
    Component(ship.translationinput_, a) = pressed ? Component(limit, a) * e : 0.0f;
}

void cUserShipControler::NextForwardMode(OBJECTS::cUserShip& ship)
{
    // Modes cycle off, then side-cancel, then hold-speed, then off again.
    if (autoforward_ == FORWARD_OFF) {
        autoforward_ = FORWARD_ZEROSIDE;
        AddLine("Auto Zero Side Movement Engaged");
    } else if (autoforward_ == FORWARD_ZEROSIDE) {
        autoforward_ = FORWARD_HOLDSPEED;
        AddLine("Auto Zero Side Movement Engaged And Follow Set Foward Movement Engaged");
        // The held speed starts at the current forward speed in ship axes.
        heldspeed_ = LocalVelocity(ship).z;
    } else {
        autoforward_ = FORWARD_OFF;
        AddLine("Auto Speed Disengaged");
        // Leaving the assist zeroes all translation input, including any keys still held.
        ship.translationinput_.SetZero();
    }
}

void cUserShipControler::ToggleRotation(OBJECTS::cUserShip& ship)
{
    // Any nonzero value, such as one loaded from settings, counts as engaged and turns the assist
    // off. Update only acts on the value 1.
    if (autorotation_ == 0) {
        autorotation_ = 1;
        AddLine("Auto Zero Rotation Engaged");
    } else {
        autorotation_ = 0;
        AddLine("Auto Rotation Disengaged");
        ship.rotationinput_.SetZero();
    }
}

void cUserShipControler::Trigger(OBJECTS::cUserShip& ship, bool pressed)
{
    const float weapon = ship.levels_[OBJECTS::cUserShip::ENERGY_WEAPON];
    for (OBJECTS::cHardPoint* hardpoint : ship.hardpoints_) {
        if (!hardpoint || !hardpoint->turret_ || !hardpoint->turret_->weapon_)
            continue;
        OBJECTS::cWeaponBase* w = hardpoint->turret_->weapon_;
        w->SetTrigger(pressed ? 1 : 0);
        // The two thresholds give hysteresis. A level of 0.5 leaves each weapon's power-starved
        // state as it was; the state only changes below 0.2 or above 1.0.
        if (weapon < 0.2f)
            w->SetPowerStarved(1);
        if (weapon > 1.0f)
            w->SetPowerStarved(0);
    }
}

void cUserShipControler::CycleAmmo(OBJECTS::cUserShip& ship, bool next)
{
    std::list<OBJECTS::cAmmo>& list = ship.ammo_;
    for (OBJECTS::cHardPoint* hardpoint : ship.hardpoints_) {
        if (!hardpoint || !hardpoint->turret_ || !hardpoint->turret_->weapon_)
            continue;
        OBJECTS::cWeaponBase* w = hardpoint->turret_->weapon_;
        // Only missile launchers take part, and only while the ship holds some ammo records.
        if (w->kind_ != OBJECTS::cWeaponBase::kMissileLauncher || list.empty())
            continue;
        OBJECTS::cAmmo* chosen = &list.front();
        if (w->ammo_) {
            const DWORD type = w->ammo_->ammotype_, index = w->ammo_->index_;
            auto same = [&](const OBJECTS::cAmmo& a) { return a.ammotype_ == type && a.index_ == index; };
            // A link to a record that is no longer listed counts as none:
            // the first record is chosen.
            if (next) {
                // Each launcher steps from its own current record. In a list A, B, C, "next" from
                // C wraps to A.
                for (auto it = list.begin(); it != list.end(); ++it) {
                    if (!same(*it))
                        continue;
                    ++it;
                    chosen = it == list.end() ? &list.front() : &*it;
                    break;
                }
            } else {
                for (auto it = list.rbegin(); it != list.rend(); ++it) {
                    if (!same(*it))
                        continue;
                    // Stepping a reverse iterator moves towards the front, so "previous" from A
                    // reaches rend and wraps to C.
                    ++it;
                    chosen = it == list.rend() ? &list.back() : &*it;
                    break;
                }
            }
        }
        w->ammo_ = chosen;
        // The launcher kind, weapon id and the chosen record's type and index follow the two
        // leading bytes.
        NETWORK::cPacket packet(2);
        packet.AppendByte(7);
        packet.AppendInt(OBJECTS::cWeaponBase::kMissileLauncher);
        packet.AppendInt(w->id_);
        packet.AppendInt(chosen->ammotype_);
        packet.AppendInt(chosen->index_);
        PROCESSING::cResource* res = PROCESSING::g_resource;
        // The local choice is kept even when there is no connection to send it on.
        if (res && res->connection_)
            res->connection_->Send(packet);
        char line[256];
        // An ammo type missing from the catalogue prints an empty name.
        std::snprintf(line, sizeof line, "equiped %s, Ammo remaining: %i", AmmoName(chosen->ammotype_, chosen->index_).c_str(),
                      int(chosen->count_));
        AddLine(line);
    }
}

bool cUserShipControler::OnKey(DWORD action, DWORD state)
{
    OBJECTS::cUserShip* ship = Ship();
    if (!ship)
        return true;
    // Any state other than released counts as pressed.
    const bool pressed = state != cKeyControl::STATE_RELEASED;
    if (action < 12)
        AxisKey(*ship, action, pressed);
    // This runs on every key event before the mode switch. A held speed within about 10 of zero
    // snaps to 0, so entering hold-speed at 7.3 keeps 7.3 only until the next key.
    if (autoforward_ == FORWARD_HOLDSPEED && heldspeed_ > -9.9999f && heldspeed_ < 9.9999f)
        heldspeed_ = 0.0f;
    if (action == ACTION_AUTOFORWARD && pressed)
        NextForwardMode(*ship);
    if (action == ACTION_AUTOROTATION && pressed)
        ToggleRotation(*ship);
    if (action == ACTION_TRIGGER)
        Trigger(*ship, pressed);
    if ((action == ACTION_PREVIOUSAMMO || action == ACTION_NEXTAMMO) && pressed)
        CycleAmmo(*ship, action == ACTION_NEXTAMMO);
    CheckThrustEnergy(*ship);
    // The controller always answers true, even with no ship.
    return true;
}

void cUserShipControler::Update(float dt)
{
    OBJECTS::cUserShip* ship = Ship();
    if (!ship) {
        // Mouse motion from a frame without a ship is dropped, not saved for later.
        mouse_.SetZero();
        return;
    }
    MATH::cVector3& r = ship->rotationinput_;
    MATH::cVector3& t = ship->translationinput_;

    // A frame of no length (or no number) gives the mouse no speed.
    if (dt > 0.0f && std::isfinite(dt)) {
        // The mouse steers only rotation axes 0 and 1, and only while that axis's keys are up.
        for (DWORD axis = 0; axis < 2; ++axis) {
            if (keyheld_[axis])
                continue;
            // For example, 4 counts in 0.01 s give 4 / 0.01 × 0.05 = 20.
            const float steer = (Component(mouse_, axis) / dt) * 0.05f;
            float& input = Component(r, axis);
            // Frames of 0.02 s or longer take the new value outright. Shorter frames average it
            // with the previous input: old 10 and steer 20 give 15.
            input = dt >= 0.02f ? steer : input * 0.5f + steer * 0.5f;
        }
    }
    mouse_.SetZero();

    if (autorotation_ == 1) {
        // The target opposes the spin, scaled by engine input. Each frame moves the input one
        // sixth of the way there: from 0 towards 6 gives 1.
        const float k = EngineInput(*ship) * 0.4f;
        MATH::cVector3 v = -ship->movement_.angularvelocity_;
        v *= k;
        for (DWORD axis = 0; axis < 3; ++axis)
            if (!keyheld_[axis])
                Component(r, axis) = (Component(r, axis) * 5.0f + Component(v, axis)) / 6.0f;
    }

    if (autoforward_ == FORWARD_ZEROSIDE || autoforward_ == FORWARD_HOLDSPEED) {
        const MATH::cVector3 before = t;
        MATH::cVector3 u = LocalVelocity(*ship);
        if (autoforward_ == FORWARD_ZEROSIDE)
            u.z = 0.0f;
        else
            u.z -= heldspeed_;
        // With t.x at 0 and a drift u.x of 0.3, the new t.x is (0 − 90) / 9 = −10.
        t = (t * 8.0f - u * 300.0f) / 9.0f;
        // Held keys win; in the speed-holding mode the forward axis is the
        // assist's alone.
        const DWORD axes = autoforward_ == FORWARD_ZEROSIDE ? 3 : 2;
        for (DWORD axis = 0; axis < axes; ++axis)
            if (keyheld_[3 + axis])
                Component(t, axis) = Component(before, axis);
    }

    // The clamp comes after the assists, so their large outputs are cut to the engine limits
    // before the energy check.
    ClampInputs(*ship);
    CheckThrustEnergy(*ship);
}

void cUserShipControler::ClampInputs(OBJECTS::cUserShip& ship)
{
    const float e = EngineInput(ship);
    const OBJECTS::cThrusterConfig& config = *ship.thrustconfig_;
    // The limits are scaled by engine input as in AxisKey, so a full key press already sits on its
    // bound.
    ship.rotationinput_.Clamp(config.rotmax_ * e, config.rotmin_ * e);
    ship.translationinput_.Clamp(config.linmax_ * e, config.linmin_ * e);
}

void cUserShipControler::CheckThrustEnergy(OBJECTS::cUserShip& ship)
{
    // Written so that a level that is no number stops the steering too.
    if (!(ship.levels_[OBJECTS::cUserShip::ENERGY_THRUST] >= kMinThrustEnergy)) {
        ship.rotationinput_.SetZero();
        ship.translationinput_.SetZero();
    }
}

} // namespace USERINTERFACE
