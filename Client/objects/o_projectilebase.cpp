/*
 * Shared machinery of projectiles. The hit test moves each ship's frame of reference onto the
 * projectile, keeps the nearest triangle hit over all ships and marks the projectile dead. Static
 * helpers load and place 3-D sounds and hand particle systems to the particle manager, and
 * EmitImpact combines them into a spark burst at the hit point.
 */
#include "Client/objects/o_projectilebase.h"

#include <cstring>
#include "Client/graphics/g_modelbase.h"
#include "Client/graphics/g_particleburst.h"
#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_particlesystem.h"
#include "Client/processing/p_resource.h"
#include "Client/sound/s_samplemanager.h"
#include "platform/fmod/fmod.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_ship.h"
#include "Client/objects/o_usership.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Shared/math/m_visibility.h"

namespace OBJECTS {

cProjectileBase::cProjectileBase()
    : ownerid_(0), dead_(0), firstupdate_(1), velocity_(0.0f, 0.0f, 150.0f), direction_(0.0f, 0.0f, 1.0f),
      damage_(25.0f), life_(1.0f), lifetime_(1.0f)
{
}

bool cProjectileBase::TestShip(cShip* ship, std::vector<MATH::cCollisionelement>* hits, float dt)
{
    if (!ship || !ship->model_)
        return false;
    // The transposed rotation undoes the ship's rotation, and subtracting the ship's velocity
    // makes the segment relative, so a ship flying along with the projectile meets only the
    // difference in motion.
    const MATH::cMatrix inverse = ship->movement_.world_.TransposeRotation();
    const MATH::cVector3 start = (position_ - ship->movement_.world_.GetTranslation()) * inverse;
    const MATH::cVector3 flight = ((velocity_ - ship->movement_.velocity_) * inverse) * dt;
    const GRAPHICS::cModelBase* model = ship->model_;
    // The box is centred on the model's centre, which need not be its
    // origin: the segment is moved into the box's frame.
    if (MATH::SegmentIntersectsBox(start - model->centre_, flight, model->halfsize_) == MATH::BOX_NO_OVERLAP)
        return false;
    // The box test is only a cheap rejection; the triangle test appends to hits, which HitTest
    // passes in empty for each ship.
    MATH::IntersectRayModel(start, flight, model, hits, ship->id_, true);
    return !hits->empty();
}

bool cProjectileBase::HitTest(MATH::cCollisionelement* hit, cShip** ship, float dt)
{
    *ship = nullptr;
    PROCESSING::cSpaceState* space = PROCESSING::SpaceState();
    if (!space)
        return false;

    // Network ships come first and the player's ship last; since only a strictly smaller t
    // replaces the best hit, this order decides ties.
    std::vector<cShip*> ships;
    if (space->universe_)
        for (auto& entry : space->universe_->networkships_)
            ships.push_back(entry.second);
    if (space->usership_)
        ships.push_back(space->usership_.get());

    for (cShip* candidate : ships) {
        std::vector<MATH::cCollisionelement> hits;
        if (!TestShip(candidate, &hits, dt))
            continue;
        // The first ship that is hit seeds the best record with its first hit, so later
        // comparisons always have a value to beat.
        size_t first = 0;
        if (!*ship) {
            *hit = hits[0];
            *ship = candidate;
            first = 1;
        }
        for (size_t i = first; i < hits.size(); ++i) {
            if (hits[i].t < hit->t) {
                *hit = hits[i];
                *ship = candidate;
            }
        }
        // Dead on the first ship hit; the loop still runs on to find a nearer hit.
        dead_ = 1;
    }
    return *ship != nullptr;
}

FSOUND_SAMPLE* cProjectileBase::Sample(const char* name, float mindistance, float maxdistance)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->samples_)
        return nullptr;
    FSOUND_SAMPLE* sample = res->samples_->GetSample(name);
    if (sample)
        FSOUND_Sample_SetMinMaxDistance(sample, mindistance, maxdistance);
    return sample;
}

int cProjectileBase::PlayAt(FSOUND_SAMPLE* sample, const MATH::cVector3& position, const MATH::cVector3& velocity)
{
    if (!sample)
        return 0;
    // Starting paused lets Follow place the channel before it is heard; FSOUND_FREE takes any free
    // channel, and -1 means none could play.
    const int channel = FSOUND_PlaySoundEx(FSOUND_FREE, sample, nullptr, TRUE);
    if (channel == -1)
        return 0;
    Follow(channel, position, velocity);
    FSOUND_SetPaused(channel, FALSE);
    return channel;
}

void cProjectileBase::Follow(int channel, const MATH::cVector3& position, const MATH::cVector3& velocity)
{
    // 0 is the value callers store for no channel, so it is skipped.
    if (channel == 0)
        return;
    const float pos[3] = {position.x, position.y, position.z};
    const float vel[3] = {velocity.x, velocity.y, velocity.z};
    FSOUND_3D_SetAttributes(channel, pos, vel);
}

GRAPHICS::cParticleSystem* cProjectileBase::Register(GRAPHICS::cParticleSystem* system)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->particles_) {
        // Deleting here keeps ownership in one place: a returned pointer always belongs to the
        // manager.
        delete system;
        return nullptr;
    }
    res->particles_->Add(system);
    return system;
}

void cProjectileBase::SetColours(GRAPHICS::cParticleSystem* system, const BYTE (&start)[4], const BYTE (&end)[4])
{
    std::memcpy(system->startcolor_, start, 4);
    std::memcpy(system->endcolor_, end, 4);
}

void cProjectileBase::EmitImpact(const MATH::cVector3& shipvelocity, float f, float velocityspread,
                                 const BYTE (&start)[4], const BYTE (&end)[4], float lifetime, float slowdown) const
{
    GRAPHICS::cParticleBurst* burst = new GRAPHICS::cParticleBurst();
    burst->positionspread_ = 0.04f;
    burst->velocityspread_ = velocityspread;
    burst->startsize_ = 0.2f;
    burst->endsize_ = 0.05f;
    SetColours(burst, start, end);
    burst->lifetime_ = lifetime;
    burst->lifetimevariation_ = 0.25f;
    // With f 0.01, the bolt at 150 and the ship at 50 along z, the origin sits 1 unit further on,
    // in the ship's moving frame.
    burst->origin_ = position_ + velocity_ * f - shipvelocity * f;
    // A relative speed of 100 and slowdown 40 throw the sparks back at 2.5; adding the ship's
    // velocity makes them travel with the ship.
    burst->emittervelocity_ = -(velocity_ - shipvelocity) / slowdown;
    burst->addedvelocity_ = shipvelocity;
    burst->Emit(200, true, false);
    Register(burst);
}

} // namespace OBJECTS
