// Models drawn with their materials into the offscreen back buffer.
#include <gtest/gtest.h>

#include <memory>

#include "Client/fileio/f_modelloader.h"
#include "Client/graphics/g_basicmodel.h"
#include "Client/graphics/g_shader.h"
#include "t_modelapp.h"

using namespace MODELTEST;
using GRAPHICS::cBasicModel;

namespace {

// Left half of the screen range 0, right half range 1, both facing the
// camera at the origin; lit head-on, so a face shows its texture's colour.
class cScene
{
public:
    cScene()
    {
        if (!app.ok())
            return;
        app.WriteTexture("ship0.tga", 0xFFFF0000);
        app.WriteTexture("ship1.tga", 0xFF00FF00);
        app.WriteTexture("ship2.tga", 0xFF0000FF);
        app.WriteTexture("ship3.tga", 0xFF404040);
        app.WriteTexture("ship4.tga", 0xFF000000);
        app.render().SetPerspective(60.0f, 1.0f, 100.0f);
        app.render().light_ = MATH::cVector3(0, 0, -1);
        kmf.AddQuad(-50, -50, 0, 50, 10, FlatMaterial(0));
        kmf.AddQuad(0, -50, 50, 50, 10, FlatMaterial(1));
    }

    std::unique_ptr<cBasicModel> Load()
    {
        app.WriteModel("scene.kmf", kmf.Bytes());
        return std::unique_ptr<cBasicModel>(FILEIO::cModelLoader().LoadFile("data\\model\\scene.kmf"));
    }

    // Clears to black, draws, and reads the left and right pixels.
    void Draw(cBasicModel* m, const std::vector<GRAPHICS::cShaderPramItem>* prams = nullptr,
              const std::vector<GRAPHICS::cShaderTextureItem>* textures = nullptr)
    {
        app.render().BeginRender();
        app.device()->BeginScene();
        app.device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        MATH::cMatrix world;
        m->Render(&world, prams, textures);
        app.render().EndRender();
        app.device()->EndScene();
        left = app.Pixel(8, 24);
        right = app.Pixel(56, 24);
    }

    cModelApp app;
    cKmf kmf;
    sPixel left{}, right{};
};

void ExpectColour(const sPixel& p, int r, int g, int b, const char* what)
{
    EXPECT_NEAR(p.r, r, 2) << what;
    EXPECT_NEAR(p.g, g, 2) << what;
    EXPECT_NEAR(p.b, b, 2) << what;
}

} // namespace

TEST(ModelRender, EachRangeWithItsOwnMaterial)
{
    cScene s;
    ASSERT_TRUE(s.app.ok());
    std::unique_ptr<cBasicModel> m = s.Load();
    ASSERT_TRUE(m) << s.app.Log();
    s.Draw(m.get());
    ExpectColour(s.left, 255, 0, 0, "range 0");
    ExpectColour(s.right, 0, 255, 0, "range 1");
    // Turned away from the camera, the faces are culled.
    MATH::cMatrix back;
    back.SetRotationY(3.14159265f);
    back.SetTranslation(MATH::cVector3(0, 0, 20));
    s.app.render().BeginRender();
    s.app.device()->BeginScene();
    s.app.device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    m->Render(&back, nullptr, nullptr);
    s.app.render().EndRender();
    s.app.device()->EndScene();
    ExpectColour(s.app.Pixel(8, 24), 0, 0, 0, "back face");
    EXPECT_EQ(s.app.LogCount("does not declare"), 0) << s.app.Log();
}

TEST(ModelRender, OverridesAndExtraParametersApplyToTheirRangeOnly)
{
    cScene s;
    ASSERT_TRUE(s.app.ok());
    std::unique_ptr<cBasicModel> m = s.Load();
    ASSERT_TRUE(m);
    // Range 1's "Diffuse" replaced by ship2 (blue): the material's binding of
    // the same name is not set for that range; range 0 keeps its own.
    std::vector<GRAPHICS::cShaderTextureItem> textures(1, GRAPHICS::cShaderTextureItem(1));
    textures[0].pram_.name_ = "Diffuse";
    textures[0].pram_.kind_ = 4;
    textures[0].pram_.index_ = 2;
    s.Draw(m.get(), nullptr, &textures);
    ExpectColour(s.left, 255, 0, 0, "range 0 keeps its texture");
    ExpectColour(s.right, 0, 0, 255, "range 1 overridden");

    // An extra parameter for range 0 set after the material's own.
    s.kmf.materials[0][0].params.push_back({"Diffuse_Material", 1, {1, 1, 1, 1}});
    m = s.Load();
    ASSERT_TRUE(m);
    std::vector<GRAPHICS::cShaderPramItem> prams(1);
    prams[0].pram_.name_ = "Diffuse_Material";
    prams[0].pram_.type_ = 1;
    prams[0].pram_.value_[1] = 1.0f;   // green only
    prams[0].pram_.value_[3] = 1.0f;
    prams[0].rangeindex_ = 0;
    s.Draw(m.get(), &prams, nullptr);
    ExpectColour(s.left, 0, 0, 0, "red texture times green material");
    ExpectColour(s.right, 0, 255, 0, "range 1 untouched");
}

TEST(ModelRender, TwoShaderDescriptionsDrawTheRangeTwice)
{
    // The sun effect adds onto what is there: one description gives the
    // layers' sum once, two give it twice.
    cScene s;
    ASSERT_TRUE(s.app.ok());
    std::vector<sKmfDesc> material(1);
    material[0].technique = "SunShader";
    material[0].textures = {{0, 4, 3, "Layer0"}, {0, 4, 4, "Layer1"}, {0, 4, 4, "Layer2"}};
    s.kmf.materials = {material, material};
    s.kmf.materials[1].push_back(material[0]);
    std::unique_ptr<cBasicModel> m = s.Load();
    ASSERT_TRUE(m) << s.app.Log();
    s.Draw(m.get());
    ExpectColour(s.left, 0x40, 0x40, 0x40, "once");
    ExpectColour(s.right, 0x80, 0x80, 0x80, "twice");

    // The same through a shader the caller has prepared.
    s.app.render().BeginRender();
    s.app.device()->BeginScene();
    s.app.device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    GRAPHICS::cShader* shader = s.app.resource().shaders_->GetShader(1);
    shader->Begin("SunShader");
    shader->SetMatrix("ModelViewProj", s.app.render().projection_);
    shader->SetTexture("Layer0", 4, 3);
    shader->SetTexture("Layer1", 4, 4);
    shader->SetTexture("Layer2", 4, 4);
    m->DrawWithShader(shader);
    s.app.render().EndRender();
    s.app.device()->EndScene();
    ExpectColour(s.app.Pixel(8, 24), 0x40, 0x40, 0x40, "once with the caller's shader");
    ExpectColour(s.app.Pixel(56, 24), 0x80, 0x80, 0x80, "twice with the caller's shader");
}

TEST(ModelRender, NamesTheEffectDoesNotDeclareAreSkippedAndLoggedOnce)
{
    cScene s;
    ASSERT_TRUE(s.app.ok());
    s.kmf.materials[0][0].params.push_back({"NoSuchParameter", 0, {1}});
    s.kmf.materials[0][0].textures.push_back({0, 4, 2, "NoSuchTexture"});
    s.kmf.materials[1][0].technique = "NoSuchTechnique";
    std::unique_ptr<cBasicModel> m = s.Load();
    ASSERT_TRUE(m);
    for (int frame = 0; frame < 3; ++frame)
        s.Draw(m.get());
    ExpectColour(s.left, 255, 0, 0, "drawn without the unknown names");
    ExpectColour(s.right, 0, 0, 0, "unknown technique: not drawn");
    EXPECT_EQ(s.app.LogCount("\"NoSuchParameter\", which its effect file does not declare"), 1) << s.app.Log();
    EXPECT_EQ(s.app.LogCount("\"NoSuchTexture\""), 1);
    EXPECT_EQ(s.app.LogCount("\"NoSuchTechnique\""), 1);
}

TEST(ModelRender, ARangeWhoseVertexWindowIsOffStillDraws)
{
    // The window (first vertex, vertex count) is only a hint to the draw
    // call; the triangles and their indices decide what is drawn.
    cScene s;
    ASSERT_TRUE(s.app.ok());
    s.kmf.ranges[3] = 0xFFFFFFFFu;   // range 0: first vertex far past the end
    s.kmf.ranges[5 + 4] = 1000;      // range 1: more vertices than there are
    std::unique_ptr<cBasicModel> m = s.Load();
    ASSERT_TRUE(m) << s.app.Log();
    s.Draw(m.get());
    ExpectColour(s.left, 255, 0, 0, "range 0");
    ExpectColour(s.right, 0, 255, 0, "range 1");
    EXPECT_EQ(s.app.LogCount("Model file"), 0) << s.app.Log();
}

TEST(ModelRender, AShaderNumberNoShaderHasDrawsNothingAndTheModelIsLoggedOnceAtLoad)
{
    cScene s;
    ASSERT_TRUE(s.app.ok());
    // Range 0 has a second description without a shader; range 1 has only
    // such a description.
    s.kmf.materials[0].push_back(sKmfDesc());
    s.kmf.materials[0][1].shader = 0xFFFFFFFFu;
    s.kmf.materials[1][0].shader = 65535;
    std::unique_ptr<cBasicModel> m = s.Load();
    ASSERT_TRUE(m) << s.app.Log();
    EXPECT_EQ(m->materials_[1].descs_[0].shader_, 65535u);
    EXPECT_EQ(s.app.LogCount("Model file"), 1) << s.app.Log();
    EXPECT_EQ(s.app.LogCount("2 shader description(s) name a shader number out of range "
                             "(first: material 0, shader number 4294967295); they draw nothing"),
              1)
        << s.app.Log();
    const std::string atload = s.app.Log();

    for (int frame = 0; frame < 3; ++frame)
        s.Draw(m.get());
    ExpectColour(s.left, 255, 0, 0, "range 0 with its own shader");
    ExpectColour(s.right, 0, 0, 0, "range 1 draws nothing");
    // Two copies go through the batch, which asks the effects of every
    // description what they need.
    MATH::cMatrix a, b;
    b.SetTranslation(MATH::cVector3(0, 0, 5));
    s.app.render().BeginRender();
    s.app.device()->BeginScene();
    m->RenderBatch({&a, &b});
    s.app.render().EndRender();
    s.app.device()->EndScene();
    EXPECT_EQ(s.app.Log(), atload) << "nothing more is logged while drawing";
}
