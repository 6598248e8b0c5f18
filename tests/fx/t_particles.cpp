// Particle systems: emission rate and its caps, lifetimes, the end flags
// (the maker never deletes; the manager does), and the quads written for
// drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Client/graphics/g_particleburst.h"
#include "Client/graphics/g_particlemanager.h"
#include "Client/graphics/g_particlesystem.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexformats.h"
#include "t_fxapp.h"

using namespace GRAPHICS;

namespace {

// Counts its updates and reports its own deletion.
template <class BASE>
class cWatched : public BASE
{
public:
    explicit cWatched(int* deleted) : deleted_(deleted) {}
    ~cWatched() override { ++*deleted_; }
    void Update(float dt) override
    {
        ++updates_;
        BASE::Update(dt);
    }
    int updates_ = 0;

private:
    int* deleted_;
};

cParticle MakeParticle(float age, float lifetime)
{
    cParticle p = {};
    p.age = age;
    p.lifetime = lifetime;
    p.inverselifetime = 1.0f / lifetime;
    return p;
}

struct ParticleLogic : ::testing::Test
{
    // The player sits at the origin (the camera's position).
    ParticleLogic() { std::srand(7); }
    FXTEST::cFxLogic app;
};

} // namespace

// Emitted particles per update by distance to the player: the rate falls
// with the squared distance, never below 10 a second, never above the
// maximum per update; at the player's very position the cap decides, even
// with no time passed before.
TEST_F(ParticleLogic, EmissionFollowsDistanceWithFloorAndCap)
{
    struct Row { const char* what; float distance; float dt; int updates; size_t expected; };
    const Row rows[] = {
        {"distance 10: 1000 a second", 10.0f, 0.016f, 1, 16},
        {"distance 100: the floor, 0.16 an update, none yet", 100.0f, 0.016f, 6, 0},
        {"distance 100: the seventh update brings one", 100.0f, 0.016f, 7, 1},
        {"distance 1: 100 000 a second, capped", 1.0f, 0.016f, 1, 500},
        {"at the player: infinite, capped", 0.0f, 0.016f, 2, 1000},
        {"at the player, no time first", 0.0f, 0.0f, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        cParticleSystem s;
        s.lifetime_ = 100.0f;   // nothing expires here
        s.origin_ = MATH::cVector3(0.0f, row.distance, 0.0f);
        for (int i = 0; i < row.updates; ++i)
            s.Update(row.dt);
        EXPECT_EQ(s.particles_.size(), row.expected);
    }
    // The zero-time update left the carry usable: the emitter still runs.
    cParticleSystem s;
    s.lifetime_ = 100.0f;
    s.Update(0.0f);
    s.Update(0.016f);
    EXPECT_EQ(s.particles_.size(), 500u);
    EXPECT_FALSE(std::isnan(s.carry_));
}

// After a step longer than a particle's life only the last lifetime's worth
// is born (what was born before would have died by the end of the step), so
// one slow frame does not crowd a whole frame's particles into the next.
TEST_F(ParticleLogic, ALongStepBirthsOnlyALifetimesWorth)
{
    struct Row { float dt; size_t expected; };
    // Distance 10: 1000 a second; each particle lives 0.2 s.
    const Row rows[] = {{0.016f, 16}, {0.2f, 200}, {0.45f, 200}, {9.0f, 200}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dt);
        cParticleSystem s;
        s.origin_ = MATH::cVector3(0.0f, 10.0f, 0.0f);
        s.Update(row.dt);
        EXPECT_EQ(s.particles_.size(), row.expected);
    }
}

// New particles are born inside the spread cube (continuous) or on the
// spread sphere (burst): the random source stays within 0..1.
TEST_F(ParticleLogic, BirthPlacesStayWithinTheSpread)
{
    cParticleSystem s;
    s.origin_ = MATH::cVector3(5.0f, 0.0f, 0.0f);
    s.lifetime_ = 10.0f;
    s.Update(0.016f);
    ASSERT_FALSE(s.particles_.empty());
    for (const cParticle& p : s.particles_) {
        EXPECT_LE(std::fabs(p.position.x - 5.0f), 0.1f + 1e-6f);
        EXPECT_LE(std::fabs(p.position.y), 0.1f + 1e-6f);
        EXPECT_LE(std::fabs(p.position.z), 0.1f + 1e-6f);
    }

    cParticleBurst b;
    b.positionspread_ = 2.0f;
    b.lifetimevariation_ = 0.5f;
    b.Emit(200, false, false);
    ASSERT_EQ(b.particles_.size(), 200u);
    for (const cParticle& p : b.particles_) {
        EXPECT_NEAR(std::sqrt(p.position.LengthSquared()), 2.0f, 1e-4f);
        EXPECT_GE(p.lifetime, 0.2f);
        EXPECT_LE(p.lifetime, 0.7f + 1e-6f);
    }
}

// Age equal to the lifetime: the continuous emitter keeps the particle one
// more update, the burst removes it. Halfway, size and colour are the means.
TEST_F(ParticleLogic, LifetimeEndsAndInterpolation)
{
    cParticleSystem s;
    s.emitting_ = 0;
    cParticleBurst b;
    for (cParticleSystem* sys : {static_cast<cParticleSystem*>(&s), static_cast<cParticleSystem*>(&b)})
        sys->particles_.push_back(MakeParticle(0.0f, 0.5f));

    s.Update(0.25f);
    b.Update(0.25f);
    ASSERT_EQ(s.particles_.size(), 1u);
    ASSERT_EQ(b.particles_.size(), 1u);
    // Defaults: sizes 0.1 -> 0.3; colours (255, 32, 32, 255) -> (0, 0, 0, 79).
    EXPECT_FLOAT_EQ(s.particles_[0].size, 0.2f);
    EXPECT_EQ(s.particles_[0].color, 0x7F1010A7u);

    s.Update(0.25f);
    b.Update(0.25f);
    EXPECT_EQ(s.particles_.size(), 1u);
    EXPECT_EQ(s.particles_[0].color, 0x0000004Fu);
    EXPECT_EQ(b.particles_.size(), 0u);
    s.Update(0.25f);
    EXPECT_EQ(s.particles_.size(), 0u);

    // A burst of no lifetime at all gives no NaN colour and no particle.
    cParticleBurst zero;
    zero.lifetime_ = 0.0f;
    zero.lifetimevariation_ = 0.0f;
    zero.Emit(3, true, false);
    EXPECT_EQ(zero.particles_[0].color, 0xFF2020FFu);
    zero.Update(0.016f);
    EXPECT_TRUE(zero.particles_.empty());
    EXPECT_TRUE(zero.finished_);
}

// The maker sets a flag and keeps its plain pointer; the manager updates,
// deletes and removes. A stopped emitter dies with its last particle, in
// the same Process; a finished one goes without another update; a burst
// goes once its particles have expired.
TEST_F(ParticleLogic, ManagerDeletesWhatMakersEnd)
{
    int deleted = 0;
    cParticleManager manager;
    auto* exhaust = new cWatched<cParticleSystem>(&deleted);
    auto* trail = new cWatched<cParticleSystem>(&deleted);
    auto* burst = new cWatched<cParticleBurst>(&deleted);
    manager.Add(exhaust);
    manager.Add(trail);
    manager.Add(burst);
    burst->Emit(20, true, false);

    manager.Process(0.016f);
    ASSERT_FALSE(exhaust->particles_.empty());
    exhaust->stop_ = 1;
    trail->finished_ = 1;
    manager.Process(0.1f);
    EXPECT_EQ(deleted, 1);   // the trail, without an update
    // The others close up in their order, which the drawing batches by.
    EXPECT_EQ(manager.systems_, (std::vector<cParticleSystem*>{exhaust, burst}));
    EXPECT_FALSE(exhaust->finished_);   // its particles live on

    // Past the exhaust's lifetime (0.2) and the burst's (0.2 + up to 0.1).
    manager.Process(0.11f);
    EXPECT_EQ(deleted, 2);   // the exhaust, in the Process that emptied it
    manager.Process(0.2f);
    EXPECT_EQ(deleted, 3);
    EXPECT_TRUE(manager.systems_.empty());
}

TEST_F(ParticleLogic, ManagerRefusesNullAndDoublesAndClears)
{
    int deleted = 0;
    {
        cParticleManager manager;
        auto* s = new cWatched<cParticleSystem>(&deleted);
        manager.Add(nullptr);
        manager.Add(s);
        manager.Add(s);   // would be deleted twice
        manager.systems_.push_back(nullptr);   // appended straight to the list
        EXPECT_EQ(manager.systems_.size(), 2u);
        manager.Process(0.016f);
        manager.Render();
        EXPECT_EQ(manager.systems_.size(), 1u);
        manager.Clear();
        EXPECT_EQ(deleted, 1);
        EXPECT_TRUE(manager.systems_.empty());
        manager.Add(new cWatched<cParticleSystem>(&deleted));
    }
    EXPECT_EQ(deleted, 2);   // the destructor clears
}

// Nothing but the cap per update and the lifetime bounds a system: a burst
// keeps every particle it was asked for, and a long-lived near emitter keeps
// growing by its cap each update.
TEST_F(ParticleLogic, NoCeilingOfLiveParticles)
{
    cParticleBurst b;
    b.Emit(20000, false, false);
    b.Emit(10, false, true);
    EXPECT_EQ(b.particles_.size(), 20010u);

    cParticleSystem s;
    s.maxperupdate_ = 8000.0f;
    s.lifetime_ = 1000.0f;
    for (int i = 0; i < 3; ++i)
        s.Update(1.0f);
    EXPECT_EQ(s.particles_.size(), 24000u);
    EXPECT_EQ(s.vertices_->count_, 24000u * cParticleSystem::kVerticesPerParticle);
}

// Quads in view space: each corner at the particle's view position plus or
// minus its size, all at the particle's depth, with its colour.
TEST_F(ParticleLogic, QuadsAreWrittenInViewSpace)
{
    MATH::cMatrix view;
    view.SetRotationY(1.5707964f);   // x turns into -z
    view.SetTranslation(MATH::cVector3(1.0f, 2.0f, 3.0f));
    app.resource_.render_->view_ = view;
    cParticleSystem s;
    cParticle p = MakeParticle(0.0f, 1.0f);
    p.position = MATH::cVector3(10.0f, 0.0f, 0.0f);
    p.size = 0.5f;
    p.color = 0x80112233u;
    s.particles_.push_back(p);
    s.FillVertices();
    ASSERT_TRUE(s.vertices_);
    ASSERT_EQ(s.vertices_->count_, 6u);
    EXPECT_EQ(s.vertices_->format_, DWORD(VERTEX_DT));
    EXPECT_TRUE(s.vertices_->changed_);
    const cVertex_DT* v = reinterpret_cast<const cVertex_DT*>(s.vertices_->GetVertexData());
    const float corners[6][4] = {{1, 1, 1, 1}, {-1, 1, 0, 1}, {-1, -1, 0, 0}, {-1, -1, 0, 0}, {1, -1, 1, 0},
                                 {1, 1, 1, 1}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(v[i].x, 1.0f + 0.5f * corners[i][0], 1e-4f);
        EXPECT_NEAR(v[i].y, 2.0f + 0.5f * corners[i][1], 1e-4f);
        EXPECT_NEAR(v[i].z, 3.0f - 10.0f, 1e-4f);
        EXPECT_EQ(v[i].color, 0x80112233u);
        EXPECT_EQ(v[i].tu, corners[i][2]);
        EXPECT_EQ(v[i].tv, corners[i][3]);
    }
}
