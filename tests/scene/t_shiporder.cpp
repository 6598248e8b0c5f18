// Ships drawn as the universe draws them (opaque hulls gathered and drawn
// together) against the same ships drawn strictly one after the other in
// ascending id, each hull then its turrets, then the stations. Among the
// hulls is one whose material is added onto what lies behind it without
// writing depth (the sky's light-source model): it must be drawn in its
// place, after the hulls before it and before the hulls after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include "Client/graphics/g_modelbase.h"
#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_render.h"
#include "Client/objects/o_hardpoint.h"
#include "Client/objects/o_networkship.h"
#include "Client/objects/o_projectilebase.h"
#include "Client/objects/o_spacestation.h"
#include "Client/objects/o_turret.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"

#include "support/b_spacescene.h"
#include "support/t_testdevice.h"
#include "t_scenefolder.h"

namespace {

const unsigned kWidth = 160;
const unsigned kHeight = 120;

struct sShip
{
    DWORD id;
    bool sun;           // the additive light-source model, else hull type 0
    float x, y, depth;  // where it lies in front of the camera
};

class cShipOrder
{
public:
    cShipOrder() : folder_("shiporder")
    {
        if (!folder_.entered())
            return;
        BENCHSUPPORT::sSceneOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.ships = 0;
        options.planets = 0;
        options.gauges = false;
        scene_.reset(new BENCHSUPPORT::cSpaceScene(options));
    }
    ~cShipOrder()
    {
        scene_.reset();
    }

    std::string error() const
    {
        return !folder_.entered() ? "no folder" : scene_->error();
    }
    PROCESSING::cUniverse& Universe() { return *PROCESSING::SpaceState()->universe_; }
    GRAPHICS::cModelBase* Model(bool sun) { return scene_->resource().models_->GetModel(sun ? 1 : 0, 0); }

    // The ships, with the station pushed out of sight.
    void Place(const std::vector<sShip>& ships)
    {
        for (OBJECTS::cSpaceStation* station : Universe().stations_)
            station->movement_.world_.SetTranslation(MATH::cVector3(0.0f, 0.0f, -1e5f));
        for (const sShip& s : ships) {
            OBJECTS::cNetworkShip* ship = new OBJECTS::cNetworkShip(s.id, 0);
            ship->model_ = Model(s.sun);
            ship->movement_.world_.SetRotationY(0.4f + 0.3f * float(s.id));
            ship->movement_.world_.SetTranslation(MATH::cVector3(s.x, s.y, s.depth));
            Universe().networkships_[s.id] = ship;
        }
    }

    // One frame from the origin looking along +z, drawn by `draw`.
    template <class DRAW>
    std::vector<uint8_t> Frame(DRAW draw)
    {
        GRAPHICS::cRender& render = *scene_->resource().render_;
        IDirect3DDevice9* device = render.device_;
        render.SetPerspective(60.0f, 1.0f, 1000.0f);
        render.SetViewMatrix(MATH::cMatrix());
        render.light_ = MATH::cVector3(0.3f, 0.5f, -0.8f);
        render.BeginRender();
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        draw();
        render.EndRender();
        device->EndScene();
        return TESTSUPPORT::ReadBackBuffer(device, kWidth, kHeight);
    }

    // Each ship in ascending id, hull then turrets; then the stations and
    // projectiles: nothing gathered.
    void DrawInOrder()
    {
        for (auto& entry : Universe().networkships_)
            entry.second->Render();
        for (OBJECTS::cSpaceStation* station : Universe().stations_)
            station->Render();
        for (OBJECTS::cProjectileBase* projectile : Universe().projectiles_)
            projectile->Render();
    }

private:
    SCENETEST::cSceneFolder folder_;
    std::unique_ptr<BENCHSUPPORT::cSpaceScene> scene_;
};

size_t Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

size_t Lit(const std::vector<uint8_t>& a)
{
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        n += a[i] + a[i + 1] + a[i + 2] > 0;
    return n;
}

} // namespace

TEST(ShipOrder, AHullThatBlendsIsDrawnInItsPlace)
{
    cShipOrder scene;
    ASSERT_EQ(scene.error(), "");
    GRAPHICS::cModelBase* hull = scene.Model(false);
    GRAPHICS::cModelBase* sun = scene.Model(true);
    ASSERT_TRUE(hull && sun);
    EXPECT_TRUE(hull->Opaque());
    EXPECT_FALSE(sun->Opaque());

    // Opaque hulls before and after the additive one, overlapping it on the
    // screen both in front and behind: drawn after it, a hull covers it;
    // drawn before, it is added onto the hull.
    const float r = hull->radius_, s = sun->radius_;
    const float depth = 2.5f * std::max(r, s);
    scene.Place({{1, false, -0.6f * r, 0.0f, depth - 0.5f * s},
                 {2, false, 0.0f, 0.5f * r, depth + 1.5f * s},
                 {3, true, 0.0f, 0.0f, depth},
                 {4, false, 0.6f * r, 0.0f, depth - 0.5f * s},
                 {5, false, 0.0f, -0.5f * r, depth + 1.5f * s},
                 {6, true, 0.3f * r, 0.3f * r, depth - s}});

    const std::vector<uint8_t> expected = scene.Frame([&] { scene.DrawInOrder(); });
    const std::vector<uint8_t> drawn = scene.Frame([&] { scene.Universe().Render(); });
    // What the additive hulls would leave if drawn after every opaque one:
    // a picture this test can tell apart.
    const std::vector<uint8_t> sunslast = scene.Frame([&] {
        for (auto& entry : scene.Universe().networkships_)
            if (entry.second->model_ == hull)
                entry.second->Render();
        for (auto& entry : scene.Universe().networkships_)
            if (entry.second->model_ == sun)
                entry.second->Render();
    });
    EXPECT_GT(Lit(expected), size_t(kWidth) * kHeight / 20);
    EXPECT_GT(Differing(sunslast, expected), size_t(100));
    EXPECT_EQ(Differing(drawn, expected), 0u);
}

// Only opaque hulls: gathered into one batch per model, the picture is still
// the one drawn ship by ship.
TEST(ShipOrder, OpaqueHullsGatheredLookAsDrawnOneByOne)
{
    cShipOrder scene;
    ASSERT_EQ(scene.error(), "");
    GRAPHICS::cModelBase* hull = scene.Model(false);
    ASSERT_TRUE(hull);
    const float r = hull->radius_, depth = 3.0f * r;
    scene.Place({{1, false, -0.6f * r, 0.0f, depth},
                 {2, false, 0.6f * r, 0.2f * r, depth + r},
                 {3, false, 0.0f, -0.4f * r, depth - 0.5f * r}});
    const std::vector<uint8_t> expected = scene.Frame([&] { scene.DrawInOrder(); });
    const std::vector<uint8_t> drawn = scene.Frame([&] { scene.Universe().Render(); });
    EXPECT_GT(Lit(expected), size_t(kWidth) * kHeight / 20);
    EXPECT_EQ(Differing(drawn, expected), 0u);
}

// An additive turret on an opaque hull: drawn after its hull, not covered by
// it.
TEST(ShipOrder, ATurretThatBlendsIsDrawnAfterItsHull)
{
    cShipOrder scene;
    ASSERT_EQ(scene.error(), "");
    GRAPHICS::cModelBase* hull = scene.Model(false);
    GRAPHICS::cModelBase* sun = scene.Model(true);
    ASSERT_TRUE(hull && sun);
    const float r = hull->radius_, depth = 3.0f * r;
    scene.Place({{1, false, -0.5f * r, 0.0f, depth}, {2, false, 0.5f * r, 0.0f, depth}});
    for (auto& entry : scene.Universe().networkships_) {
        OBJECTS::cHardPoint* hardpoint = new OBJECTS::cHardPoint();
        hardpoint->mount_.SetTranslation(MATH::cVector3(0.0f, 0.2f * r, 0.0f));
        hardpoint->turret_ = new OBJECTS::cTurret();
        hardpoint->turret_->model_ = sun;
        entry.second->hardpoints_.push_back(hardpoint);
    }

    const std::vector<uint8_t> expected = scene.Frame([&] { scene.DrawInOrder(); });
    const std::vector<uint8_t> drawn = scene.Frame([&] { scene.Universe().Render(); });
    // Turrets first, hulls after: what gathering every hull would show.
    const std::vector<uint8_t> hullslast = scene.Frame([&] {
        for (auto& entry : scene.Universe().networkships_)
            for (OBJECTS::cHardPoint* hardpoint : entry.second->hardpoints_)
                hardpoint->turret_->Render(entry.second, hardpoint);
        for (auto& entry : scene.Universe().networkships_)
            entry.second->model_->Render(&entry.second->movement_.world_, nullptr, nullptr);
    });
    EXPECT_GT(Lit(expected), size_t(kWidth) * kHeight / 20);
    EXPECT_GT(Differing(hullslast, expected), size_t(100));
    EXPECT_EQ(Differing(drawn, expected), 0u);
}
