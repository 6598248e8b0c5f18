#pragma once
// The small world of space the test server shows a client: one station, two
// planets and two other ships flying circles around the station, always the
// same. It is sent after every switch to space (between the state packet
// and the end of loading), and while the client stays in space each ship's
// movement record follows every kMovementPeriod seconds, stamped with the
// server's clock. Its packets use the client's own layouts of packet type 2.
//
// Both sides are armed: the player's ship is the flown ship of its
// cPlayerShip (ds_playership), sent by cLoadoutPackets, which starts with a
// plasma cannon and a missile launcher with missiles, each in a turret on
// its own hard point; every ship of the world carries a plasma cannon above
// and one below. The world keeps
// each ship's hull and shield: Damage sends its status, or its removal with
// an explosion once the hull is gone, and a destroyed ship comes back after
// kRespawnDelay seconds. Who hits whom is decided by cCombat (ds_combat).
//
// From the client it takes the packets of type 2 that the handshake does
// not: a request for a ship it does not know ([2][3][1][u32 id]) is answered
// with that ship again, a request for the places around a planet
// ([2][9][u32 system][u32 planet]) with three places; the fuel tank
// reports ([2][1][u32 tank id][f32 level]) go to the player's ship; the
// client's other reports (movement, status, target, destruction, the place
// it chose) are taken without an answer.
#include <functional>
#include <string>
#include <vector>
#include "Shared/math/m_movementstate.h"
#include "Shared/math/m_vector2.h"
#include "Shared/network/n_packet.h"
#include "platform/win32/w32_types.h"
#include "tools/devserver/ds_playership.h"

namespace DEVSERVER {

// A weapon in a turret on a hard point, as sent to the client and as the
// server fires it: where the hard point sits on its ship, how far the turret
// turns, and what each shot does.
struct sGun {
    DWORD hardpoint;
    DWORD weaponid;
    DWORD kind;                      // 0 plasma cannon, 1 missile launcher
    MATH::cQuaternion orientation;   // of the hard point on the ship
    MATH::cVector3 position;         // of the hard point on the ship
    MATH::cVector2 minangles, maxangles;
    float damage, speed, lifetime;   // of one shot (a missile's: its ammunition's)
    float firerate;                  // shots per second
    DWORD index = 0;                 // of the weapon in the catalogue
    DWORD ammotype = 0, ammoindex = 0;   // a launcher's ammunition
};

class cWorld
{
public:
    typedef std::vector<NETWORK::cPacket> tPackets;

    static constexpr float kMovementPeriod = 0.25f;   // seconds
    static constexpr DWORD kStationId = 1;
    static constexpr float kHullMax = 100.0f;
    static constexpr float kShieldMax = 100.0f;
    static constexpr float kStartShield = 80.0f;
    static constexpr float kRespawnDelay = 20.0f;      // seconds
    static constexpr float kShipRadius = 3.0f;         // what a shot must pass within
    // Ships and planets of the world unless told otherwise: the two fixed
    // ones of each. More are made up in numbers for load (SetCounts).
    static constexpr DWORD kDefaultShipCount = 2;
    static constexpr DWORD kDefaultPlanetCount = 2;

    // clock: the game clock to stamp movements with (1/10000 s).
    explicit cWorld(std::function<DWORD()> clock);

    // How many ships and planets the next Enter shows. Past the fixed ones,
    // ships fly circles of their own around the station with their engines
    // working, and planets lie on a spiral around the system's centre;
    // every number gives the same ship or planet each time.
    void SetCounts(DWORD ships, DWORD planets);
    DWORD PlanetCount() const { return planetcount_; }

    // The whole world, for a client that has just switched to space.
    void Enter(tPackets& out);
    // The client left space: no more movements until the next Enter.
    void Leave() { inspace_ = false; }
    bool InSpace() const { return inspace_; }
    // Time passing: the ships fly on, and each period their movements go out.
    void Tick(float dt, tPackets& out);
    // A packet from the client; false when it is none of the world's
    // business.
    bool Receive(NETWORK::cPacket packet, tPackets& out);

    // Where ship i is at world time t, as its movement record.
    static MATH::sMovementState ShipMovement(DWORD i, double t);
    static DWORD ShipId(DWORD i) { return 101 + i; }
    static std::string ShipName(DWORD i);
    // Whether ship i fights back when the player targets it.
    static bool Attacks(DWORD i);
    static std::vector<sGun> ShipGuns(DWORD i);
    // The weapons mounted on the player's flown ship, as Enter sends them.
    static std::vector<sGun> PlayerGuns(const cPlayerShip& player);
    // Another client's player, as the ship `id` with the hull and weapons
    // of its flown ship (the launcher without missiles).
    static void SendPlayerShip(DWORD id, const std::string& name, const cPlayerShip& player, tPackets& out);
    // A ship's movement, stamped with the server's clock.
    void SendShipMovement(DWORD id, const MATH::sMovementState& movement, tPackets& out) const;

    // Ship i takes a hit: its shield takes it when it holds that much,
    // otherwise its hull does. The client gets the ship's status, or its
    // removal with an explosion when the hull is gone. True when this hit
    // destroyed it.
    bool Damage(DWORD i, float amount, tPackets& out);
    DWORD ShipCount() const { return DWORD(ships_.size()); }
    bool Alive(DWORD i) const { return ships_[i].alive; }
    float Hull(DWORD i) const { return ships_[i].hull; }
    float Shield(DWORD i) const { return ships_[i].shield; }
    double Time() const { return time_; }
    unsigned ShipRequests() const { return shiprequests_; }
    // The player's own movement reports received in space.
    unsigned MovementReports() const { return movementreports_; }

    // The player whose flown ship is sent on every Enter, and who hears of
    // the fuel burnt in space; not owned. Without one a new player's ship
    // is sent.
    cPlayerShip* playership_ = nullptr;

private:
    struct sShipState {
        float hull, shield;
        bool alive;
        float respawn;   // seconds until a destroyed ship comes back
    };

    void SendOwnShip(tPackets& out) const;
    void SendStatus(DWORD i, tPackets& out) const;
    void SendShip(DWORD i, tPackets& out) const;
    static void SendArmedShip(DWORD id, DWORD hull, const std::string& name, const std::vector<sGun>& guns,
                              DWORD turretbase, tPackets& out);
    void SendMovement(DWORD i, tPackets& out) const;

    std::function<DWORD()> clock_;
    std::vector<sShipState> ships_;
    DWORD planetcount_;
    double time_;
    float sincemovement_;
    bool inspace_;
    unsigned shiprequests_;
    unsigned movementreports_;
};

} // namespace DEVSERVER
