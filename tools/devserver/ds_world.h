#pragma once
// The small world of space the test server shows a client: one station, two
// planets and two other ships flying circles around the station, always the
// same. It is sent after every switch to space (between the state packet
// and the end of loading), and while the client stays in space each ship's
// movement record follows every kMovementPeriod seconds, stamped with the
// server's clock. Its packets use the client's own layouts of packet type 2.
//
// From the client it takes the packets of type 2 that the handshake does
// not: a request for a ship it does not know ([2][3][1][u32 id]) is answered
// with that ship again, a request for the places around a planet
// ([2][9][u32 system][u32 planet]) with three places; the client's own
// reports (movement, status, tanks, target, destruction, the place it
// chose) are taken without an answer.
#include <functional>
#include <vector>
#include "Shared/math/m_movementstate.h"
#include "Shared/network/n_packet.h"
#include "platform/win32/w32_types.h"

namespace DEVSERVER {

class cWorld
{
public:
    typedef std::vector<NETWORK::cPacket> tPackets;

    static constexpr float kMovementPeriod = 0.25f;   // seconds
    static constexpr DWORD kStationId = 1;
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
    DWORD ShipCount() const { return shipcount_; }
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
    double Time() const { return time_; }
    unsigned ShipRequests() const { return shiprequests_; }
    // The player's own movement reports received in space.
    unsigned MovementReports() const { return movementreports_; }

private:
    void SendOwnSystems(tPackets& out) const;
    void SendShip(DWORD i, tPackets& out) const;
    void SendMovement(DWORD i, tPackets& out) const;

    std::function<DWORD()> clock_;
    DWORD shipcount_;
    DWORD planetcount_;
    double time_;
    float sincemovement_;
    bool inspace_;
    unsigned shiprequests_;
    unsigned movementreports_;
};

} // namespace DEVSERVER
