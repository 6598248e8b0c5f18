#pragma once
// Another player's ship as the server reports it: the status processor makes
// it when the server announces the ship, moves it from the server's movement
// records and deletes it when the server removes it; the universe's id map
// owns it. It draws its hull and turrets and shows one exhaust per engine of
// its hull type.
#include <string>
#include <vector>
#include "Client/objects/o_ship.h"

namespace GRAPHICS { class cModelBatch; }

namespace OBJECTS {

class cThruster;

class cNetworkShip : public cShip
{
public:
    static constexpr DWORD kShipTypes = 4;   // hull types 0 to 3

    // A type of 4 or more is taken as type 0. The model and the thrusters
    // come from the model manager and the catalogue when they exist.
    explicit cNetworkShip(DWORD id = 0, DWORD type = 0);
    ~cNetworkShip() override;

    // Hull and turrets when the ship's bounding sphere may be in view;
    // nothing without a model. While `batch_` is set, an opaque hull is
    // handed to it instead, to be drawn later with the other copies of its
    // model; any other hull, and the turrets, are drawn at once, after what
    // the batch holds unless they are opaque too.
    void Render() override;
    // Movement, then every thruster.
    void Update(float dt) override;

    std::vector<cThruster*> thrusters_;   // owned; the hull type's engines in order
    float hull_;
    float hullmax_;
    float shield_;
    float shieldmax_;
    std::string name_;                    // empty until the server sends it

    // Set by the universe around its walk of the ships; null otherwise.
    static GRAPHICS::cModelBatch* batch_;
};

} // namespace OBJECTS
