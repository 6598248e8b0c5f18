#pragma once
// A plasma bolt: flies straight, is seen only through its two particle
// trails, carries its flight sound along, and bursts into sparks with an
// impact sound when it hits a ship. The universe owns it; the trails and
// sounds outlive it until they finish.
#include "Client/objects/o_projectilebase.h"

namespace OBJECTS {

class cPlasmaBoltCannon_Projectile : public cProjectileBase
{
public:
    // Fetches the samples and hands both trails to the particle manager.
    cPlasmaBoltCannon_Projectile();
    // Lets the trails die out; the particle manager deletes them.
    ~cPlasmaBoltCannon_Projectile() override;

    void Render() override {}
    void Update(float dt) override;
    // Trails at the bolt; the core trail streams back `corespeed` fast.
    void UpdateTrails(float corespeed);

    FSOUND_SAMPLE* impactsample_;
    FSOUND_SAMPLE* flightsample_;
    int flightchannel_;                       // 0 until the cannon starts the sound
    GRAPHICS::cParticleSystem* outertrail_;   // the particle manager's; null once ended
    GRAPHICS::cParticleSystem* coretrail_;
};

} // namespace OBJECTS
