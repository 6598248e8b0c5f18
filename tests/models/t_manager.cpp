// The model cache: lookup by (group, index), retry after a miss, limits.
#include <gtest/gtest.h>

#include "Client/graphics/g_modelbase.h"
#include "t_modelapp.h"

using namespace MODELTEST;

namespace {

std::vector<uint8_t> Quad()
{
    cKmf k;
    k.AddQuad(0, 0, 1, 1, 1, FlatMaterial(0));
    return k.Bytes();
}

} // namespace

TEST(ModelManager, MissingFileIsTriedAgainAtTheNextRequest)
{
    cModelApp app;
    ASSERT_TRUE(app.ok());
    EXPECT_EQ(app.models().GetModel(0, 3), nullptr);
    EXPECT_EQ(app.models().models_[0][3], nullptr);
    app.WriteModel("ship3.kmf", Quad());
    GRAPHICS::cModelBase* m = app.models().GetModel(0, 3);
    ASSERT_NE(m, nullptr) << app.Log();
    EXPECT_EQ(app.models().GetModel(0, 3), m);

    app.WriteModel("effect4.kmf", Quad());
    EXPECT_NE(app.models().GetModel(1, 4), nullptr);
    EXPECT_EQ(app.models().GetModel(0, 4), nullptr);   // ship4.kmf is another file
}

TEST(ModelManager, RequestsOutsideTheTableOrWithoutFilesGiveNull)
{
    cModelApp app;
    ASSERT_TRUE(app.ok());
    app.WriteModel("ship0.kmf", Quad());
    EXPECT_EQ(app.models().GetModel(5, 0), nullptr);
    EXPECT_EQ(app.models().GetModel(0, 10), nullptr);
    EXPECT_EQ(app.models().GetModel(65535, 65535), nullptr);
    EXPECT_EQ(app.LogCount("outside the table"), 3);
    // Groups 2 to 4 have room in the table but no file names.
    for (WORD group = 2; group < 5; ++group)
        EXPECT_EQ(app.models().GetModel(group, 0), nullptr);
    EXPECT_EQ(app.LogCount("No model files for model group"), 3);
    EXPECT_NE(app.models().GetModel(0, 0), nullptr);
}
