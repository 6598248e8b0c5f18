// What turrets and missiles draw: only when their ship (or the missile)
// may be in view.
#include <gtest/gtest.h>

#include <vector>
#include "Client/graphics/g_render.h"
#include "Client/objects/o_missile_projectile.h"
#include "Shared/math/m_visibility.h"
#include "tests/weapons/t_weaponworld.h"

using MATH::cVector3;
using WEAPONTEST::cWorld;

namespace {

// Counts its draws and keeps the last world matrix.
class cCountingModel : public WEAPONTEST::cMesh
{
public:
    cCountingModel() : cMesh({cVector3(-1, -1, 0), cVector3(1, -1, 0), cVector3(0, 1, 0)}) {}
    void Render(const MATH::cMatrix* world, const std::vector<GRAPHICS::cShaderPramItem>* prams,
                const std::vector<GRAPHICS::cShaderTextureItem>* textures) override
    {
        ++draws;
        last = *world;
        EXPECT_EQ(prams, nullptr);
        EXPECT_EQ(textures, nullptr);
    }
    int draws = 0;
    MATH::cMatrix last;
};

struct DrawFixture : ::testing::Test
{
    DrawFixture()
    {
        // Camera at the origin looking down +z.
        world.resource.render_.reset(new GRAPHICS::cRender());
        MATH::cMatrix projection;
        projection.SetPerspective(0.5f, 4.0f / 3.0f, 3.0f, 10000.0f);
        MATH::FrustumPlanesFromMatrix(projection, world.resource.render_->frustum_);
    }
    cWorld world;
    cCountingModel model;
};

} // namespace

TEST_F(DrawFixture, TurretIsDrawnOnlyWhenItsShipMayBeSeen)
{
    OBJECTS::cNetworkShip* ship = world.AddShip(3, cVector3(0, 0, 100), world.Keep(WEAPONTEST::Plate(2)));
    OBJECTS::cHardPoint h;
    OBJECTS::cTurret turret;
    turret.model_ = &model;
    turret.Render(ship, &h);
    ASSERT_EQ(model.draws, 1);
    const MATH::cMatrix expect = turret.local_ * h.mount_ * ship->movement_.world_;
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(model.last.m[i], expect.m[i]);

    // Behind the camera, with the turret hung far out in front of it.
    ship->movement_.world_.SetTranslation(cVector3(0, 0, -100));
    h.mount_.SetTranslation(cVector3(0, 0, 200));
    turret.Render(ship, &h);
    EXPECT_EQ(model.draws, 1);
}

TEST_F(DrawFixture, MissileIsDrawnWhenItsSphereMayBeSeen)
{
    OBJECTS::cMissile_Projectile missile;
    missile.model_ = &model;
    missile.world_.SetTranslation(cVector3(0, 0, 50));
    missile.Render();
    missile.world_.SetTranslation(cVector3(0, 0, -50));
    missile.Render();
    EXPECT_EQ(model.draws, 1);
}
