// The shader table, technique bookkeeping and material records, and the
// shipped effect files against the names the game sets on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "Client/graphics/g_shaderdesc.h"
#include "Client/graphics/g_shaderpramitem.h"
#include "Client/graphics/g_shadertextureitem.h"
#include "Client/processing/p_renderexception.h"
#include "t_gfxapp.h"

using namespace GRAPHICS;
using GFXTEST::cGfxApp;

// Each GetShader number fills only its own slot: asking for 2 sizes the table to 3 entries, and
// slots 0 and 1 stay null because nothing loads them until they are asked for.
TEST(ShaderManager, LoadsLazilyOnceAndFailedLoadsAreNotRetried)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    cShaderManager& m = app.shaders();
    cShader* missing = m.GetShader(2);   // no shader2.fx is shipped
    ASSERT_EQ(m.shaders_.size(), 3u);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(m.shaders_[i], nullptr);
    // A failed load still yields a non-null shader, owned by the manager, with a null effect, so
    // callers never check for null.
    EXPECT_EQ(missing->effect_, nullptr);
    EXPECT_EQ(missing->owner_, &m);
    // The second call returns the same object, and the log holds one failure, so a failed number
    // is remembered rather than retried.
    EXPECT_EQ(m.GetShader(2), missing);
    EXPECT_EQ(app.LogCount("Failed to load shader2.fx"), 1);

    // Without an effect every call is skipped: its users draw nothing.
    missing->Begin("Anything");
    missing->SetFloat("Anything", 1.0f);
    missing->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    missing->End();
    // Begin was skipped for lack of an effect, so End has nothing to end and the count stays 0.
    EXPECT_EQ(missing->begun_, 0);

    cShader* gui = m.GetShader(4);
    ASSERT_NE(gui->effect_, nullptr) << app.Log();
    // current_ follows the last number asked for, loaded or not.
    EXPECT_EQ(m.current_, 4u);
}

TEST(ShaderManager, BrokenEffectFilesAreLoggedWithTheirMessages)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    // Cut off inside a GLSL block, and a file whose GLSL does not compile.
    app.WriteShader("shader8.fx", "float4x4 Proj;\nglsl vs { void main() {");
    app.WriteShader("shader9.fx", "glsl v { void main() { gl_Position = wrong; } }\n"
                                  "glsl f { void main() { o_Color = vec4(1.0); } }\n"
                                  "technique T { pass { vs=v fs=f } }\n");
    // Both files fail at load, so each number keeps an empty shader as in the first test.
    EXPECT_EQ(app.shaders().GetShader(8)->effect_, nullptr);
    EXPECT_EQ(app.shaders().GetShader(9)->effect_, nullptr);
    EXPECT_EQ(app.LogCount("Failed to load shader8.fx"), 1);
    EXPECT_EQ(app.LogCount("shader8.fx: line 2: GLSL block not closed"), 1) << app.Log();
    EXPECT_EQ(app.LogCount("Failed to load shader9.fx"), 1);
    // A GLSL compile failure is reported by file, technique, pass index and stage; a cut-off block
    // is reported by file and line.
    EXPECT_EQ(app.LogCount("shader9.fx, technique T, pass 0 (vertex stage)"), 1) << app.Log();
}

// Every number below 65535 ("none") is a shader of its own file; larger
// ones never size the table and get an empty shader.
TEST(ShaderManager, EveryNumberBelowNoneIsLoadedAndLargerOnesAreRefused)
{
    struct sCase { DWORD n; bool taken; };
    const sCase cases[] = {{64, true}, {1000, true}, {65534, true}, {65535, false}, {0xFFFFFFFFu, false}};
    // The shipped particle effect is written under each number, so only the number decides whether
    // it is taken. For 1000 the table grows to 1001 slots.
    std::ifstream in(std::string(KESTRELON_SOURCE_DIR) + "/runtime/data/shader/shader5.fx");
    const std::string particles((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(particles.empty());
    for (const sCase& c : cases) {
        cGfxApp app;
        ASSERT_TRUE(app.ok());
        cShaderManager& m = app.shaders();
        const std::string file = "shader" + std::to_string(c.n) + ".fx";
        app.WriteShader(file, particles);
        cShader* s = m.GetShader(c.n);
        ASSERT_NE(s, nullptr) << c.n;
        EXPECT_EQ(s->effect_ != nullptr, c.taken) << c.n << "\n" << app.Log();
        // For refused numbers the table is not even created, so its size stays 0. This also avoids
        // computing n + 1 for 0xFFFFFFFF.
        EXPECT_EQ(m.shaders_.size(), c.taken ? size_t(c.n) + 1 : 0u) << c.n;
        EXPECT_EQ(m.current_, c.taken ? c.n : cShaderManager::kNone) << c.n;
        if (c.taken) {
            EXPECT_EQ(m.GetShader(c.n), s) << c.n;
        }
        EXPECT_EQ(app.LogCount("out of range"), c.taken ? 0 : 1) << c.n;
    }
}

TEST(ShaderManager, CurrentShaderAndTechniqueBookkeeping)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    cShaderManager& m = app.shaders();
    cShader* s = m.GetShader(4);
    ASSERT_NE(s->effect_, nullptr) << app.Log();

    // The same technique twice begins once (a second effect Begin would fail
    // and throw); another technique ends and begins again.
    s->Begin("GuiColor");
    s->Begin("GuiColor");
    // begun_ counts effect Begin calls in effect; the GuiColor technique has one pass.
    EXPECT_EQ(s->begun_, 1);
    EXPECT_EQ(s->passes_, 1u);
    s->Begin("GuiTexAlpha");
    EXPECT_EQ(s->technique_, "GuiTexAlpha");
    // Switching technique ends the old one and begins the new, so begun_ is still 1.
    EXPECT_EQ(s->begun_, 1);

    // The same number again ends nothing; another number ends shader 4.
    m.GetShader(4);
    EXPECT_EQ(s->begun_, 1);
    m.GetShader(5);
    // Moving to shader 5 ends shader 4 before making 5 current.
    EXPECT_EQ(s->begun_, 0);
    EXPECT_EQ(m.current_, 5u);

    // End of frame: ends the current one; ending one never begun is quiet.
    m.GetShader(4)->Begin("Text");
    m.EndFrame();
    EXPECT_EQ(s->begun_, 0);
    EXPECT_EQ(m.current_, cShaderManager::kNone);
    // A second EndFrame with no current shader and an End on a shader that was never begun must
    // both do nothing.
    m.EndFrame();
    s->End();

    // Undeclared names fail as D3DX does.
    EXPECT_THROW(s->Begin("NoSuchTechnique"), cRenderException);
    // The throw happens before anything is begun, so the shader is left idle.
    EXPECT_EQ(s->begun_, 0);
    EXPECT_THROW(s->SetFloat("NoSuchParameter", 1.0f), cRenderException);
}

TEST(ShaderManager, MaterialRecordsSetValuesByType)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    cShader* s = app.shaders().GetShader(4);
    ASSERT_NE(s->effect_, nullptr) << app.Log();

    // type decides how many of the 16 floats Apply writes. Type 0 writes 1, types 1 to 3 write 4,
    // type 4 writes a whole 4 x 4 matrix to Proj, and type 5 writes none.
    struct sCase { DWORD type; const char* name; int floatsSet; };
    const sCase cases[] = {
        {0, "Color", 1}, {1, "Color", 4}, {2, "Color", 4}, {3, "Color", 4}, {4, "Proj", 16}, {5, "Color", 0},
    };
    for (const sCase& c : cases) {
        float zero[16] = {};
        // Both parameters are zeroed before each case, so a value left by an earlier case cannot
        // count as set.
        s->SetValue("Color", zero, 16);
        s->SetValue("Proj", zero, 64);
        cShaderPramItem item;
        item.pram_.name_ = c.name;
        item.pram_.type_ = c.type;
        for (int i = 0; i < 16; ++i)
            item.pram_.value_[i] = float(i + 1);
        item.pram_.Apply(s);
        float back[16] = {};
        s->effect_->GetValue(c.name, back, sizeof back);
        int set = 0;
        for (int i = 0; i < 16; ++i)
            set += back[i] == float(i + 1);
        EXPECT_EQ(set, c.floatsSet) << "type " << c.type;
    }

    cShaderDesc desc;
    EXPECT_EQ(desc.shader_, 0u);
    EXPECT_EQ(desc.technique_, "NullTechnique");
    cShaderTextureItem texture(0);
    EXPECT_EQ(texture.pram_.source_, 0u);
    EXPECT_EQ(texture.pram_.textureobject_, nullptr);
}

TEST(ShaderManager, TextTintArrivesInDirect3DColourByteOrder)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    app.WriteTexture("txt0.tga", 2, 2, 0xFFFFFFFF);
    boost::shared_ptr<cStandardVBObject> quad = app.vertexbuffers().AddObject(true, VERTEX_T, 6);
    quad->SetTexturedQuad(0, 0.0f, 0.0f, 1.0f, 0.75f, 0.5f);
    app.render().BeginRender();
    app.device()->BeginScene();
    app.device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    cShader* s = app.shaders().GetShader(4);
    s->Begin("Text");
    // The text object sets the colour's bytes from the lowest up: for a
    // D3DCOLOR that is blue, green, red, alpha.
    const D3DCOLOR orange = 0xFFFF8000;
    // 0xFFFF8000 splits into {0, 128/255, 1, 1} from the lowest byte. Drawn over a white texture,
    // the pixel must come out red 255, green 128, blue 0.
    const float bgra[4] = {(orange & 0xFF) / 255.0f, ((orange >> 8) & 0xFF) / 255.0f,
                           ((orange >> 16) & 0xFF) / 255.0f, (orange >> 24) / 255.0f};
    s->SetValue("Color", bgra, sizeof bgra);
    s->SetMatrix("Proj", app.render().projection_);
    s->SetTexture("Diffuse", 0, 0);
    app.vertexbuffers().SetVertexDeclaration(VERTEX_T);
    quad->SetStreamSource(0);
    s->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
    app.render().EndRender();
    app.device()->EndScene();
    // The pixel at column 32, row 24 is taken from the row-major buffer as y * kWidth + x.
    GFXTEST::sPixel p = app.testdevice().ReadBackBuffer()[24 * GFXTEST::cTestDevice::kWidth + 32];
    EXPECT_EQ(p.r, 255);
    // 128/255 may land on 127 or 128 once it is rounded back to a byte.
    EXPECT_NEAR(p.g, 128, 1);
    EXPECT_EQ(p.b, 0);
}

// Per shader number: the techniques and parameters the game sets on it.
// Grows with the effect files.
TEST(ShippedEffects, EveryFileCompilesAndDeclaresWhatTheGameSets)
{
    struct sExpect { std::set<std::string> techniques; std::set<std::string> names; };
    std::map<int, sExpect> expected;
    sExpect& gui = expected[4];
    // The four bits pick the optional parts in order. Mask 5 gives "GuiTexAlpha", mask 15 gives
    // "GuiTexColorAlphaNoDepth", and mask 0 gives plain "Gui".
    for (int mask = 0; mask < 16; ++mask)
        gui.techniques.insert(std::string("Gui") + (mask & 1 ? "Tex" : "") + (mask & 2 ? "Color" : "") +
                              (mask & 4 ? "Alpha" : "") + (mask & 8 ? "NoDepth" : ""));
    gui.techniques.insert("Text");
    gui.names = {"Proj", "Diffuse", "Color"};
    expected[3] = {{"SkyboxShader"}, {"ModelViewProj", "Diffuse", "Tex0Transform", "Tex1Transform", "Tex2Transform"}};
    expected[5] = {{"Partical"}, {"Proj", "Diffuse"}};
    expected[6] = {{"Noise3d"}, {"ModelPosition", "Proj", "permTexture2d", "permGradTexture", "freqency", "amplitude"}};
    expected[7] = {{"PlanetShader", "EarthWeatherShader", "GasWeatherShader"},
                   {"Planetsize", "Diffuse", "Weather", "Normal", "NoiseMap", "PolarMap", "Proj", "ModelViewProj",
                    "ModelViewIT", "LightVec", "EyeVec", "Specular_Power", "Diffuse_Material", "Specular_Material"}};
    sExpect& models = expected[1];
    models.techniques = {"ModelShader", "SunShader"};
    models.names = {"ModelViewProj", "ModelViewIT", "LightVec", "EyeVec", "Diffuse", "Specular_Power",
                    "Diffuse_Material", "Specular_Material", "Tex0Transform", "Tex1Transform", "Tex2Transform",
                    "Layer0", "Layer1", "Layer2"};

    cGfxApp app;
    ASSERT_TRUE(app.ok());
    // One pool is handed to every effect loaded below.
    ID3DXEffectPool* pool = nullptr;
    D3DXCreateEffectPool(&pool);
    std::set<int> found;
    for (const auto& e : std::filesystem::directory_iterator(std::string(KESTRELON_SOURCE_DIR) + "/runtime/data/shader")) {
        std::string file = e.path().filename().string();
        int n = -1;
        // Every file in the folder must be named shader<n>.fx. Numbers not in the map are only
        // checked to compile.
        ASSERT_EQ(std::sscanf(file.c_str(), "shader%d.fx", &n), 1) << file;
        found.insert(n);
        ID3DXEffect* fx = nullptr;
        ID3DXBuffer* errors = nullptr;
        std::string name = "data\\shader\\" + file;
        HRESULT hr = D3DXCreateEffectFromFileA(app.device(), name.c_str(), nullptr, nullptr, 0, pool, &fx, &errors);
        // On failure, the compiler's messages from the errors buffer go into the report.
        ASSERT_EQ(hr, D3D_OK) << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        auto it = expected.find(n);
        if (it != expected.end()) {
            for (const std::string& t : it->second.techniques)
                EXPECT_EQ(fx->SetTechnique(t.c_str()), D3D_OK) << file << ": technique " << t;
            for (const std::string& p : it->second.names)
                EXPECT_TRUE(fx->File().FindParam(p) || fx->File().FindTexture(p)) << file << ": parameter " << p;
        }
        fx->Release();
    }
    for (const auto& e : expected)
        EXPECT_TRUE(found.count(e.first)) << "shader" << e.first << ".fx is not shipped";
    pool->Release();
}
