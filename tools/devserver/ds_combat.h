#pragma once
// The fighting in the test server's world, for one client, decided on the
// server's side.
//
// The player's weapons are those mounted on the flown ship of its
// cPlayerShip when it enters space (cWorld::PlayerGuns); each missile
// fired uses up a round of the ammunition its launcher was armed with then,
// so docking again shows what is left.
//
// From the client it reads the trigger of each of the player's weapons
// ([3][u32 weapon id][u8 state]), the player's movement reports, target
// ([2][4][u8 mode][u32 id]) and destruction report ([2][255][u32 attacker]).
// While a trigger is held the weapon fires at its fire rate, as the client's
// does: aimed at the target, leading it, when its turret can turn that far
// (a turret that cannot fires nothing), straight ahead without a target; a
// missile needs a round left and homes on its target. A shot hits the first
// ship of the world whose path it crosses within cWorld::kShipRadius before
// its lifetime ends, when it would get there; the world then sends the
// ship's status, or its removal with an explosion.
//
// A ship of the world that fights back (cWorld::Attacks) attacks the player
// while the player targets it and is within its range: it targets the
// player's ship ([2][6][id][255][0]) and holds its triggers
// ([3][1][id][weapon id][1]), so the client sees it fire; its shots that
// reach the player are sent as damage ([3][255][f32 damage][u32 ship id]).
// When the player's ship is destroyed, ondestroyed_ is called (the player
// still counts as in space then), and combat leaves space.
#include <functional>
#include <string>
#include <vector>
#include "Shared/math/m_movementstate.h"
#include "Shared/network/n_packet.h"
#include "tools/devserver/ds_world.h"

namespace DEVSERVER {

class cCombat
{
public:
    typedef std::vector<NETWORK::cPacket> tPackets;

    cCombat(cWorld& world, cPlayerShip& player);

    // The player came into space with the flown ship as it is now: its
    // weapons, nothing held, targeted or on its way.
    void Enter();
    // The player left space.
    void Leave();
    bool InSpace() const { return inspace_; }

    // A packet from the client; false when it is not combat's alone (the
    // movement reports are noted and left to the world as well).
    bool Receive(NETWORK::cPacket packet, tPackets& out);
    // Time passing, after the world's own Tick: shots fired and arriving.
    void Tick(float dt, tPackets& out);

    // Whether a gun on a ship moving as `owner` can turn its turret towards
    // `point`.
    static bool CanAim(const sGun& gun, const MATH::sMovementState& owner, const MATH::cVector3& point);
    // When a shot leaving `from` with `velocity` for `lifetime` seconds
    // passes within `radius` of a body at `at` moving with `bodyvelocity`:
    // the time it gets there, or a negative number when it misses.
    static float Reaches(const MATH::cVector3& from, const MATH::cVector3& velocity, float lifetime,
                         const MATH::cVector3& at, const MATH::cVector3& bodyvelocity, float radius);

    DWORD Target() const { return target_; }
    bool Attacking(DWORD i) const { return attacking_[i]; }
    // The rounds the player's launchers are armed with, left aboard.
    unsigned Missiles() const { return player_.Missiles(); }
    // The player's ship as last reported, moved on to now.
    MATH::sMovementState Player() const;

    // A trigger of the player's to show other clients.
    std::function<void(DWORD weaponid, BYTE state)> ontrigger_;
    // The player's ship was destroyed by the ship with this id.
    std::function<void(DWORD attacker)> ondestroyed_;
    std::function<void(const std::string&)> log_;

private:
    struct sHit {
        double at;          // world time it arrives
        bool player;        // at the player, else at the world's ship `ship`
        DWORD ship;         // the ship hit, or the attacking ship's index
        float damage;
    };
    struct sTrigger {
        bool held;
        float cooldown;
    };

    void FirePlayer(const sGun& gun);
    void Attack(DWORD i, tPackets& out);
    void SetAttacking(DWORD i, bool attacking, tPackets& out);
    void Arrive(tPackets& out);
    int TargetIndex() const;
    void Log(const std::string& text) const;

    cWorld& world_;
    std::vector<sGun> guns_;
    std::vector<sTrigger> triggers_;
    std::vector<bool> attacking_;
    std::vector<float> attackcooldown_;
    std::vector<bool> seenalive_;
    std::vector<sHit> hits_;
    cPlayerShip& player_;
    MATH::sMovementState movement_;
    double reportedat_;
    bool reported_;
    bool inspace_;
    DWORD target_;
};

} // namespace DEVSERVER
