/*
 * Decides one client's fighting on the server, keeping per-ship vectors indexed by the world's
 * ship index. Receive records trigger states, movement reports, the target and the destruction
 * report. Tick fires held player weapons through FirePlayer, lets each fighting ship run Attack,
 * and then calls Arrive. Shots are never simulated in flight: at firing, Lead and Reaches work out
 * whether and when a shot gets there, and an sHit with that world time is queued. Arrive later
 * applies each due hit through the world's Damage, or sends it to the player as a damage packet.
 * The player's position between reports is extrapolated by Player().
 */
#include "tools/devserver/ds_combat.h"

#include <algorithm>
#include <cmath>
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_visibility.h"

namespace DEVSERVER {

namespace {

const BYTE kTypeStatus = 2;
const BYTE kTypeWeapon = 3;
// Client to server.
const BYTE kSubMovementReport = 0;
const BYTE kSubTarget = 4;
const BYTE kSubDestroyed = 255;
// These lengths count every byte, type byte included. A trigger is 1 + 4 + 1 = 6 and a target 1 +
// 1 + 1 + 4 = 7, so a packet of another length falls through to the next check.
const DWORD kTriggerLength = 6;
const DWORD kMovementReportLength = 82;
const DWORD kTargetLength = 7;
const DWORD kDestroyedLength = 6;
const BYTE kTargetShip = 1;
// Server to client.
const BYTE kSubShipTarget = 6;
const BYTE kSubTrigger = 1;
const BYTE kSubDamage = 255;
const BYTE kTargetNone = 0;
const BYTE kTargetPlayer = 255;

// A gun whose kind equals this is treated as a missile launcher: it needs rounds and homes on its
// target.
const DWORD kMissileLauncher = 1;
// How far ahead a turret leads its target, in seconds of the target's
// flight: a cannon by its shot's lifetime, a launcher by one second.
const float kMissileLead = 1.0f;
// A turret turns about a point this far along its hard point's z.
const float kTurretHeight = 0.05f;

MATH::cMatrix Rotation(const MATH::cQuaternion& q)
{
    MATH::cMatrix m;
    m.SetRotation(q);
    return m;
}

// The hard point's offset is rotated into the owner's orientation, then moved to the owner's
// position.
MATH::cVector3 GunPosition(const sGun& gun, const MATH::sMovementState& owner)
{
    return gun.position * Rotation(owner.orientation) + owner.position;
}

// Where a shot of `speed` leaving `from` (which moves with `carrier`) meets
// a body moving with `velocity`: the body's place then, found by two rounds
// of flight time.
MATH::cVector3 Lead(const MATH::cVector3& from, const MATH::cVector3& carrier, float speed, float maxlead,
                    const MATH::cVector3& at, const MATH::cVector3& velocity)
{
    // The shot inherits the carrier's velocity, so only the body's motion relative to the carrier
    // is led. Example: from the origin, speed 100, body at (200,0,0) moving (0,50,0). Round one
    // gives t = 2 and (200,100,0); round two gives t ≈ 2.236 and (200,111.8,0). Each t is capped
    // at maxlead.
    MATH::cVector3 predicted = at;
    for (int round = 0; round < 2; ++round) {
        const float t = std::min(std::sqrt((predicted - from).LengthSquared()) / speed, maxlead);
        predicted = at + (velocity - carrier) * t;
    }
    return predicted;
}

MATH::cVector3 Unit(MATH::cVector3 v)
{
    v.Normalize();
    return v;
}

} // namespace

cCombat::cCombat(cWorld& world, cPlayerShip& player)
    : world_(world), attacking_(world.ShipCount(), false), attackcooldown_(world.ShipCount(), 0.0f),
      seenalive_(world.ShipCount(), true), player_(player), movement_{}, reportedat_(0.0), reported_(false),
      inspace_(false), target_(0)
{
    movement_.orientation = MATH::cQuaternion();
}

void cCombat::Log(const std::string& text) const
{
    if (log_)
        log_(text);
}

void cCombat::Enter()
{
    // Leaving first drops hits, target and report from any earlier stay. The guns are then
    // re-read, because the flown ship may have changed, and triggers_ gets one idle entry per gun.
    Leave();
    inspace_ = true;
    guns_ = cWorld::PlayerGuns(player_);
    triggers_.assign(guns_.size(), sTrigger{false, 0.0f});
}

void cCombat::Leave()
{
    inspace_ = false;
    // The vector sizes are kept; only the values are reset, so triggers_ still matches guns_.
    std::fill(triggers_.begin(), triggers_.end(), sTrigger{false, 0.0f});
    std::fill(attacking_.begin(), attacking_.end(), false);
    hits_.clear();
    reported_ = false;
    target_ = 0;
}

MATH::sMovementState cCombat::Player() const
{
    MATH::sMovementState now = movement_;
    // This is linear extrapolation. Reported at time 10.0 at the origin with velocity (5,0,0), the
    // ship is placed at (2,0,0) at time 10.4.
    now.position += movement_.velocity * float(world_.Time() - reportedat_);
    return now;
}

bool cCombat::CanAim(const sGun& gun, const MATH::sMovementState& owner, const MATH::cVector3& point)
{
    // The point in the turret's frame; a turret at the angles of
    // DirectionToAngles(x, y, z) fires along (x, -y, z).
    MATH::cVector3 a = (point - owner.position) * Rotation(owner.orientation).TransposeRotation();
    a -= gun.position;
    a = a * Rotation(gun.orientation).TransposeRotation();
    a.z -= kTurretHeight;
    a.y = -a.y;
    const MATH::cVector2 angles = MATH::DirectionToAngles(a);
    return angles.x >= gun.minangles.x && angles.x <= gun.maxangles.x && angles.y >= gun.minangles.y &&
           angles.y <= gun.maxangles.y;
}

float cCombat::Reaches(const MATH::cVector3& from, const MATH::cVector3& velocity, float lifetime,
                       const MATH::cVector3& at, const MATH::cVector3& bodyvelocity, float radius)
{
    // The body as seen from the shot: closest at time t.
    const MATH::cVector3 p = at - from;
    const MATH::cVector3 v = bodyvelocity - velocity;
    const float vv = v.LengthSquared();
    const float t = vv > 0.0f ? std::clamp(-p.Dot(v) / vv, 0.0f, lifetime) : 0.0f;
    return (p + v * t).LengthSquared() <= radius * radius ? t : -1.0f;
}

int cCombat::TargetIndex() const
{
    // This maps the target's id to a ship index. It gives −1 when nothing is targeted or the
    // targeted ship is not alive.
    for (DWORD i = 0; i < world_.ShipCount(); ++i)
        if (cWorld::ShipId(i) == target_ && world_.Alive(i))
            return int(i);
    return -1;
}

bool cCombat::Receive(NETWORK::cPacket packet, tPackets& /*out*/)
{
    packet.position_ = 0;
    const BYTE type = packet.ReadByte();
    if (type == kTypeWeapon && packet.length_ == kTriggerLength) {
        const DWORD weaponid = packet.ReadInt();
        const BYTE state = packet.ReadByte();
        // Every gun carrying this weapon id follows the trigger, but only in space. ontrigger_ is
        // called either way.
        for (size_t k = 0; k < guns_.size(); ++k)
            if (guns_[k].weaponid == weaponid && inspace_)
                triggers_[k].held = state != 0;
        if (ontrigger_)
            ontrigger_(weaponid, state);
        return true;
    }
    if (type != kTypeStatus)
        return false;
    const BYTE sub = packet.ReadByte();
    if (sub == kSubMovementReport && packet.length_ == kMovementReportLength) {
        const MATH::sMovementState m = packet.ReadMovement();
        // A report is kept only when it reads cleanly, is finite and arrives in space. False is
        // returned so the world also receives it.
        if (!packet.Bad() && m.IsFinite() && inspace_) {
            movement_ = m;
            reportedat_ = world_.Time();
            reported_ = true;
        }
        return false;
    }
    if (sub == kSubTarget && packet.length_ == kTargetLength) {
        const BYTE mode = packet.ReadByte();
        const DWORD id = packet.ReadInt();
        // Any mode other than a ship clears the target.
        target_ = mode == kTargetShip ? id : 0;
        return true;
    }
    if (sub == kSubDestroyed && packet.length_ == kDestroyedLength) {
        const DWORD attacker = packet.ReadInt();
        // Outside space the report is swallowed. Because Leave clears inspace_, ondestroyed_ runs
        // at most once per stay.
        if (!inspace_)
            return true;
        Log("player destroyed by ship " + std::to_string(attacker));
        if (ondestroyed_)
            ondestroyed_(attacker);
        Leave();
        return true;
    }
    return false;
}

void cCombat::FirePlayer(const sGun& gun)
{
    const bool missile = gun.kind == kMissileLauncher;
    // A launcher fires the rounds it was armed with at launch, as the
    // client's does.
    if (missile && player_.Rounds(gun.ammotype, gun.ammoindex) == 0)
        return;
    const MATH::sMovementState player = Player();
    const MATH::cVector3 from = GunPosition(gun, player);
    const int target = TargetIndex();

    MATH::cVector3 direction;
    if (target >= 0) {
        const MATH::sMovementState t = cWorld::ShipMovement(DWORD(target), world_.Time());
        const MATH::cVector3 aim = Lead(from, player.velocity, gun.speed, missile ? kMissileLead : gun.lifetime,
                                        t.position, t.velocity);
        // A turret that cannot turn to the lead point uses no round.
        if (!CanAim(gun, player, aim))
            return;   // the turret is held at its limit and does not fire
        direction = Unit(aim - from);
        if (missile) {
            // It homes: anything in its reach is hit.
            player_.FireRound(gun.ammotype, gun.ammoindex);
            // A homing missile hits whenever the target is within speed × lifetime. Example: speed
            // 200 and lifetime 5 reach 1000, so a target 600 away is hit 3 s later.
            const float distance = std::sqrt((t.position - from).LengthSquared());
            if (distance <= gun.speed * gun.lifetime)
                hits_.push_back({world_.Time() + distance / gun.speed, false, DWORD(target), gun.damage});
            return;
        }
    } else {
        // Without a target the turret rests looking along (0, -100, 10) of
        // its hard point.
        direction = Unit(MATH::cVector3(0.0f, -100.0f, 10.0f) * Rotation(gun.orientation) *
                         Rotation(player.orientation));
        // Without a target, a missile still uses a round but gets no homing hit. It is checked
        // below as a straight shot.
        if (missile)
            player_.FireRound(gun.ammotype, gun.ammoindex);
    }

    // A straight shot: the first ship on its path.
    const MATH::cVector3 velocity = direction * gun.speed + player.velocity;
    float first = -1.0f;
    DWORD hit = 0;
    for (DWORD i = 0; i < world_.ShipCount(); ++i) {
        if (!world_.Alive(i))
            continue;
        const MATH::sMovementState s = cWorld::ShipMovement(i, world_.Time());
        const float t = Reaches(from, velocity, gun.lifetime, s.position, s.velocity, cWorld::kShipRadius);
        // The earliest arrival wins. On equal times the lower ship index is kept.
        if (t >= 0.0f && (first < 0.0f || t < first)) {
            first = t;
            hit = i;
        }
    }
    if (first >= 0.0f)
        hits_.push_back({world_.Time() + first, false, hit, gun.damage});
}

// The cooldown is zeroed, so a ship that starts attacking can fire in this same Attack call. The
// client gets the target packet, then one trigger packet per gun.
void cCombat::SetAttacking(DWORD i, bool attacking, tPackets& out)
{
    attacking_[i] = attacking;
    attackcooldown_[i] = 0.0f;
    Log(std::string(cWorld::ShipName(i)) + (attacking ? " attacks the player" : " stops attacking"));
    NETWORK::cPacket target(kTypeStatus);
    target.AppendByte(kSubShipTarget);
    target.AppendInt(cWorld::ShipId(i));
    target.AppendByte(attacking ? kTargetPlayer : kTargetNone);
    target.AppendInt(0);
    out.push_back(target);
    for (const sGun& gun : cWorld::ShipGuns(i)) {
        NETWORK::cPacket trigger(kTypeWeapon);
        trigger.AppendByte(kSubTrigger);
        trigger.AppendInt(cWorld::ShipId(i));
        trigger.AppendInt(gun.weaponid);
        trigger.AppendByte(attacking ? 1 : 0);
        out.push_back(trigger);
    }
}

void cCombat::Attack(DWORD i, tPackets& out)
{
    if (!world_.Alive(i)) {
        // A dead ship is dropped from attacking without any packets.
        attacking_[i] = false;   // gone from the client with its target and triggers
        return;
    }
    const std::vector<sGun> guns = cWorld::ShipGuns(i);
    const MATH::sMovementState ship = cWorld::ShipMovement(i, world_.Time());
    const MATH::sMovementState player = Player();
    // The ship's range is taken from its first gun alone: speed × lifetime.
    const float range = guns.front().speed * guns.front().lifetime;
    // The ship fights only after a movement report, while the player targets it, and within range.
    const bool wanted = reported_ && target_ == cWorld::ShipId(i) &&
                        (player.position - ship.position).LengthSquared() <= range * range;
    if (wanted != attacking_[i])
        SetAttacking(i, wanted, out);
    if (!wanted || attackcooldown_[i] > 0.0f)
        return;
    // Whichever turret can turn to the player fires.
    for (const sGun& gun : guns) {
        const MATH::cVector3 from = GunPosition(gun, ship);
        const MATH::cVector3 aim = Lead(from, ship.velocity, gun.speed, gun.lifetime, player.position,
                                        player.velocity);
        if (!CanAim(gun, ship, aim))
            continue;
        // The first gun able to aim fires, and its rate sets the one cooldown shared by all the
        // ship's guns. This holds even when Reaches then misses.
        attackcooldown_[i] = 1.0f / gun.firerate;
        const MATH::cVector3 velocity = Unit(aim - from) * gun.speed + ship.velocity;
        const float t = Reaches(from, velocity, gun.lifetime, player.position, player.velocity,
                                cWorld::kShipRadius);
        if (t >= 0.0f)
            hits_.push_back({world_.Time() + t, true, i, gun.damage});
        return;
    }
}

void cCombat::Arrive(tPackets& out)
{
    const double now = world_.Time();
    std::vector<sHit> later;
    for (const sHit& hit : hits_) {
        // Hits not yet due are kept, in their order, for a later tick.
        if (hit.at > now) {
            later.push_back(hit);
            continue;
        }
        if (hit.player) {
            NETWORK::cPacket damage(kTypeWeapon);
            damage.AppendByte(kSubDamage);
            damage.AppendFloat(hit.damage);
            damage.AppendInt(cWorld::ShipId(hit.ship));
            out.push_back(damage);
            Log("player hit by " + std::string(cWorld::ShipName(hit.ship)) + " for " +
                std::to_string(int(hit.damage)));
            continue;
        }
        // A ship already destroyed, for example by an earlier hit in this same pass, takes no
        // further damage.
        if (!world_.Alive(hit.ship))
            continue;
        const bool destroyed = world_.Damage(hit.ship, hit.damage, out);
        const std::string name = cWorld::ShipName(hit.ship);
        if (destroyed) {
            Log(name + " destroyed");
            // This lets Tick log the ship's return once it is alive again.
            seenalive_[hit.ship] = false;
        } else {
            Log(name + " hit: hull " + std::to_string(int(world_.Hull(hit.ship))) + ", shield " +
                std::to_string(int(world_.Shield(hit.ship))));
        }
    }
    hits_.swap(later);
}

void cCombat::Tick(float dt, tPackets& out)
{
    // This runs even outside space, so a ship's return is logged either way.
    for (DWORD i = 0; i < world_.ShipCount(); ++i)
        if (world_.Alive(i) && !seenalive_[i]) {
            seenalive_[i] = true;
            Log(std::string(cWorld::ShipName(i)) + " is back");
        }
    if (!inspace_)
        return;
    for (size_t k = 0; k < guns_.size(); ++k) {
        sTrigger& trigger = triggers_[k];
        trigger.cooldown = std::max(0.0f, trigger.cooldown - dt);
        // A held trigger waits for the first movement report. Its cooldown is 1 / firerate, so a
        // rate of 4 fires every 0.25 s.
        if (!trigger.held || trigger.cooldown > 0.0f || !reported_)
            continue;
        trigger.cooldown = 1.0f / guns_[k].firerate;
        FirePlayer(guns_[k]);
    }
    for (DWORD i = 0; i < world_.ShipCount(); ++i) {
        // Only ships that fight back count down their cooldown and attack.
        if (cWorld::Attacks(i)) {
            attackcooldown_[i] = std::max(0.0f, attackcooldown_[i] - dt);
            Attack(i, out);
        }
    }
    // Arrive runs after firing, so a shot that reaches at t = 0 lands in the same tick.
    Arrive(out);
}

} // namespace DEVSERVER
