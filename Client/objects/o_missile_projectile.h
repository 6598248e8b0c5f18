#pragma once
// A homing missile: a visible model that turns towards and accelerates at
// the network ship it was fired at, trails exhaust, and bursts with a sound
// when it hits. Without its target (none, not a network ship, or gone) it
// flies straight on. The universe owns it; exhaust and sounds outlive it.
#include "Client/objects/o_missilebase.h"

namespace GRAPHICS { class cModelBase; }

namespace OBJECTS {

class cMissile_Projectile : public cMissilebase
{
public:
    static constexpr float kMaxAcceleration = 150.0f;
    // No steering this soon after launch, clear of the launcher.
    static constexpr float kSteerDelay = 0.05f;

    cMissile_Projectile();
    // Lets the exhaust die out; the particle manager deletes it.
    ~cMissile_Projectile() override;

    // The model when a sphere of radius 2 around the missile may be in view.
    void Render() override;
    void Update(float dt) override;
    void Steer(float dt);
    void UpdateExhaust();

    // Network ship homed on. Id 0 names a ship like any other, so whether
    // there is a target at all is a flag of its own.
    DWORD targetid_;
    BYTE hastarget_;
    FSOUND_SAMPLE* impactsample_;
    FSOUND_SAMPLE* flightsample_;
    int flightchannel_;   // 0 until the launcher starts the sound
    GRAPHICS::cModelBase* model_;   // effect model 4, not owned
    GRAPHICS::cParticleSystem* exhaust_;   // the particle manager's; null once ended

private:
    // Rotation rows from a heading; the translation stays.
    void Face(const MATH::cVector3& heading);
};

} // namespace OBJECTS
