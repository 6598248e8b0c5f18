/*
 * Runs the player's own ship each frame. Controller input is scaled by the thrust converter's
 * efficiency and the per-sign factors, then cShip moves the ship. Energy is then spent and moved
 * between tanks, and movement, hull and fuel levels are reported to the server on timers while in
 * space. levels_ and capacities_ hold per-kind totals mirroring tanks_. AdjustTankEnergy keeps
 * them in step, and capacities are summed again only after capacitiesvalid_ is cleared.
 */
#include "Client/objects/o_usership.h"

#include <cmath>
#include "Client/graphics/g_render.h"
#include "Client/network/n_clientconnection.h"
#include "Client/objects/o_convertersystem.h"
#include "Client/objects/o_convertersystemdescription.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_tanksystem.h"
#include "Client/objects/o_thrusterconfig.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_weaponbase.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Shared/math/m_movementstate.h"
#include "Shared/network/n_packet.h"
#include "platform/fmod/fmod.h"

namespace OBJECTS {

namespace {

// Reports to the server, all of packet type 2.
const BYTE kTypeStatus = 2;
// Sub-types are written as the first byte after the packet type.
const BYTE kSubMovement = 0;
const BYTE kSubFuelTank = 1;
const BYTE kSubTarget = 4;
const BYTE kSubHull = 6;

const float kFullHull = 100.0f;
const float kDefaultCapacity = 500.0f;
// A converter draws enough to fill its output with a little to spare.
const float kConverterMargin = 0.04f;
// Below this much input a converter stops.
const float kConverterMinimumInput = 0.01f;

// With no resources or no connection, nothing is sent and the report is lost.
void Send(const NETWORK::cPacket& packet)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->connection_)
        res->connection_->Send(packet);
}

bool InSpace()
{
    return PROCESSING::SpaceState() != nullptr;
}

// The factor of the input's sign.
float Signed(float input, float negative, float positive)
{
    // Example: input -2 with a negative factor of 0.9 gives -1.8. An input of zero takes the
    // positive factor and gives 0.
    return input * (input < 0.0f ? negative : positive);
}

} // namespace

// Every kind starts empty with a capacity of 500. Because capacitiesvalid_ is 0, the first
// UpdateSystems replaces these capacities with sums over the tanks.
cUserShip::cUserShip()
    : movementtimer_(0.0f), tanktimer_(0.0f), hull_(kFullHull), hullmax_(kFullHull), capacitiesvalid_(0),
      thrustconfig_(nullptr), thruster_(nullptr), destroyed_(0)
{
    for (int i = 0; i < ENERGY_KINDS; ++i) {
        levels_[i] = 0.0f;
        capacities_[i] = kDefaultCapacity;
    }
    thrustconfig_ = new cThrusterConfig();
    thruster_ = new cConverterSystem();
    PROCESSING::cResource* res = PROCESSING::g_resource;
    // Without an object list or a catalogue entry for 0, 0, the converter keeps what its
    // constructor gave it, and its efficiency still scales all thrust.
    if (res && res->objectlist_)
        if (const cConverterSystemDescription* engine = res->objectlist_->GetThrusterDescription(0, 0))
            thruster_->SetFromDescription(*engine);
    thruster_->id_ = 0;
}

cUserShip::~cUserShip()
{
    delete thruster_;
    delete thrustconfig_;
}

void cUserShip::Render()
{
    SetCamera();
    const MATH::cMatrix& world = movement_.world_;
    const MATH::cVector3 position = Position();
    const float pos[3] = {position.x, position.y, position.z};
    const float vel[3] = {movement_.velocity_.x, movement_.velocity_.y, movement_.velocity_.z};
    const float* m = world.m;
    // The listener's forward vector is (m[1], m[5], -m[9]) and its top is (m[2], m[6], -m[10]),
    // both taken from the world matrix with z negated.
    FSOUND_3D_Listener_SetAttributes(pos, vel, m[1], m[5], -m[9], m[2], m[6], -m[10]);
}

void cUserShip::SetCamera()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->render_)
        return;
    // This inverts a rigid world matrix: the transposed rotation, with the ship's position rotated
    // by it and negated as the translation.
    MATH::cMatrix view = movement_.world_.TransposeRotation();
    view.SetTranslation(-(Position() * view));
    res->render_->SetViewMatrix(view);
}

void cUserShip::OnTargetLost()
{
    // Sends sub-type 4 followed by a zero byte and a zero int.
    NETWORK::cPacket packet(kTypeStatus);
    packet.AppendByte(kSubTarget);
    packet.AppendByte(0);
    packet.AppendInt(0);
    Send(packet);
}

void cUserShip::Update(float dt)
{
    // 1. Thrust from the controller's inputs.
    const float e = thruster_->efficiency_;
    const cThrusterConfig& c = *thrustconfig_;
    // Example: efficiency 0.5, rotation x input -4 and negative factor 0.9 give an angular thrust
    // of -4 × 0.5 × 0.9 = -1.8.
    const MATH::cVector3 r = rotationinput_ * e;
    const MATH::cVector3 t = translationinput_ * e;
    movement_.angularthrust_ = MATH::cVector3(Signed(r.x, c.rotnegfactor_.x, c.rotposfactor_.x),
                                              Signed(r.y, c.rotnegfactor_.y, c.rotposfactor_.y),
                                              Signed(r.z, c.rotnegfactor_.z, c.rotposfactor_.z));
    movement_.linearthrust_ = MATH::cVector3(Signed(t.x, c.linnegfactor_.x, c.linposfactor_.x),
                                             Signed(t.y, c.linnegfactor_.y, c.linposfactor_.y),
                                             Signed(t.z, c.linnegfactor_.z, c.linposfactor_.z));
    // 2. Movement.
    cShip::Update(dt);
    // 3. Movement and hull report.
    movementtimer_ += dt;
    // The timer is reset only when a report goes out. While not in space it keeps growing, so a
    // report follows on the first frame back in space.
    if (movementtimer_ > kMovementReportPeriod && InSpace()) {
        movementtimer_ = 0.0f;
        NETWORK::cPacket movement(kTypeStatus);
        movement.AppendByte(kSubMovement);
        movement.AppendMovement(MATH::sMovementState(movement_));
        movement.AppendInt(PROCESSING::g_resource->gameclock_);
        Send(movement);
        // The shield's level and capacity travel with the hull values.
        NETWORK::cPacket hull(kTypeStatus);
        hull.AppendByte(kSubHull);
        hull.AppendFloat(hull_);
        hull.AppendFloat(hullmax_);
        hull.AppendFloat(levels_[ENERGY_SHIELD]);
        hull.AppendFloat(capacities_[ENERGY_SHIELD]);
        Send(hull);
    }
    // 4. Energy.
    UpdateSystems(dt);
    // 5. Fuel report.
    tanktimer_ += dt;
    if (tanktimer_ > kTankReportPeriod && InSpace()) {
        tanktimer_ = 0.0f;
        SendFuelTankLevels();
    }
    // 6. Camera.
    SetCamera();
}

void cUserShip::UpdateSystems(float dt)
{
    // 1, 2. Capacities once per tank list, levels every frame.
    if (!capacitiesvalid_) {
        for (int kind = 0; kind < ENERGY_KINDS; ++kind)
            capacities_[kind] = 0.0f;
        // A tank whose kind is out of range is skipped, so it indexes nothing.
        for (const cTankSystem& tank : tanks_)
            if (tank.kind_ < ENERGY_KINDS)
                capacities_[tank.kind_] += tank.capacity_;
        capacitiesvalid_ = 1;
    }
    for (int kind = 0; kind < ENERGY_KINDS; ++kind)
        levels_[kind] = 0.0f;
    for (const cTankSystem& tank : tanks_)
        if (tank.kind_ < ENERGY_KINDS)
            levels_[tank.kind_] += tank.level_;

    // 3. Converters. Kinds come from the server: one this client does not
    // know has no level to read and no tanks to fill, so it does nothing.
    for (const cConverterSystem& converter : converters_) {
        const BYTE in = converter.inputkind_;
        const BYTE out = converter.type_;
        if (in >= ENERGY_KINDS || out >= ENERGY_KINDS)
            continue;
        // A converter runs only with more than 0.01 input energy and some room left in its output.
        if (!(levels_[in] > kConverterMinimumInput && levels_[out] < capacities_[out]))
            continue;
        // The wanted rate is the free room plus the margin, capped by the converter's input.
        // Example: room 0.5 and input 2 give a = 0.54. Both adjustments below scale this by dt.
        float a = (capacities_[out] - levels_[out]) * 1.0f + kConverterMargin;
        if (a > converter.input_)
            a = converter.input_;
        // Input is taken first. If the tanks hold too little, nothing moves and no output is made.
        if (!AdjustTankEnergy(-(a * dt), static_cast<signed char>(in)))
            continue;
        // When this fails, the input stays spent even though the output could not all be added.
        if (!AdjustTankEnergy(a * dt * converter.efficiency_, static_cast<signed char>(out))) {
            // The output tanks cannot take it all: they end full.
            for (cTankSystem& tank : tanks_)
                if (tank.kind_ == out)
                    tank.level_ = tank.capacity_;
        }
    }

    // 4. Weapon energy for the shots fired since the last frame.
    for (cHardPoint* hardpoint : hardpoints_) {
        if (!hardpoint->turret_ || !hardpoint->turret_->weapon_)
            continue;
        cWeaponBase* weapon = hardpoint->turret_->weapon_;
        // Between one and two shots' worth the weapon keeps its state, so
        // it does not flicker at the edge.
        if (levels_[ENERGY_WEAPON] < weapon->powerpershot_)
            weapon->SetPowerStarved(1);
        else if (levels_[ENERGY_WEAPON] > 2.0f * weapon->powerpershot_)
            weapon->SetPowerStarved(0);
        // The shots are charged even when the tanks cannot cover them. The call then takes
        // nothing, and the count is still cleared.
        AdjustTankEnergy(-(static_cast<float>(weapon->shots_) * weapon->powerpershot_), ENERGY_WEAPON);
        weapon->shots_ = 0;
    }

    // 5. Thrust energy; the controller, not the ship, stops a ship whose
    // thrust tanks are empty.
    const float use = std::fabs(rotationinput_.x) + std::fabs(rotationinput_.y) + std::fabs(rotationinput_.z) +
                      std::fabs(translationinput_.x) + std::fabs(translationinput_.y) +
                      std::fabs(translationinput_.z);
    // Use is the sum of the absolute raw inputs, with neither efficiency nor the factors applied.
    // When the tanks hold less than this, nothing is taken.
    AdjustTankEnergy(-dt * use, ENERGY_THRUST);
}

bool cUserShip::AdjustTankEnergy(float amount, signed char kind)
{
    // An amount that is not a number would spread into every tank of the
    // kind for good.
    if (kind < 0 || kind >= ENERGY_KINDS || !std::isfinite(amount))
        return false;
    // Sums the tanks of this kind rather than reading levels_, so the checks match what the tanks
    // really hold.
    float level = 0.0f;
    float capacity = 0.0f;
    for (const cTankSystem& tank : tanks_) {
        if (tank.kind_ == kind) {
            level += tank.level_;
            capacity += tank.capacity_;
        }
    }
    if (amount >= 0.0f) {
        // Adding must leave room to spare. Example: capacity 10, level 9 and amount 1 is refused.
        if (capacity <= level + amount)
            return false;
        levels_[kind] += amount;
        float remaining = amount;
        // Tanks fill in list order, each taking what it has room for before the rest passes to the
        // next.
        for (cTankSystem& tank : tanks_) {
            if (tank.kind_ != kind)
                continue;
            const float room = tank.capacity_ - tank.level_;
            if (room > remaining) {
                tank.level_ += remaining;
                return true;
            }
            tank.level_ = tank.capacity_;
            remaining -= room;
        }
        return true;
    }
    const float need = -amount;
    // Drawing is all or nothing: with 3 in the tanks, a request of 5 takes none.
    if (level < need)
        return false;
    levels_[kind] -= need;
    float remaining = need;
    // Tanks drain in list order, so earlier tanks empty first.
    for (cTankSystem& tank : tanks_) {
        if (tank.kind_ != kind)
            continue;
        if (tank.level_ >= remaining) {
            tank.level_ -= remaining;
            return true;
        }
        remaining -= tank.level_;
        tank.level_ = 0.0f;
    }
    return true;
}

void cUserShip::SetTankLevel(const cTankSystem& record)
{
    // A tank is matched by both kind and id, and an unknown pair is ignored. levels_ catches up on
    // the next UpdateSystems.
    if (!std::isfinite(record.level_))
        return;
    for (cTankSystem& tank : tanks_) {
        if (tank.kind_ == record.kind_ && tank.id_ == record.id_) {
            tank.level_ = record.level_;
            return;
        }
    }
}

void cUserShip::SendFuelTankLevels()
{
    // Sends one packet per fuel tank: sub-type 1, the tank's id, then its level.
    for (const cTankSystem& tank : tanks_) {
        if (tank.kind_ != ENERGY_FUEL)
            continue;
        NETWORK::cPacket packet(kTypeStatus);
        packet.AppendByte(kSubFuelTank);
        packet.AppendInt(tank.id_);
        packet.AppendFloat(tank.level_);
        Send(packet);
    }
}

} // namespace OBJECTS
