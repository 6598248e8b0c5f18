#pragma once
// The star base the test server shows a docked client. After every switch
// to docked (between the state packet and the end of loading) it downloads
// its market and the flown ship of the player (cPlayerShip) with packets of
// type 5: prices and money, the commodities with the cargo, the ship's
// space and mass, its loadout, then the download end.
//
// It answers the trading screens' requests of type 5: offers (converters by
// type, tanks by kind, hulls, the player's docked ships) followed by the
// download end, and transactions, which the player's ship carries out at
// the prices listed. A transaction that is done is followed by what it
// changed (the commodity or the tank levels, or the whole loadout; the
// space and mass; the money) and ends with the result code: 0 done, 1 not
// enough credits, 2 not enough space, 3 failed otherwise.
//
// Requests cut short or naming things the star base does not have are
// logged; a transaction that cannot be read is answered with code 3 so that
// the client does not wait for ever.
#include <functional>
#include <string>
#include <vector>
#include "Shared/network/n_packet.h"
#include "platform/win32/w32_types.h"
#include "tools/devserver/ds_playership.h"

namespace DEVSERVER {

class cStarBase
{
public:
    typedef std::vector<NETWORK::cPacket> tPackets;

    // Per unit of fuel; the fuel screen shows them per thousand.
    static constexpr float kFuelBuyPrice = 0.05f;
    static constexpr float kFuelSellPrice = 0.04f;

    struct sCommodity
    {
        DWORD id;
        float buying, selling, mass;   // the star base's buying and selling price per unit
    };

    explicit cStarBase(cPlayerShip& player);

    // The download for a client that has just docked.
    void Enter(tPackets& out);
    // A packet from the client; false when it is not of type 5.
    bool Receive(NETWORK::cPacket packet, tPackets& out);

    const std::vector<sCommodity>& Commodities() const { return commodities_; }
    const sCommodity* FindCommodity(DWORD id) const;
    // The flown ship's mass with its cargo.
    float ShipMass() const;

    // Lines for the server's log.
    std::function<void(const std::string&)> log_;

private:
    void Log(const std::string& text) const;
    void SendPrices(tPackets& out) const;
    void SendCommodity(const sCommodity& c, tPackets& out) const;
    void SendSpace(tPackets& out) const;
    void SendMoney(tPackets& out) const;
    // What a transaction changed is followed by the space, the money and
    // the result; a refusal by the result only.
    void Answer(DWORD code, const std::function<void(tPackets&)>& changed, tPackets& out) const;
    static void SendResult(DWORD code, tPackets& out);
    static void SendDownloadEnd(tPackets& out);

    void OnFuel(NETWORK::cPacket& packet, tPackets& out);
    void OnCommodity(NETWORK::cPacket& packet, tPackets& out);
    void OnOffers(BYTE code, NETWORK::cPacket& packet, tPackets& out);
    void OnEquipment(BYTE code, NETWORK::cPacket& packet, tPackets& out);
    void OnShipLists(NETWORK::cPacket& packet, tPackets& out);
    void OnBuyHull(NETWORK::cPacket& packet, tPackets& out);
    void OnTransfer(NETWORK::cPacket& packet, tPackets& out);
    void OnMount(NETWORK::cPacket& packet, tPackets& out);

    cPlayerShip& player_;
    std::vector<sCommodity> commodities_;
};

} // namespace DEVSERVER
