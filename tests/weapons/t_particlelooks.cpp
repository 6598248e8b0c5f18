// How the particle effects look: the settings of every particle system the
// game makes (ship explosion, engine exhaust, plasma trails, missile exhaust,
// impact bursts), read from the systems as they are handed to the particle
// manager.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Client/graphics/g_particleburst.h"
#include "Client/graphics/g_particlesystem.h"
#include "Client/network/n_statusprocessor.h"
#include "Client/objects/o_missile_projectile.h"
#include "Client/objects/o_plasmaboltcannon_projectile.h"
#include "Client/objects/o_thruster.h"
#include "Shared/network/n_packet.h"
#include "t_weaponworld.h"

using MATH::cVector3;
using WEAPONTEST::cWorld;

namespace {

// Settings as listed for each effect; colours alpha, red, green, blue.
// Fields an effect leaves alone carry the particle system's defaults.
struct sLook
{
    const char* what;
    BYTE start[4], end[4];
    float startsize, endsize, lifetime, rate, maxperupdate, positionspread, velocityspread;
    BYTE randomage, emitting, velocitymode;
    float lifetimevariation;   // bursts only; -1 for continuous systems
};

const sLook kLooks[] = {
    {"ship explosion", {255, 253, 74, 24}, {0, 255, 0, 0}, 5.0f, 0.05f, 10.0f, 1000, 500, 0.1f, 10.0f, 0, 1, 1, 25.0f},
    {"engine exhaust", {255, 32, 32, 255}, {32, 0, 0, 32}, 0.1f, 0.02f, 0.2f, 1000, 500, 0.1f, 0.1f, 1, 1, 0, -1},
    {"plasma outer trail", {255, 255, 48, 48}, {0, 0, 0, 0}, 0.1f, 0.3f, 0.2f, 300, 500, 0.02f, 0.4f, 0, 1, 0, -1},
    {"plasma core trail", {191, 191, 48, 48}, {32, 64, 0, 0}, 0.2f, 0.05f, 0.5f, 200, 500, 0.02f, 0.002f, 1, 1, 0, -1},
    {"plasma impact", {255, 255, 5, 5}, {0, 64, 0, 0}, 0.2f, 0.05f, 0.15f, 1000, 500, 0.04f, 0.5f, 0, 1, 0, 0.25f},
    {"missile exhaust", {240, 32, 32, 160}, {0, 64, 0, 0}, 0.15f, 0.05f, 0.2f, 300, 600, 0.02f, 0.002f, 1, 0, 0, -1},
    // Velocity spread: the closing speed 140 over 70.
    {"missile impact", {255, 253, 74, 24}, {0, 159, 48, 16}, 0.2f, 0.05f, 0.2f, 1000, 500, 0.04f, 2.0f, 0, 1, 0, 0.25f},
};

// The settings of a system as it is now.
sLook Settings(const GRAPHICS::cParticleSystem* s)
{
    sLook look{};
    if (!s)
        return look;
    look.what = "made";
    for (int c = 0; c < 4; ++c) {
        look.start[c] = s->startcolor_[c];
        look.end[c] = s->endcolor_[c];
    }
    look.startsize = s->startsize_;
    look.endsize = s->endsize_;
    look.lifetime = s->lifetime_;
    look.rate = s->rate_;
    look.maxperupdate = s->maxperupdate_;
    look.positionspread = s->positionspread_;
    look.velocityspread = s->velocityspread_;
    look.randomage = s->randomage_;
    look.emitting = s->emitting_;
    look.velocitymode = s->velocitymode_;
    const auto* burst = dynamic_cast<const GRAPHICS::cParticleBurst*>(s);
    look.lifetimevariation = burst ? burst->lifetimevariation_ : -1.0f;
    return look;
}

// The server removes ship `id` with its explosion.
void Explode(DWORD id)
{
    std::vector<BYTE> bytes{2, 255};
    for (DWORD v : {id, 1u})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(BYTE(v >> (8 * i)));
    NETWORK::cPacket packet;
    ASSERT_TRUE(packet.Fill(bytes.data(), DWORD(bytes.size())));
    packet.ReadByte();
    NETWORK::cStatusProcessor().Process(2, nullptr, &packet);
}

} // namespace

// Each system's settings are taken when it is handed over (a continuous
// emitter's rate follows the engines from its first update on).
TEST(ParticleLooks, EveryEffectAsItIsMade)
{
    cWorld world;
    std::vector<sLook> made;

    world.AddShip(30, cVector3(0, 0, 500));
    Explode(30);
    made.push_back(Settings(world.LastBurst()));

    OBJECTS::cNetworkShip* engines = world.AddShip(31, cVector3(0, 0, 900));
    ASSERT_FALSE(engines->thrusters_.empty());
    made.push_back(Settings(engines->thrusters_.front()->emitter_));

    // A bolt closing at 100 on a plate 10 ahead bursts in its first frame.
    world.AddShip(7, cVector3(0, 0, 10), world.Keep(WEAPONTEST::Plate(2)), cVector3(0, 0, 20));
    auto* bolt = new OBJECTS::cPlasmaBoltCannon_Projectile();
    made.push_back(Settings(bolt->outertrail_));
    made.push_back(Settings(bolt->coretrail_));
    bolt->velocity_ = cVector3(0, 0, 120);
    world.Universe().AddProjectile(bolt);
    bolt->Update(0.2f);
    made.push_back(Settings(world.LastBurst()));
    world.Universe().Update(0.0f);

    // A missile at 160 on a plate 30 ahead that moves away at 20: 140 apart.
    world.AddShip(9, cVector3(0, 0, 30), world.Keep(WEAPONTEST::Plate(3)), cVector3(0, 0, 20));
    auto* missile = new OBJECTS::cMissile_Projectile();
    made.push_back(Settings(missile->exhaust_));
    missile->velocity_ = cVector3(0, 0, 160);
    missile->lifetime_ = missile->life_ = 5.0f;
    world.Universe().AddProjectile(missile);
    missile->Update(0.2f);
    made.push_back(Settings(world.LastBurst()));
    world.Universe().Update(0.0f);
    world.resource.particles_->Process(0.01f);

    ASSERT_EQ(made.size(), std::size(kLooks));
    for (size_t i = 0; i < made.size(); ++i) {
        const sLook& look = kLooks[i];
        const sLook& s = made[i];
        SCOPED_TRACE(look.what);
        ASSERT_NE(s.what, nullptr) << "not made";
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(s.start[c], look.start[c]) << c;
            EXPECT_EQ(s.end[c], look.end[c]) << c;
        }
        EXPECT_FLOAT_EQ(s.startsize, look.startsize);
        EXPECT_FLOAT_EQ(s.endsize, look.endsize);
        EXPECT_FLOAT_EQ(s.lifetime, look.lifetime);
        EXPECT_FLOAT_EQ(s.rate, look.rate);
        EXPECT_FLOAT_EQ(s.maxperupdate, look.maxperupdate);
        EXPECT_FLOAT_EQ(s.positionspread, look.positionspread);
        EXPECT_NEAR(s.velocityspread, look.velocityspread, 1e-5f);
        EXPECT_EQ(s.randomage, look.randomage);
        EXPECT_EQ(s.emitting, look.emitting);
        EXPECT_EQ(s.velocitymode, look.velocitymode);
        EXPECT_FLOAT_EQ(s.lifetimevariation, look.lifetimevariation);
    }
}
