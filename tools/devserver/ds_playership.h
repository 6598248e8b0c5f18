#pragma once
// What one player owns on the test server: money and the ships kept at the
// station, one of which is flown. The world sends the flown ship's systems
// and armament when the client enters space, the star base its loadout,
// cargo and space when it docks, so whatever is bought, sold or mounted
// stays until the session ends.
//
// Every trade happens whole or not at all and returns the star base's
// result code: RESULT_DONE, RESULT_NOCREDITS (the price is more than the
// money), RESULT_NOSPACE (what is bought does not fit into the ship's free
// space) or RESULT_FAILED (anything else: a key not in the catalogue, a
// piece the ship does not have, a hard point that is taken). Equipment is
// bought and sold at its catalogue cost, the price the client's lists show.
// Free space is counted as the client counts it: converters, tanks, cargo,
// loose turrets, loose weapons and ammunition take space; mounted pieces
// and the engine take none.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "platform/win32/w32_types.h"

namespace OBJECTS {
class cObjectList;
}

namespace DEVSERVER {

class cPlayerShip
{
public:
    enum : DWORD {
        RESULT_DONE = 0,
        RESULT_NOCREDITS = 1,
        RESULT_NOSPACE = 2,
        RESULT_FAILED = 3,
    };
    // Energy kinds.
    enum : DWORD { ENERGY_FUEL = 0, ENERGY_PLASMA = 1, ENERGY_THRUST = 2, ENERGY_WEAPON = 3, ENERGY_SHIELD = 4 };

    static constexpr float kStartMoney = 5000.0f;
    static constexpr DWORD kHullCount = 4;
    static constexpr DWORD kStartHull = 1;
    static constexpr DWORD kStartShipId = 1;
    // Every ship leaves the station with a whole hull this strong.
    static constexpr float kHullMax = 100.0f;
    // The starting armament: a plasma cannon in the turret of hard point 1,
    // a missile launcher in the turret of hard point 2, missiles for it.
    // Both turrets are wide ones (catalogue index 2).
    static constexpr DWORD kPlasmaHardPoint = 1;
    static constexpr DWORD kMissileHardPoint = 2;
    static constexpr DWORD kPlasmaTurretId = 31;
    static constexpr DWORD kMissileTurretId = 32;
    static constexpr DWORD kStartTurretIndex = 2;
    static constexpr DWORD kPlasmaWeaponId = 41;
    static constexpr DWORD kMissileWeaponId = 42;
    static constexpr DWORD kStartMissiles = 20;
    static constexpr DWORD kFuelTankId = 20;
    static constexpr float kStartFuel = 100000.0f;

    struct sConverter
    {
        DWORD type, index, tag, id, inputkind;
        float input, efficiency, mass, size, cost, armor, spare;
    };
    struct sTank
    {
        DWORD kind, index, tag, id;
        float capacity, level;
        float values[6];   // mass, mass per unit, size, cost, armor, spare
        float Size() const { return values[2]; }
    };
    struct sWeapon
    {
        DWORD type, index, id;
    };
    struct sTurret
    {
        DWORD type, index, id;
        std::optional<sWeapon> weapon;
    };
    struct sHardPoint
    {
        DWORD kind, id;
        float orientation[4];   // w, x, y, z
        float position[3];
        float maxsize;
        std::optional<sTurret> turret;
    };
    struct sAmmo
    {
        DWORD type, index, count;
    };
    struct sShip
    {
        DWORD id, hull;
        std::string name;
        std::vector<sConverter> converters;
        std::vector<sTank> tanks;
        std::vector<sHardPoint> hardpoints;
        std::vector<sTurret> turrets;   // loose
        std::vector<sWeapon> weapons;   // loose
        std::vector<sAmmo> ammo;
        DWORD enginetype, engineindex;
        std::map<DWORD, DWORD> cargo;   // commodity id -> units
        float totalspace;
    };
    // What the star base knows of a hull besides the catalogue.
    struct sHull
    {
        float price, space, mass;
    };
    static const sHull& Hull(DWORD type);

    cPlayerShip();

    // The catalogue that names every piece of equipment, shared by all
    // players of the process.
    static OBJECTS::cObjectList& Catalogue();

    float Money() const { return money_; }
    const sShip& Flown() const { return ships_[flown_]; }
    const std::vector<sShip>& Ships() const { return ships_; }
    // The flown ship's free space; may be negative.
    float FreeSpace() const;
    // The flown ship's mass: hull, equipment, ammunition, tank contents and
    // cargo (massofunit gives a commodity's mass per unit).
    float Mass(const std::function<float(DWORD commodity)>& massofunit) const;
    // Fuel carried and fuel the tanks can take.
    float Fuel() const { return FuelTotal(true); }
    float FuelCapacity() const { return FuelTotal(false); }

    // The rounds the flown ship's launchers are armed with: the first
    // ammunition it carries, as the client arms them.
    DWORD Missiles() const;
    // Rounds of the ammunition (type, catalogue index) aboard the flown ship.
    DWORD Rounds(DWORD type, DWORD index) const;
    // One round of it is fired in space; false when none is left. The last
    // one gone, the ship carries none of it, as when all is sold.
    bool FireRound(DWORD type, DWORD index);

    // The client's report of a fuel tank's level in space (fuel burnt by
    // flying): the flown ship's fuel tank with that id takes it, kept within
    // 0 and its capacity. Other ids and levels that are not numbers change
    // nothing.
    void ReportFuel(DWORD tankid, float level);

    // Fuel: amount units at price per unit. A purchase is cut to what the
    // tanks can take, a sale to what they hold. The ids of the tanks whose
    // level changed are appended to changed.
    DWORD TradeFuel(bool sell, float amount, float price, std::vector<DWORD>& changed);
    // Commodities: quantity units at price per unit (the star base's selling
    // price when the player buys, its buying price when the player sells).
    DWORD TradeCommodity(DWORD id, bool sell, DWORD quantity, float price);
    // Equipment, by the star base's request code: buying names the catalogue
    // (type, index) and a quantity; selling names the instance id of the
    // piece (the catalogue index for ammunition). fuelprice pays for the
    // fuel in a fuel tank sold.
    DWORD TradeConverter(bool sell, DWORD type, DWORD index);
    DWORD TradeTank(bool sell, DWORD kind, DWORD index, float fuelprice);
    DWORD TradeWeapon(bool sell, DWORD type, DWORD index);
    DWORD TradeTurret(bool sell, DWORD type, DWORD index);
    DWORD TradeAmmo(bool sell, DWORD type, DWORD index, DWORD quantity);
    // The engine is replaced; the old one is given up.
    DWORD BuyThruster(DWORD type, DWORD index);
    // A new hull, kept at the station with the standard energy systems,
    // its hard points and nothing else.
    DWORD BuyHull(DWORD type);
    DWORD Transfer(DWORD shipid);
    // A loose turret onto a free hard point with a loose weapon in it.
    DWORD Mount(DWORD hardpoint, DWORD turret, DWORD weapon);
    // The turret of a hard point, and its weapon, become loose.
    DWORD Unmount(DWORD hardpoint);

private:
    float FuelTotal(bool level) const;
    sShip& Ship() { return ships_[flown_]; }
    sShip MakeShip(DWORD hull, const std::string& name);
    // Charges price for something of the given size, or says why not.
    DWORD Charge(float price, float size);
    DWORD NewId() { return nextid_++; }

    float money_;
    std::vector<sShip> ships_;
    size_t flown_;
    DWORD nextid_;
};

} // namespace DEVSERVER
