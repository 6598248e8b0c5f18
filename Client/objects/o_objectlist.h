#pragma once
// The built-in catalogue: every kind of converter, thruster, tank, weapon,
// turret and ammunition, the four hulls and the names of the commodities.
// It is fixed in the program and never changes after construction. An
// equipment key (type, catalogue index) is resolved here: the type picks a
// vector, the index is the position in it.
//
// Keys come from the server, so every lookup checks them: a type or index
// outside the catalogue is equipment that does not exist, and the lookup
// returns null (and stores null through its out parameter). Counts of a
// type that does not exist are 0.
#include <string>
#include <vector>
#include "platform/win32/w32_types.h"
#include "Client/objects/o_ammodescription.h"
#include "Client/objects/o_convertersystemdescription.h"
#include "Client/objects/o_tanksystemdescription.h"
#include "Client/objects/o_turretdescription.h"
#include "Client/objects/o_weapondescription.h"

namespace OBJECTS {

class cShipDescription;

class cObjectList
{
public:
    // Energy kinds: 0 fuel, 1 plasma, 2 thrust, 3 weapon, 4 shield.
    static constexpr unsigned kEnergyKindCount = 5;
    static constexpr unsigned kWeaponTypeCount = 2;
    static constexpr unsigned kCommodityCount = 150;

    cObjectList();
    // Deletes the hulls (and with them their hard points).
    ~cObjectList();
    cObjectList(const cObjectList&) = delete;
    cObjectList& operator=(const cObjectList&) = delete;

    // Each returns the description, or null for a key not in the catalogue,
    // and also stores the result through out when out is not null.
    cConverterSystemDescription* GetConverterDescription(signed char type, DWORD index,
                                                         cConverterSystemDescription** out = nullptr);
    cTankSystemDescription* GetTankDescription(signed char type, DWORD index,
                                               cTankSystemDescription** out = nullptr);
    cWeaponDescription* GetWeaponDescription(DWORD type, DWORD index, cWeaponDescription** out = nullptr);
    cConverterSystemDescription* GetThrusterDescription(DWORD type, DWORD index,
                                                        cConverterSystemDescription** out = nullptr);
    cTurretDescription* GetTurretDescription(DWORD type, DWORD index, cTurretDescription** out = nullptr);
    cAmmoDescription* GetAmmoDescription(DWORD type, DWORD index, cAmmoDescription** out = nullptr);
    cShipDescription* GetShipDescription(DWORD shiptype, cShipDescription** out = nullptr);

    DWORD GetWeaponCount(DWORD type) const;
    DWORD GetThrusterCount(DWORD type) const;
    DWORD GetTurretCount(DWORD type) const;
    DWORD GetAmmoCount(DWORD type) const;

    // The name of commodity id (its atomic number); "Unknown" for an id
    // outside the table.
    const std::string& GetCommodityName(DWORD id) const;

    // Fields in this order; element n of every vector has catalogue index n.
    std::vector<cTurretDescription> turrets_;
    std::vector<cWeaponDescription> weapons_[kWeaponTypeCount];      // [0] plasma, [1] missile
    std::vector<cConverterSystemDescription> thrusters_;
    std::vector<cAmmoDescription> ammo_;
    std::vector<cShipDescription*> hulls_;                           // owned; element n is ship type n
    std::vector<cConverterSystemDescription> converters_[kEnergyKindCount];   // by kind produced
    std::vector<cTankSystemDescription> tanks_[kEnergyKindCount];             // by kind stored
    std::vector<std::string> commoditynames_;                        // kCommodityCount names

private:
    void BuildEquipmentCatalogue();
    void BuildShipCatalogue();
    void BuildCommodityNames();
};

} // namespace OBJECTS
