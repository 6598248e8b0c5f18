#pragma once
// The star base the test server shows a docked client. After every switch
// to docked (between the state packet and the end of loading) it downloads
// its market, offers and the docked ship's loadout with packets of type 5,
// then ends the download. It answers the trading screens' requests of
// type 5: offers (converters by type, tanks or turrets by kind, hulls and
// the player's docked ships) followed by the download end, and
// transactions, which change the money, the cargo, the tank levels and the
// loose weapons and ammunition and end with a result code: 0 done,
// 1 not enough credits, 2 not enough space, 3 failed otherwise. Prices are
// flat and fixed; a run is always the same.
//
// Requests cut short or naming things the star base does not have are
// logged; a transaction that cannot be read is answered with code 3 so that
// the client does not wait for ever.
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "Shared/network/n_packet.h"
#include "platform/win32/w32_types.h"

namespace DEVSERVER {

class cStarBase
{
public:
    typedef std::vector<NETWORK::cPacket> tPackets;

    enum : DWORD {
        RESULT_DONE = 0,
        RESULT_NOCREDITS = 1,
        RESULT_NOSPACE = 2,
        RESULT_FAILED = 3,
    };
    static constexpr float kStartMoney = 5000.0f;
    static constexpr float kEquipmentPrice = 100.0f;   // per piece bought
    static constexpr float kEquipmentRefund = 50.0f;   // per piece sold
    static constexpr float kHullPrice = 2000.0f;
    static constexpr float kFuelBuyPrice = 2.0f;
    static constexpr float kFuelSellPrice = 1.0f;
    static constexpr float kTotalSpace = 100.0f;
    static constexpr float kFuelCapacity = 1000.0f;
    static constexpr DWORD kFuelTankId = 11;
    static constexpr DWORD kHardPointId = 1;

    cStarBase();

    // The download for a client that has just docked.
    void Enter(tPackets& out);
    // A packet from the client; false when it is not of type 5.
    bool Receive(NETWORK::cPacket packet, tPackets& out);

    float Money() const { return money_; }
    const std::map<DWORD, DWORD>& Cargo() const { return cargo_; }
    float FuelLevel() const { return fuel_; }
    size_t LooseWeapons() const { return weapons_.size(); }

    // Lines for the server's log.
    std::function<void(const std::string&)> log_;

private:
    struct sWeapon
    {
        DWORD type, index, id;
    };
    struct sCommodity
    {
        DWORD id;
        float buying, selling, mass;
    };

    void Log(const std::string& text) const;
    void SendPrices(tPackets& out) const;
    void SendCommodity(const sCommodity& c, tPackets& out) const;
    void SendSpace(tPackets& out) const;
    void SendLoadout(tPackets& out) const;
    void SendWeapons(tPackets& out) const;
    void SendAmmo(tPackets& out) const;
    void SendMoney(tPackets& out) const;
    static void SendResult(DWORD code, tPackets& out);
    static void SendDownloadEnd(tPackets& out);
    float FreeSpace() const;
    const sCommodity* FindCommodity(DWORD id) const;

    void OnFuel(NETWORK::cPacket& packet, tPackets& out);
    void OnCommodity(NETWORK::cPacket& packet, tPackets& out);
    void OnConverterOffers(NETWORK::cPacket& packet, tPackets& out);
    void OnTankOffers(NETWORK::cPacket& packet, tPackets& out);
    void OnEquipment(BYTE code, NETWORK::cPacket& packet, tPackets& out);
    void OnShipLists(NETWORK::cPacket& packet, tPackets& out);
    void OnBuyHull(NETWORK::cPacket& packet, tPackets& out);
    void OnTransfer(NETWORK::cPacket& packet, tPackets& out);
    void OnMount(NETWORK::cPacket& packet, tPackets& out);

    float money_;
    float fuel_;
    std::vector<sCommodity> commodities_;
    std::map<DWORD, DWORD> cargo_;
    std::vector<sWeapon> weapons_;
    std::map<DWORD, DWORD> ammo_;   // catalogue index -> count
    DWORD nextid_;
};

} // namespace DEVSERVER
