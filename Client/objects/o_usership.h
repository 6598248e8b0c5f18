#pragma once
// The player's own ship while in space. Besides the ship base it runs the
// energy systems (five kinds of energy in tanks, converters between them,
// weapons and thrust that use them), turns the controller's steering inputs
// into thrust, reports movement, hull, shield and fuel to the server at
// fixed intervals, and places the camera and the sound listener at itself.
// The space state owns it and files it for drawing; the universe updates it.
#include <list>
#include "Client/objects/o_ship.h"
#include "Shared/math/m_vector3.h"

namespace OBJECTS {

class cConverterSystem;
class cTankSystem;
class cThrusterConfig;

class cUserShip : public cShip
{
public:
    // Energy kinds: the index of levels_, capacities_ and the tanks' kinds.
    enum : BYTE {
        ENERGY_FUEL = 0,
        ENERGY_PLASMA = 1,
        ENERGY_THRUST = 2,
        ENERGY_WEAPON = 3,
        ENERGY_SHIELD = 4,
        ENERGY_KINDS = 5,
    };
    static constexpr float kMovementReportPeriod = 0.2f;   // seconds
    static constexpr float kTankReportPeriod = 0.5f;       // seconds

    // The engine record is catalogue thruster 0 (id 0) when the catalogue
    // exists, else an empty record; the thrust configuration its defaults.
    cUserShip();
    ~cUserShip() override;

    // Draws nothing: places the camera and the sound listener at the ship.
    void Render() override;
    // Tells the server that the ship has no target any more.
    void OnTargetLost() override;
    // Thrust from the inputs, movement, reports, energy systems, camera.
    void Update(float dt) override;

    // View matrix = the inverse of the ship's rigid world matrix.
    void SetCamera();
    // Energy flows of one frame: tank sums, converters, weapon shots, thrust.
    void UpdateSystems(float dt);
    // Adds (amount >= 0) or takes (amount < 0) energy of one kind, spread
    // over its tanks in list order. False, with nothing changed, when the
    // tanks cannot hold or give that much, and for a kind outside 0 to 4.
    bool AdjustTankEnergy(float amount, signed char kind);
    // Sets the level of the first tank with the record's kind and id; the
    // record's other fields are not used. No match (or a level that is not a
    // finite number) changes nothing.
    void SetTankLevel(const cTankSystem& record);
    // One report per fuel tank, in list order.
    void SendFuelTankLevels();

    float movementtimer_;          // seconds since the last movement and hull report
    float tanktimer_;              // seconds since the last fuel report
    float hull_;
    float hullmax_;
    float levels_[ENERGY_KINDS];       // stored energy per kind (sum over its tanks)
    float capacities_[ENERGY_KINDS];   // capacity per kind (sum over its tanks)
    BYTE capacitiesvalid_;         // clear it whenever the tank list changes
    MATH::cVector3 rotationinput_;      // written by the ship controller
    MATH::cVector3 translationinput_;   // written by the ship controller
    std::list<cConverterSystem> converters_;
    std::list<cTankSystem> tanks_;
    // Both owned and never null: replace their contents by assignment.
    cThrusterConfig* thrustconfig_;     // per-axis thrust factors
    cConverterSystem* thruster_;        // the installed engine
    BYTE destroyed_;               // set once when the hull falls below 0.1
};

} // namespace OBJECTS
