// Faces the camera cannot see and planets outside the view are not drawn:
// the picture is exactly the one all six faces make, seen from inside and
// outside the view, near and far, at every turn.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "Client/graphics/g_render.h"
#include "t_planetapp.h"

using OBJECTS::cPlanet;

namespace {
const int kRounds = 60;
}

TEST(PlanetCulling, LeavingOutUnseenFacesAndPlanetsChangesNoPixel)
{
    PLANETTEST::cPlanetApp app;
    ASSERT_TRUE(app.ok());
    GRAPHICS::cRender& render = *app.resource().render_;
    IDirect3DDevice9* device = app.device().device();
    render.SetPerspective(30.0f, 3.0f, 500.0f);
    render.light_ = MATH::cVector3(0.3f, 0.4f, -0.866f);

    auto frame = [&](auto draw) {
        render.BeginRender();
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        draw();
        render.EndRender();
        device->EndScene();
        return app.device().ReadBackBuffer();
    };

    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (unsigned grid : {1u, 10u, 40u}) {
        SCOPED_TRACE(grid);
        std::unique_ptr<cPlanet> planet(new cPlanet(1, grid & 1, 4321, 32, 16, 1.0f, grid));
        int sent = 0, unseen = 0, lit = 0, bands = 0;
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(round);
            // A random turn, a place ahead, to the side, behind or beyond the
            // far plane, and a size from far smaller than the distance to
            // nearly as large as it.
            MATH::cMatrix world;
            MATH::cQuaternion turn(unit(random), unit(random), unit(random), unit(random));
            turn.Normalize();
            world.SetRotation(turn);
            const float distance = round % 8 == 7 ? 700.0f : 4.0f + 40.0f * (unit(random) + 1.0f);
            MATH::cVector3 at(unit(random) * distance * 0.5f, unit(random) * distance * 0.4f,
                              round % 5 == 4 ? -distance : distance);
            world.SetTranslation(at);
            const float size = std::sqrt(at.LengthSquared()) * (0.05f + 0.8f * (unit(random) + 1.0f) / 2.0f);
            render.SetViewMatrix(MATH::cMatrix());

            const cPlanet::sView view(world, size, grid);
            int faces = 0;
            for (UINT f = 0; f < cPlanet::kFaces && view.seen; ++f) {
                const MATH::cMatrix face = cPlanet::FaceRotation(f) * view.modelview;
                if (!view.Faces(face))
                    continue;
                ++faces;
                for (const cPlanet::sBand& band : planet->bands_)
                    bands += view.Shows(face, band) ? 1 : 0;
            }
            sent += faces;
            unseen += view.seen ? 0 : 1;

            const std::vector<uint8_t> culled = frame([&] { planet->Draw(&world, size); });
            const std::vector<uint8_t> whole = frame([&] {
                for (UINT f = 0; f < cPlanet::kFaces; ++f)
                    planet->DrawFace(f, world, size);
            });
            ASSERT_EQ(culled, whole) << faces << " faces sent";
            for (size_t i = 0; i < whole.size(); i += 4)
                lit += whole[i] + whole[i + 1] + whole[i + 2] > 0 ? 1 : 0;
        }
        // The rounds show the planet, and many faces, more of their rows and
        // some whole planets were left out.
        EXPECT_GT(lit, 1000);
        EXPECT_LT(sent, kRounds * 6 * 2 / 3);
        EXPECT_LT(bands, sent * int(planet->bands_.size()));
        EXPECT_GT(unseen, kRounds / 8);
    }
}
