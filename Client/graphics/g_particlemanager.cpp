#include "Client/graphics/g_particlemanager.h"

#include <algorithm>

#include "Client/graphics/g_particlesystem.h"
#include "Client/processing/p_log.h"

namespace GRAPHICS {

cParticleManager::cParticleManager()
{
}

cParticleManager::~cParticleManager()
{
    Clear();
}

void cParticleManager::Add(cParticleSystem* system)
{
    if (!system)
        return;
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Particle system added twice");
        return;
    }
    systems_.push_back(system);
}

void cParticleManager::Process(float dt)
{
    for (auto it = systems_.begin(); it != systems_.end();) {
        cParticleSystem* system = *it;
        if (!system) {   // appended straight to the list by someone
            it = systems_.erase(it);
            continue;
        }
        if (!system->finished_)
            system->Update(dt);
        if (system->finished_) {
            it = systems_.erase(it);
            delete system;
        } else {
            ++it;
        }
    }
}

void cParticleManager::Render()
{
    for (cParticleSystem* system : systems_)
        if (system)
            system->Render();
}

void cParticleManager::Clear()
{
    // Emptied first: a destructor that looks at the manager finds no
    // system it is about to lose.
    std::list<cParticleSystem*> systems;
    systems.swap(systems_);
    for (cParticleSystem* system : systems)
        delete system;
}

} // namespace GRAPHICS
