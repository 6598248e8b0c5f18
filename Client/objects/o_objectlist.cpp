/*
 * Builds the client's fixed catalogue in the constructor and answers lookups into it. Equipment
 * descriptions are kept by value in vectors per type, hull descriptions are made with new and
 * deleted in the destructor, and every commodity id gets a name. Each Get method checks type and
 * index, returns null when either is out of range, and also writes its result through an optional
 * out pointer. The Count methods return 0 for a type they do not hold. A record's place in its
 * vector is its index, so each list must be built in the order of the indices it carries.
 */
#include "Client/objects/o_objectlist.h"

#include <iterator>
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_shipdescription.h"

namespace OBJECTS {

namespace {

// The turrets' angle limits below are set relative to this value.
constexpr float kHalfPi = 1.5707964f;

// The exhaust vectors used by the hulls' emitters.
const MATH::cVector3 kNone(0.0f, 0.0f, 0.0f);
const MATH::cVector3 kUp(0.0f, 1.0f, 0.0f);
const MATH::cVector3 kDown(0.0f, -1.0f, 0.0f);
const MATH::cVector3 kForward(0.0f, 0.0f, 1.0f);
const MATH::cVector3 kBack(0.0f, 0.0f, -1.0f);

// Describes one emitter of a hull as data. It holds its position in ship coordinates and, for each
// of the six directions, an exhaust vector for linear and for rotational thrust.
struct sEmitter
{
    MATH::cVector3 position;
    MATH::cVector3 linear[cThrusterDesc::kDirectionCount];       // +x, -x, +y, -y, +z, -z
    MATH::cVector3 rotational[cThrusterDesc::kDirectionCount];
};

// Copies both arrays into the description slot for slot, element 0 first, so the array order
// decides which direction each vector serves.
cThrusterDesc MakeEmitter(const sEmitter& e)
{
    cThrusterDesc desc;
    desc.SetLinearDirections(e.linear[0], e.linear[1], e.linear[2], e.linear[3], e.linear[4], e.linear[5]);
    desc.SetRotationalDirections(e.rotational[0], e.rotational[1], e.rotational[2], e.rotational[3],
                                 e.rotational[4], e.rotational[5]);
    desc.position_ = e.position;
    return desc;
}

// The eight vectors in field order.
void SetThrusterConfig(cThrusterConfig& config, const MATH::cVector3* v)
{
    // The array must hold eight vectors in exactly this order; the hull configurations below are
    // written for it.
    config.rotnegfactor_ = v[0];
    config.rotposfactor_ = v[1];
    config.linnegfactor_ = v[2];
    config.linposfactor_ = v[3];
    config.rotmin_ = v[4];
    config.rotmax_ = v[5];
    config.linmin_ = v[6];
    config.linmax_ = v[7];
}

// Names by commodity id. Id 0, and each id whose entry is "Unknown", shows that word. The table's
// length, checked below, sets how many ids get a name from it.
const char* const kCommodityNames[] = {
    "Unknown",
    "Hydrogen", "Helium", "Lithium", "Beryllium", "Boron", "Carbon", "Nitrogen", "Oxygen", "Fluorine",
    "Neon", "Sodium", "Magnesium", "Aluminum", "Silicon", "Phosphorus", "Sulfur", "Chlorine", "Argon",
    "Potassium", "Calcium", "Scandium", "Titanium", "Vanadium", "Chromium", "Manganese", "Iron", "Cobalt",
    "Nickel", "Copper", "Zinc", "Gallium", "Germanium", "Arsenic", "Selenium", "Bromine", "Krypton",
    "Rubidium", "Strontium", "Yttrium", "Zirconium", "Niobium", "Molybdenum", "Technetium", "Ruthenium",
    "Rhodium", "Palladium", "Silver", "Cadmium", "Indium", "Tin", "Antimony", "Tellurium", "Iodine",
    "Xenon", "Cesium", "Barium", "Lanthanum", "Cerium", "Praseodymium", "Neodymium", "Promethium",
    "Samarium", "Europium", "Gadolinium", "Terbium", "Dysprosium", "Holmium", "Erbium", "Thulium",
    "Ytterbium", "Lutetium", "Hafnium", "Tantalum", "Tungsten", "Rhenium", "Osmium", "Iridium", "Platinum",
    "Gold", "Mercury", "Thallium", "Lead", "Bismuth", "Polonium", "Astatine", "Radon", "Francium", "Radium",
    "Actinium", "Thorium", "Protactinium", "Uranium", "Neptunium", "Plutonium", "Americium", "Curium",
    "Berkelium", "Californium", "Einsteinium", "Fermium", "Mendelevium", "Nobelium", "Lawrencium",
    "Rutherfordium", "Dubnium", "Seaborgium", "Bohrium", "Hassium", "Meitnerium", "Ununnilium",
    "Unununium", "Ununbium", "Unknown", "Ununquadium", "Unknown", "Ununhexium", "Unknown", "Ununoctium",
};
constexpr unsigned kNamedCommodities = sizeof(kCommodityNames) / sizeof(kCommodityNames[0]);
static_assert(kNamedCommodities == 119, "commodities 0 to 118 have names of their own");

// A string with static lifetime, so GetCommodityName can return a reference to it for any id out
// of range.
const std::string kUnknownCommodity = "Unknown";

// Returns what was found and, when out is given, writes the same pointer through it, null
// included, so a caller's out variable never keeps a stale value.
template <class T>
T* Store(T* found, T** out)
{
    if (out)
        *out = found;
    return found;
}

// An index past the end gives null. For example, the turret list holds 5 entries, so index 5
// fails.
template <class T>
T* Lookup(std::vector<T>& v, DWORD index, T** out)
{
    return Store(index < v.size() ? &v[index] : nullptr, out);
}

} // namespace

cObjectList::cObjectList()
{
    // The three builds fill separate members and read none of each other's, so their order does
    // not matter.
    BuildEquipmentCatalogue();
    BuildShipCatalogue();
    BuildCommodityNames();
}

cObjectList::~cObjectList()
{
    // The hulls were made with new in BuildShipCatalogue and are owned here.
    for (cShipDescription* hull : hulls_)
        delete hull;
    hulls_.clear();
}

void cObjectList::BuildEquipmentCatalogue()
{
    // Converters: the plasma converters burn fuel, all others plasma.
    std::vector<cConverterSystemDescription>* c = converters_;
    // converters_ is an array of vectors, one per kind. Each entry's second and third arguments
    // repeat its kind slot and its position in the vector, which is the index lookups use. Nothing
    // is added to slot 0 here; type 0 records go in thrusters_ and are found through
    // GetThrusterDescription.
    c[1].emplace_back("Plasmite 1", 1, 0, 0, 310.0f, 0.9f, 0.1f, 1.0f, 2000.0f, 700.0f);
    c[1].emplace_back("Plasmite 2", 1, 1, 0, 500.0f, 0.9f, 0.2f, 1.2f, 5000.0f, 900.0f);
    c[1].emplace_back("Plasmite 2 lite", 1, 2, 0, 450.0f, 0.9f, 0.2f, 1.0f, 4000.0f, 700.0f);
    c[1].emplace_back("Bohema 1", 1, 3, 0, 950.0f, 0.8f, 0.4f, 2.1f, 2000.0f, 1700.0f);
    c[1].emplace_back("Bohema 2", 1, 4, 0, 1650.0f, 0.8f, 0.7f, 4.3f, 4000.0f, 2500.0f);
    c[2].emplace_back("Trendo 1", 2, 0, 1, 300.0f, 0.8f, 0.1f, 1.0f, 500.0f, 500.0f);
    c[2].emplace_back("Trendo 2", 2, 1, 1, 500.0f, 0.8f, 0.2f, 1.2f, 2000.0f, 900.0f);
    c[2].emplace_back("Trendo 2 lite", 2, 2, 1, 450.0f, 0.8f, 0.14f, 1.2f, 3000.0f, 700.0f);
    c[2].emplace_back("Maxflow 1", 2, 3, 1, 850.0f, 0.7f, 0.3f, 2.4f, 2000.0f, 1700.0f);
    c[2].emplace_back("Maxflow 2", 2, 4, 1, 1450.0f, 0.7f, 0.6f, 4.3f, 4000.0f, 2500.0f);
    c[3].emplace_back("Dest 1", 3, 0, 1, 170.0f, 0.6f, 0.1f, 1.2f, 1000.0f, 500.0f);
    c[3].emplace_back("Dest 2", 3, 1, 1, 250.0f, 0.6f, 0.2f, 1.5f, 3000.0f, 900.0f);
    c[3].emplace_back("Dest 2 lite", 3, 2, 1, 300.0f, 0.6f, 0.1f, 1.5f, 4000.0f, 700.0f);
    c[3].emplace_back("Bigbang 1", 3, 3, 1, 550.0f, 0.5f, 0.4f, 2.5f, 2000.0f, 1700.0f);
    c[3].emplace_back("Bigbang 2", 3, 4, 1, 800.0f, 0.5f, 0.7f, 4.0f, 4000.0f, 2500.0f);
    c[4].emplace_back("Safeguard 1", 4, 0, 1, 150.0f, 0.3f, 0.05f, 0.5f, 1000.0f, 500.0f);
    c[4].emplace_back("Safeguard 2", 4, 1, 1, 250.0f, 0.3f, 0.1f, 1.0f, 3000.0f, 900.0f);
    c[4].emplace_back("Safeguard 2 lite", 4, 2, 1, 300.0f, 0.3f, 0.12f, 1.5f, 4000.0f, 700.0f);
    c[4].emplace_back("Protector 1", 4, 3, 1, 400.0f, 0.2f, 0.16f, 2.5f, 2000.0f, 1700.0f);
    c[4].emplace_back("Protector 2", 4, 4, 1, 900.0f, 0.2f, 0.3f, 4.0f, 4000.0f, 2500.0f);

    // Thrusters: converter records of type 0 that burn thrust energy.
    thrusters_.emplace_back("Pusha", 0, 0, 2, 100.0f, 0.5f, 0.05f, 0.5f, 1000.0f, 500.0f);
    // With the line above, thruster indices 0 to 4 follow insertion order, so
    // GetThrusterDescription(0, 2) returns the third entry.
    thrusters_.emplace_back("F1", 0, 1, 2, 300.0f, 0.6f, 0.1f, 0.8f, 4000.0f, 900.0f);
    thrusters_.emplace_back("Shotgun", 0, 2, 2, 400.0f, 0.55f, 0.2f, 0.8f, 6000.0f, 1500.0f);
    thrusters_.emplace_back("Overdrive", 0, 3, 2, 500.0f, 0.5f, 0.2f, 2.1f, 8000.0f, 1500.0f);
    thrusters_.emplace_back("Nexus", 0, 4, 2, 600.0f, 0.6f, 0.2f, 4.2f, 12000.0f, 1500.0f);

    // Tanks keep the converters' layout: one vector per kind, with kinds 0 to 4 filled here, each
    // in index order.
    std::vector<cTankSystemDescription>* t = tanks_;
    t[0].emplace_back("Fula 10000", 0, 0, 200000.0f, 1.0f, 0.000025f, 1.0f, 1000.0f, 500.0f);
    t[0].emplace_back("Fula 20000", 0, 1, 400000.0f, 2.0f, 0.000025f, 2.0f, 2400.0f, 1500.0f);
    t[0].emplace_back("Fula 40000", 0, 2, 800000.0f, 3.0f, 0.000025f, 4.0f, 4000.0f, 3000.0f);
    t[0].emplace_back("Fula 80000", 0, 3, 1600000.0f, 5.0f, 0.000025f, 8.0f, 8000.0f, 4000.0f);
    t[0].emplace_back("MegaFula", 0, 4, 3200000.0f, 8.0f, 0.000025f, 16.0f, 16000.0f, 6000.0f);
    t[1].emplace_back("Plasa 100", 1, 0, 500.0f, 0.6f, 0.0f, 0.2f, 1000.0f, 500.0f);
    t[1].emplace_back("Plasa 200", 1, 1, 1000.0f, 0.8f, 0.0f, 0.4f, 2400.0f, 1500.0f);
    t[1].emplace_back("Plasa 400", 1, 2, 2000.0f, 1.4f, 0.0f, 0.7f, 4000.0f, 3000.0f);
    t[2].emplace_back("Thrustora 100", 2, 0, 500.0f, 0.6f, 0.0f, 0.2f, 1000.0f, 500.0f);
    t[2].emplace_back("Thrustora 200", 2, 1, 1000.0f, 0.8f, 0.0f, 0.4f, 2400.0f, 1500.0f);
    t[2].emplace_back("Thrustora 400", 2, 2, 2000.0f, 1.4f, 0.0f, 0.7f, 4000.0f, 3000.0f);
    t[3].emplace_back("Weapstora 100", 3, 0, 300.0f, 0.6f, 0.0f, 0.2f, 1000.0f, 500.0f);
    t[3].emplace_back("Weapstora 200", 3, 1, 900.0f, 0.8f, 0.0f, 0.4f, 2400.0f, 1500.0f);
    t[3].emplace_back("Weapstora 400", 3, 2, 1600.0f, 1.4f, 0.0f, 0.7f, 4000.0f, 3000.0f);
    t[4].emplace_back("Sheildoa 100", 4, 0, 1500.0f, 0.6f, 0.0f, 0.2f, 1000.0f, 500.0f);
    t[4].emplace_back("Sheildoa 200", 4, 1, 2500.0f, 0.8f, 0.0f, 0.4f, 2400.0f, 1500.0f);
    t[4].emplace_back("Sheildoa 400", 4, 2, 3400.0f, 1.4f, 0.0f, 0.7f, 4000.0f, 3000.0f);

    // Weapons: name, type, index, ammo type, mass, size, length, cost, armor,
    // extra, damage, speed, lifetime, fire rate, power per shot.
    std::vector<cWeaponDescription>* w = weapons_;
    // The fourth argument gives the ammunition type, which is 0 for weapon type 0 and 1 for weapon
    // type 1.
    w[0].emplace_back("Plaslite 100", 0, 0, 0, 1.0f, 2.0f, 2.0f, 1000.0f, 100.0f, 5.0f, 10.0f, 150.0f, 1.0f, 10.0f, 10.0f);
    w[0].emplace_back("Plaslite 200", 0, 1, 0, 3.0f, 3.0f, 2.0f, 2000.0f, 100.0f, 5.0f, 15.0f, 250.0f, 1.0f, 15.0f, 20.0f);
    w[0].emplace_back("Plaslite 400", 0, 2, 0, 4.0f, 4.0f, 2.0f, 3000.0f, 100.0f, 5.0f, 25.0f, 300.0f, 1.0f, 15.0f, 25.0f);
    w[1].emplace_back("Massler 100", 1, 0, 1, 1.0f, 2.0f, 2.0f, 1000.0f, 100.0f, 5.0f, 10.0f, 50.0f, 10.0f, 3.0f, 10.0f);
    w[1].emplace_back("Massler 200", 1, 1, 1, 3.0f, 3.0f, 2.0f, 2000.0f, 100.0f, 5.0f, 15.0f, 50.0f, 10.0f, 4.0f, 20.0f);
    w[1].emplace_back("Massler 400", 1, 2, 1, 4.0f, 4.0f, 2.0f, 3000.0f, 100.0f, 5.0f, 25.0f, 75.0f, 10.0f, 6.0f, 25.0f);

    // Turrets: name, type, index, minimum and maximum angles, cost, armor,
    // size, mass, weapon size.
    const MATH::cVector2 narrowmin(kHalfPi - 0.2f, -0.1f), narrowmax(kHalfPi, 0.1f);
    // Both pairs share kHalfPi as the upper first angle. The wide pair reaches 0.6 below it and
    // ±0.4 on the second angle, against 0.2 and ±0.1 for the narrow pair.
    const MATH::cVector2 widemin(kHalfPi - 0.6f, -0.4f), widemax(kHalfPi, 0.4f);
    // All turrets are type 0 with indices 0 to 4 in this order, which matches how
    // GetTurretDescription looks them up.
    turrets_.emplace_back("Turra 100", 0, 0, narrowmin, narrowmax, 1000.0f, 50.0f, 1.0f, 1.0f, 1.0f);
    turrets_.emplace_back("Turra 200", 0, 1, narrowmin, narrowmax, 2000.0f, 150.0f, 2.0f, 1.0f, 2.0f);
    turrets_.emplace_back("Turra Wide 200", 0, 2, widemin, widemax, 3000.0f, 150.0f, 2.0f, 1.0f, 2.0f);
    turrets_.emplace_back("Turra 300", 0, 3, narrowmin, narrowmax, 3000.0f, 250.0f, 3.0f, 1.0f, 3.0f);
    turrets_.emplace_back("Turra Wide 300", 0, 4, widemin, widemax, 4000.0f, 250.0f, 4.0f, 1.0f, 3.0f);

    // Ammunition, per unit: name, type, index, cost, size, mass, damage,
    // lifetime, speed.
    ammo_.emplace_back("Sparrow 100", 0, 0, 50.0f, 0.1f, 0.1f, 40.0f, 5.0f, 300.0f);
    // With the line above, these are ammunition type 0 with indices 0 to 2 in order;
    // GetAmmoDescription refuses any other type.
    ammo_.emplace_back("Sparrow 200", 0, 1, 70.0f, 0.1f, 0.1f, 75.0f, 7.0f, 350.0f);
    ammo_.emplace_back("Sparrow 400", 0, 2, 100.0f, 0.1f, 0.1f, 110.0f, 8.0f, 400.0f);
}

void cObjectList::BuildShipCatalogue()
{
    // Eight vectors per configuration, in SetThrusterConfig's field order. The fighters share one
    // configuration, and the freighter's last four vectors are wider.
    const MATH::cVector3 fighterconfig[8] = {
        {0.6f, 0.6f, 0.6f}, {0.6f, 0.6f, 0.6f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f},
        {-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, {-0.5f, -1.0f, -3.0f}, {0.5f, 1.0f, 2.0f}};
    const MATH::cVector3 freighterconfig[8] = {
        {0.6f, 0.6f, 0.6f}, {0.6f, 0.6f, 0.6f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f},
        {-5.0f, -7.0f, -5.0f}, {5.0f, 7.0f, 5.0f}, {-5.0f, -10.0f, -15.0f}, {5.0f, 10.0f, 10.0f}};

    // Emitter exhaust vectors: linear then rotational, each +x, -x, +y, -y,
    // +z, -z.
    const sEmitter hull0[] = {
        {{0.55f, -0.1f, -1.2f}, {kNone, kNone, kUp, kDown, kForward, kNone}, {kBack, kForward, kUp, kDown, kUp, kDown}},
        {{-0.55f, -0.1f, -1.2f}, {kNone, kNone, kUp, kDown, kForward, kNone}, {kForward, kBack, kUp, kDown, kDown, kUp}},
        {{0.0f, -0.1f, 1.1f}, {kNone, kNone, kUp, kDown, kNone, kBack}, {kNone, kNone, kDown, kUp, kNone, kNone}},
    };
    // Four emitters, of which the third has only a +z linear vector and no rotational ones.
    const sEmitter hull1[] = {
        {{1.8f, 0.3f, -1.5f}, {kNone, kNone, kUp, kDown, kForward, kBack}, {kBack, kForward, kUp, kDown, kUp, kDown}},
        {{-1.8f, 0.3f, -1.5f}, {kNone, kNone, kUp, kDown, kForward, kBack}, {kForward, kBack, kUp, kDown, kDown, kUp}},
        {{0.0f, 0.3f, -3.4f}, {kNone, kNone, kNone, kNone, kForward, kNone}, {kNone, kNone, kNone, kNone, kNone, kNone}},
        {{0.0f, 0.0f, 3.2f}, {kNone, kNone, kUp, kDown, kNone, kBack}, {kNone, kNone, kDown, kUp, kNone, kNone}},
    };
    const sEmitter hull2[] = {
        {{1.1f, 0.0f, -0.4f}, {kNone, kNone, kUp, kDown, kForward, kNone}, {kNone, kForward, kUp, kDown, kUp, kDown}},
        {{-1.1f, 0.0f, -0.4f}, {kNone, kNone, kUp, kDown, kForward, kNone}, {kForward, kNone, kUp, kDown, kDown, kUp}},
        {{0.0f, 0.1f, 2.5f}, {kNone, kNone, kUp, kDown, kNone, kBack}, {kBack, kBack, kDown, kUp, kNone, kNone}},
    };
    const sEmitter hull3[] = {
        {{1.4f, -0.1f, -1.2f}, {kNone, kNone, kUp, kDown, kForward, kBack}, {kBack, kForward, kUp, kDown, kUp, kDown}},
        {{-1.4f, -0.1f, -1.2f}, {kNone, kNone, kUp, kDown, kForward, kBack}, {kForward, kBack, kUp, kDown, kDown, kUp}},
        {{0.0f, -0.1f, 1.2f}, {kNone, kNone, kUp, kDown, kNone, kBack}, {kNone, kNone, kDown, kUp, kNone, kNone}},
    };

    // One hull per row: its name, six values passed in order to the cShipDescription constructor,
    // its hard point positions, its thruster configuration and its emitters.
    struct sHullRow
    {
        const char* name;
        float values[6];
        std::vector<MATH::cVector3> mounts;
        const MATH::cVector3* config;
        const sEmitter* emitters;
        size_t emittercount;
    };
    // Row k becomes hull type k, so the rows must stay in type order.
    const sHullRow rows[cShipDescription::kShipTypeCount] = {
        {"Medium Fighter", {4.0f, 20.0f, 1000.0f, 300.0f, 700.0f, 10.0f},
         {{0.0f, 0.11f, 0.75f}}, fighterconfig, hull0, std::size(hull0)},
        {"Fast Fighter", {5.0f, 15.0f, 1000.0f, 1500.0f, 200.0f, 20.0f},
         {{0.4f, 0.78f, 1.8f}, {-0.4f, 0.78f, 1.8f}}, fighterconfig, hull1, std::size(hull1)},
        {"Heavy Fighter", {5.0f, 30.0f, 2000.0f, 4000.0f, 500.0f, 20.0f},
         {{0.25f, 0.68f, 1.8f}, {-0.25f, 0.68f, 1.8f}}, fighterconfig, hull2, std::size(hull2)},
        {"Freighter", {20.0f, 400.0f, 200.0f, 4000.0f, 1400.0f, 40.0f},
         {{1.6f, 0.25f, 10.25f}, {-1.6f, 0.25f, 10.25f}, {2.6f, 0.25f, 10.25f}, {-2.6f, 0.25f, 10.25f}},
         freighterconfig, hull3, std::size(hull3)},
    };

    // Room is reserved for every hull up front, so the push_back calls never reallocate.
    hulls_.reserve(cShipDescription::kShipTypeCount);
    for (DWORD type = 0; type < cShipDescription::kShipTypeCount; ++type) {
        const sHullRow& row = rows[type];
        const float* v = row.values;
        hulls_.push_back(new cShipDescription(row.name, type, v[0], v[1], v[2], v[3], v[4], v[5]));
        cShipDescription* hull = hulls_.back();
        SetThrusterConfig(hull->thrusterconfig_, row.config);
        DWORD id = 0;
        for (const MATH::cVector3& position : row.mounts) {
            // Only the translation is set, so each mount keeps the default orientation and the
            // maximum turret size of 1 from cHardPoint's constructor.
            cHardPoint* mount = new cHardPoint();
            hull->hardpoints_.push_back(mount);
            // Ids count from 0 within each hull in row order; for example, the freighter's four
            // mounts get 0 to 3.
            mount->id_ = id++;
            mount->mount_.SetTranslation(position);
        }
        // Emitters are appended in row order, and cNetworkShip makes one cThruster per entry in
        // that same order.
        for (size_t e = 0; e < row.emittercount; ++e)
            hull->thrusters_.push_back(MakeEmitter(row.emitters[e]));
    }
}

void cObjectList::BuildCommodityNames()
{
    // Every id below kCommodityCount gets an entry. Ids inside the name table take their name from
    // it, with 118 the last one, and the rest take the shared unknown name.
    commoditynames_.resize(kCommodityCount);
    for (unsigned id = 0; id < kCommodityCount; ++id)
        commoditynames_[id] = id < kNamedCommodities ? kCommodityNames[id] : kUnknownCommodity;
}

cConverterSystemDescription* cObjectList::GetConverterDescription(signed char type, DWORD index,
                                                                  cConverterSystemDescription** out)
{
    // A negative type such as -1 is refused, as is any type at or above kEnergyKindCount, and null
    // is stored in out.
    if (type < 0 || static_cast<unsigned>(type) >= kEnergyKindCount)
        return Store<cConverterSystemDescription>(nullptr, out);
    // The type is in range here, so Lookup only has to check the index.
    return Lookup(converters_[type], index, out);
}

cTankSystemDescription* cObjectList::GetTankDescription(signed char type, DWORD index,
                                                        cTankSystemDescription** out)
{
    if (type < 0 || static_cast<unsigned>(type) >= kEnergyKindCount)
        return Store<cTankSystemDescription>(nullptr, out);
    return Lookup(tanks_[type], index, out);
}

cWeaponDescription* cObjectList::GetWeaponDescription(DWORD type, DWORD index, cWeaponDescription** out)
{
    if (type >= kWeaponTypeCount)
        return Store<cWeaponDescription>(nullptr, out);
    return Lookup(weapons_[type], index, out);
}

cConverterSystemDescription* cObjectList::GetThrusterDescription(DWORD type, DWORD index,
                                                                 cConverterSystemDescription** out)
{
    // Thrusters exist only as type 0, so any other type gives null.
    if (type != 0)
        return Store<cConverterSystemDescription>(nullptr, out);
    return Lookup(thrusters_, index, out);
}

cTurretDescription* cObjectList::GetTurretDescription(DWORD type, DWORD index, cTurretDescription** out)
{
    if (type != 0)
        return Store<cTurretDescription>(nullptr, out);
    return Lookup(turrets_, index, out);
}

cAmmoDescription* cObjectList::GetAmmoDescription(DWORD type, DWORD index, cAmmoDescription** out)
{
    if (type != 0)
        return Store<cAmmoDescription>(nullptr, out);
    return Lookup(ammo_, index, out);
}

cShipDescription* cObjectList::GetShipDescription(DWORD shiptype, cShipDescription** out)
{
    // A shiptype at or past hulls_.size() gives null instead of reading outside the vector.
    return Store(shiptype < hulls_.size() ? hulls_[shiptype] : nullptr, out);
}

DWORD cObjectList::GetWeaponCount(DWORD type) const
{
    // Counts follow the same bounds as the Get methods, so a loop from 0 to the count finds every
    // entry.
    return type < kWeaponTypeCount ? static_cast<DWORD>(weapons_[type].size()) : 0;
}

DWORD cObjectList::GetThrusterCount(DWORD type) const
{
    return type == 0 ? static_cast<DWORD>(thrusters_.size()) : 0;
}

DWORD cObjectList::GetTurretCount(DWORD type) const
{
    return type == 0 ? static_cast<DWORD>(turrets_.size()) : 0;
}

DWORD cObjectList::GetAmmoCount(DWORD type) const
{
    return type == 0 ? static_cast<DWORD>(ammo_.size()) : 0;
}

const std::string& cObjectList::GetCommodityName(DWORD id) const
{
    // Out-of-range ids share the static unknown name, so the returned reference stays valid after
    // the call.
    return id < commoditynames_.size() ? commoditynames_[id] : kUnknownCommodity;
}

} // namespace OBJECTS
