#pragma once
// The abstract projectile: the universe owns, updates, draws and deletes it.
// A projectile ends itself by setting its dead flag; the universe deletes it
// on that same update. Hits are only seen here (the projectile goes and the
// impact shows); the damage comes from the server.
#include <vector>
#include "Shared/math/m_collision.h"
#include "Shared/math/m_vector3.h"
#include "platform/win32/w32_types.h"

struct FSOUND_SAMPLE;
namespace GRAPHICS { class cParticleSystem; }

namespace OBJECTS {

class cShip;

class cProjectileBase
{
public:
    cProjectileBase();
    virtual ~cProjectileBase() {}
    cProjectileBase(const cProjectileBase&) = delete;
    cProjectileBase& operator=(const cProjectileBase&) = delete;

    virtual void Render() = 0;
    virtual void Update(float dt) = 0;

    // This frame's flight segment against one ship: its bounding box, then
    // its triangles. Appends one record per triangle hit (tag = ship id);
    // true when any was. A ship without a model is never hit.
    bool TestShip(cShip* ship, std::vector<MATH::cCollisionelement>* hits, float dt);
    // The nearest hit of this frame over every other player's ship (by
    // ascending id) and the player's own ship; ties keep the earlier ship.
    // A hit marks the projectile dead. The firing ship is not spared.
    bool HitTest(MATH::cCollisionelement* hit, cShip** ship, float dt);

    DWORD ownerid_;     // the ship that fired it
    BYTE dead_;         // set by the projectile when it is finished
    BYTE firstupdate_;  // cleared by the derived update on its first run
    MATH::cVector3 position_;
    MATH::cVector3 velocity_;    // world units per second
    MATH::cVector3 direction_;   // heading (plasma) or acceleration (missile)
    float damage_;
    float life_;        // seconds left
    float lifetime_;    // seconds in all

    // Sound and particle helpers of projectiles and the weapons firing them.
    // A sample of the sample cache with its 3-D distances set; null when
    // there is no cache or the file cannot be loaded.
    static FSOUND_SAMPLE* Sample(const char* name, float mindistance, float maxdistance);
    // Starts the sample paused on a free channel, places it and lets it go;
    // the channel, or 0 when nothing plays.
    static int PlayAt(FSOUND_SAMPLE* sample, const MATH::cVector3& position, const MATH::cVector3& velocity);
    // Moves a playing channel; nothing for 0.
    static void Follow(int channel, const MATH::cVector3& position, const MATH::cVector3& velocity);
    // Hands the system to the particle manager. Without one (not in space)
    // the system is deleted and null returned, so the caller keeps no
    // pointer to it.
    static GRAPHICS::cParticleSystem* Register(GRAPHICS::cParticleSystem* system);
    // Start and end colours of a particle system, four bytes each.
    static void SetColours(GRAPHICS::cParticleSystem* system, const BYTE (&start)[4], const BYTE (&end)[4]);
    // The sparks where this projectile meets a ship moving at shipvelocity:
    // f is the time of this frame flown before the hit, and the sparks are
    // thrown back at the relative velocity divided by slowdown.
    void EmitImpact(const MATH::cVector3& shipvelocity, float f, float velocityspread, const BYTE (&start)[4],
                    const BYTE (&end)[4], float lifetime, float slowdown) const;
};

} // namespace OBJECTS
