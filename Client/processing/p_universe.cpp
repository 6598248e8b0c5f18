#include "Client/processing/p_universe.h"

#include "Client/objects/o_networkship.h"
#include "Client/objects/o_planet.h"
#include "Client/objects/o_projectilebase.h"
#include "Client/objects/o_spacestation.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_spacestate.h"

namespace PROCESSING {

namespace {
const float kPlanetScale = 1000.0f;
}

cUniverse::cUniverse()
{
}

cUniverse::~cUniverse()
{
    Clear();
}

OBJECTS::cUserShip* cUniverse::UserShip()
{
    cSpaceState* space = SpaceState();
    return space ? space->usership_.get() : nullptr;
}

void cUniverse::Update(float dt)
{
    // A list, so a projectile fired from inside this loop (a missile's
    // logic) does not upset the walk; it runs later in the same loop.
    for (auto it = projectiles_.begin(); it != projectiles_.end();) {
        OBJECTS::cProjectileBase* projectile = *it;
        projectile->Update(dt);
        if (projectile->dead_) {
            it = projectiles_.erase(it);
            delete projectile;
        } else {
            ++it;
        }
    }

    OBJECTS::cUserShip* user = UserShip();
    if (user)
        user->Update(dt);
    for (auto& entry : networkships_)
        entry.second->Update(dt);

    // Every ship has moved; now the turrets aim at this frame's positions.
    if (user)
        user->UpdateTurrets(dt);
    for (auto& entry : networkships_)
        entry.second->UpdateTurrets(dt);

    for (OBJECTS::cSpaceStation* station : stations_)
        station->Update(dt);
    for (OBJECTS::cPlanet* planet : planets_)
        planet->Update(dt);
}

void cUniverse::Render()
{
    // Opaque hulls are drawn together after the walk (or before the first
    // draw that is not opaque): they cover what they covered one by one.
    OBJECTS::cNetworkShip::batch_ = &shipbatch_;
    for (auto& entry : networkships_)
        entry.second->Render();
    OBJECTS::cNetworkShip::batch_ = nullptr;
    shipbatch_.Draw();
    for (OBJECTS::cSpaceStation* station : stations_)
        station->Render();
    for (OBJECTS::cProjectileBase* projectile : projectiles_)
        projectile->Render();
}

void cUniverse::RenderPlanets()
{
    // Planets are far away: they are drawn a thousand times larger around
    // the player's place in the system, which the last trace gives. Without
    // one, or with one that is no number, there is nowhere to draw them.
    if (traces_.empty() || !traces_.back().Placed())
        return;
    const MATH::cVector3 offset = -traces_.back().position * kPlanetScale;
    for (OBJECTS::cPlanet* planet : planets_) {
        MATH::cMatrix world = planet->WorldMatrix();
        world.SetTranslation(offset);
        planet->Draw(&world, planet->size_ * kPlanetScale);
    }
}

void cUniverse::Clear()
{
    // Swap each container out before deleting its contents, so that an
    // object's destructor never finds itself half-removed.
    std::list<OBJECTS::cProjectileBase*> projectiles;
    projectiles.swap(projectiles_);
    for (OBJECTS::cProjectileBase* projectile : projectiles)
        delete projectile;

    std::list<OBJECTS::cSpaceStation*> stations;
    stations.swap(stations_);
    for (OBJECTS::cSpaceStation* station : stations)
        delete station;

    std::list<OBJECTS::cPlanet*> planets;
    planets.swap(planets_);
    for (OBJECTS::cPlanet* planet : planets)
        delete planet;

    std::map<DWORD, OBJECTS::cNetworkShip*> ships;
    ships.swap(networkships_);
    for (auto& entry : ships)
        delete entry.second;
}

void cUniverse::AddProjectile(OBJECTS::cProjectileBase* projectile)
{
    if (!projectile) {
        LogLine(__FILE__, __LINE__, "Null projectile not added", 0);
        return;
    }
    projectiles_.push_back(projectile);
}

OBJECTS::cNetworkShip* cUniverse::FindNetworkShip(DWORD id) const
{
    auto it = networkships_.find(id);
    return it == networkships_.end() ? nullptr : it->second;
}

OBJECTS::cSpaceStation* cUniverse::FindStation(DWORD id) const
{
    for (OBJECTS::cSpaceStation* station : stations_)
        if (station->id_ == id)
            return station;
    return nullptr;
}

} // namespace PROCESSING
