#pragma once
// A small world in space for the weapon tests: the application object with
// a log, a connection (sent packets stay in its outgoing list), a particle
// manager, a console, a catalogue and the in-space state with its universe
// and the player's ship. Ships get plate models made in code.
#include <cstring>
#include <string>
#include <vector>
#include <boost/shared_ptr.hpp>
#include "Client/graphics/g_basicmodel.h"
#include "Client/graphics/g_particleburst.h"
#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/network/n_clientconnection.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_objectlist.h"
#include "Client/objects/o_turret.h"
#include "Client/objects/o_usership.h"
#include "Client/objects/o_weapondescription.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_processor.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Client/userinterface/Gauges/ug_console.h"

namespace WEAPONTEST {

// Triangles given by their corners, vertex format 4, made in code.
class cMesh : public GRAPHICS::cBasicModel
{
public:
    explicit cMesh(const std::vector<MATH::cVector3>& corners)
    {
        vertexformat_ = GRAPHICS::VERTEX_NT;
        vertexstride_ = GRAPHICS::VertexStride(vertexformat_);
        vertexcount_ = DWORD(corners.size());
        vertices_.reset(new BYTE[corners.size() * vertexstride_]());
        for (size_t i = 0; i < corners.size(); ++i)
            std::memcpy(&vertices_[i * vertexstride_], &corners[i], sizeof(MATH::cVector3));
        flags_ = 0;
        trianglecount_ = DWORD(corners.size() / 3);
        indices_.reset(new BYTE[corners.size() * 2]);
        for (size_t i = 0; i < corners.size(); ++i) {
            const WORD k = WORD(i);
            std::memcpy(&indices_[i * 2], &k, 2);
        }
        ComputeBounds();
    }
};

// A square plate in the plane z = 0 of the model, x and y from -h to h
// around (cx, cy).
inline cMesh* Plate(float h, float cx = 0.0f, float cy = 0.0f)
{
    const MATH::cVector3 a(cx - h, cy - h, 0), b(cx + h, cy - h, 0), c(cx + h, cy + h, 0), d(cx - h, cy + h, 0);
    return new cMesh({a, b, c, a, c, d});
}

struct cWorld
{
    cWorld()
    {
        PROCESSING::g_resource = &resource;
        resource.log_.reset(new PROCESSING::cLog("t_weapons.log"));
        resource.processor_.reset(new PROCESSING::cProcessor());
        resource.connection_.reset(new NETWORK::cClientConnection(nullptr));
        resource.particles_.reset(new GRAPHICS::cParticleManager());
        resource.console_.reset(new USERINTERFACE::GAUGES::cConsole());
        resource.objectlist_.reset(new OBJECTS::cObjectList());
        space = new PROCESSING::cSpaceState();
        resource.state_ = space;
    }
    ~cWorld()
    {
        delete resource.state_;
        resource.state_ = nullptr;
        PROCESSING::g_resource = nullptr;
    }

    PROCESSING::cUniverse& Universe() { return *space->universe_; }
    OBJECTS::cUserShip& User() { return *space->usership_; }
    std::list<NETWORK::cPacket>& Sent() { return resource.connection_->outgoing_; }
    std::vector<GRAPHICS::cParticleSystem*>& Systems() { return resource.particles_->systems_; }
    // The burst handed to the particle manager last; null when none was.
    GRAPHICS::cParticleBurst* LastBurst()
    {
        for (auto it = Systems().rbegin(); it != Systems().rend(); ++it)
            if (auto* b = dynamic_cast<GRAPHICS::cParticleBurst*>(*it))
                return b;
        return nullptr;
    }

    OBJECTS::cNetworkShip* AddShip(DWORD id, MATH::cVector3 position, GRAPHICS::cModelBase* model = nullptr,
                                   MATH::cVector3 velocity = MATH::cVector3())
    {
        OBJECTS::cNetworkShip* ship = new OBJECTS::cNetworkShip(id, 0);
        ship->movement_.world_.SetTranslation(position);
        ship->movement_.velocity_ = velocity;
        ship->model_ = model;
        Universe().networkships_[id] = ship;
        return ship;
    }
    static void Place(OBJECTS::cShip& ship, MATH::cVector3 position, MATH::cVector3 velocity = MATH::cVector3())
    {
        ship.movement_.world_.SetTranslation(position);
        ship.movement_.velocity_ = velocity;
    }

    // A default hard point with a default turret carrying the weapon, on the
    // ship; returns the hard point.
    static OBJECTS::cHardPoint* Mount(OBJECTS::cShip& ship, OBJECTS::cWeaponBase* weapon)
    {
        OBJECTS::cHardPoint* h = new OBJECTS::cHardPoint();
        h->turret_ = new OBJECTS::cTurret();
        h->turret_->weapon_ = weapon;
        ship.hardpoints_.push_back(h);
        return h;
    }

    std::vector<std::string> ConsoleLines() const
    {
        std::vector<std::string> lines;
        for (const auto& item : resource.console_->Items())
            lines.push_back(item.text);
        return lines;
    }

    PROCESSING::cResource resource;
    PROCESSING::cSpaceState* space = nullptr;
    // Models outlive the ships that point at them.
    std::vector<boost::shared_ptr<GRAPHICS::cModelBase>> models;

    GRAPHICS::cModelBase* Keep(GRAPHICS::cModelBase* m)
    {
        models.emplace_back(m);
        return m;
    }
};

// A plasma cannon description: damage 10, speed 150, lifetime 1, rate 10.
inline OBJECTS::cWeaponDescription Cannon(float speed = 150.0f, float lifetime = 1.0f, float rate = 10.0f)
{
    return OBJECTS::cWeaponDescription("Test cannon", 0, 0, 0, 1, 2, 2, 1000, 100, 5, 10, speed, lifetime, rate, 10);
}
inline OBJECTS::cWeaponDescription Launcher(float speed = 50.0f, float rate = 3.0f)
{
    return OBJECTS::cWeaponDescription("Test launcher", 1, 0, 1, 1, 2, 2, 1000, 100, 5, 10, speed, 10, rate, 10);
}

} // namespace WEAPONTEST
