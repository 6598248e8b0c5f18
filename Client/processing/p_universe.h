#pragma once
// The world of the in-space state: other players' ships by id, space
// stations, planets and projectiles in flight, plus the position traces that
// say where the player is (entry 0 the star system, entry 1 the planet).
// It owns every object in it and drives them once per frame in a fixed
// order; the player's own ship stays with the space state but is updated
// from here, so that all ships move before any turret aims.
#include <list>
#include <map>
#include <vector>
#include "platform/win32/w32_types.h"
#include "Client/graphics/g_modelbatch.h"
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"
#include "Client/objects/o_positiontrace.h"

namespace OBJECTS {
class cProjectileBase;
class cNetworkShip;
class cSpaceStation;
class cPlanet;
class cUserShip;
}

namespace PROCESSING {

class cUniverse : public cRenderProcess, public cMathProcess
{
public:
    cUniverse();
    ~cUniverse();
    cUniverse(const cUniverse&) = delete;
    cUniverse& operator=(const cUniverse&) = delete;

    void Render() override;
    void Update(float dt) override;

    // Deletes every projectile, station, planet and network ship; the
    // position traces stay (a new system sends its own).
    void Clear();
    // The universe owns the projectile from now on; null is ignored.
    void AddProjectile(OBJECTS::cProjectileBase* projectile);
    OBJECTS::cNetworkShip* FindNetworkShip(DWORD id) const;
    // First station with that id, or null.
    OBJECTS::cSpaceStation* FindStation(DWORD id) const;
    // Draws the planets around the player's place in the star system; the
    // skybox calls it as part of the far background.
    void RenderPlanets();

    // Filled and emptied directly by the packet processors.
    std::list<OBJECTS::cProjectileBase*> projectiles_;
    std::map<DWORD, OBJECTS::cNetworkShip*> networkships_;
    std::list<OBJECTS::cSpaceStation*> stations_;
    std::list<OBJECTS::cPlanet*> planets_;
    std::vector<OBJECTS::cPositionTrace> traces_;

private:
    // The player's ship when the current state is in space and has one.
    static OBJECTS::cUserShip* UserShip();

    // The network ships' hulls of a frame, drawn model by model.
    GRAPHICS::cModelBatch shipbatch_;
};

} // namespace PROCESSING
