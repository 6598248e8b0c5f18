// The model file (.kmf): read, tangent frames computed, and rays cast
// against the triangles as the collision tests do.
#include <filesystem>
#include <memory>
#include <vector>

#include "Client/fileio/f_modelloader.h"
#include "Client/graphics/g_basicmodel.h"
#include "Shared/math/m_collision.h"
#include "fz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FUZZ::EnterScratch("model");
    // The static initialiser creates data/model once per process, inside the scratch folder; later
    // inputs reuse it.
    static bool folder = (std::filesystem::create_directories("data/model"), true);
    (void)folder;
    if (!FUZZ::WriteInput("data/model/fuzz.kmf", data, size))
        return 0;
    std::unique_ptr<GRAPHICS::cBasicModel> model(FILEIO::cModelLoader().LoadFile("data\\model\\fuzz.kmf"));
    // A null model means the loader refused the file, and the input ends there.
    if (!model)
        return 0;
    FILEIO::cModelLoader::ComputeTangents(model.get());
    // Three rays, each a start point and a second vector: one along z and one along x through the
    // origin, and one off the axes.
    const MATH::cVector3 rays[][2] = {
        {{0, 0, -1000}, {0, 0, 2000}}, {{-1000, 0, 0}, {2000, 0, 0}}, {{0.1f, 0.2f, 0.3f}, {1, 1, 1}}};
    std::vector<MATH::cCollisionelement> hits;
    for (const auto& ray : rays) {
        MATH::IntersectRayModel(ray[0], ray[1], model.get(), &hits, 0, true);
        MATH::IntersectRayModel(ray[0], ray[1], model.get(), &hits, 1, false);
    }
    return 0;
}
