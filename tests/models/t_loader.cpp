// The .kmf loader: the generated files, the conversion to format 5, the
// buffers, and damaged files refused with a log line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "Client/fileio/f_modelloader.h"
#include "Client/graphics/g_basicmodel.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_outofvideoramexception.h"
#include "Client/processing/p_renderexception.h"
#include "platform/d3d9/d3d9_fault.h"
#include "t_modelapp.h"

using namespace MODELTEST;
using FILEIO::cModelLoader;
using GRAPHICS::cBasicModel;

namespace {

// Two quads (two ranges), format 4, 16-bit indices.
cKmf TwoQuads()
{
    // Each AddQuad adds one quad with its material.
    cKmf k;
    k.AddQuad(-2, -1, 0, 1, 5, FlatMaterial(0));
    k.AddQuad(0, -1, 2, 1, 5, FlatMaterial(1));
    return k;
}

// Writes the bytes as test.kmf and loads them through the loader's relative path. The pointer is
// null when the file is refused.
std::unique_ptr<cBasicModel> LoadBytes(cModelApp& app, const std::vector<uint8_t>& bytes)
{
    app.WriteModel("test.kmf", bytes);
    return std::unique_ptr<cBasicModel>(cModelLoader().LoadFile("data\\model\\test.kmf"));
}

// Size in bytes of the created buffer, or 0 for a null buffer or a failed GetDesc.
UINT BufferBytes(IDirect3DIndexBuffer9* b)
{
    D3DINDEXBUFFER_DESC d{};
    return b && b->GetDesc(&d) == D3D_OK ? d.Size : 0;
}

UINT BufferBytes(IDirect3DVertexBuffer9* b)
{
    D3DVERTEXBUFFER_DESC d{};
    return b && b->GetDesc(&d) == D3D_OK ? d.Size : 0;
}

// Overwrites four bytes in host byte order. The caller checks that they lie inside the file.
void Patch(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    std::memcpy(&bytes[offset], &value, 4);
}

} // namespace

TEST(ModelLoader, EveryGeneratedModelLoadsAsFormat5WithBuffers)
{
    cModelApp app;
    ASSERT_TRUE(app.ok());
    const char* files[] = {"ship0", "ship1", "ship2", "ship3", "effect0", "effect1", "effect3", "effect4"};
    for (const char* f : files) {
        // Files from the run directory, not the written test file.
        const std::string path = std::string(KESTRELON_RUN_DIR) + "/data/model/" + f + ".kmf";
        std::unique_ptr<cBasicModel> m(cModelLoader().LoadFile(path.c_str()));
        ASSERT_TRUE(m) << f << "\n" << app.Log();
        EXPECT_EQ(m->vertexformat_, 5u) << f;
        EXPECT_EQ(m->vertexstride_, 56u) << f;
        EXPECT_GT(m->radius_, 0.0f) << f;
        // One material per range, and both buffers sized from the counts after conversion to
        // stride 56.
        EXPECT_EQ(m->materials_.size(), m->rangecount_) << f;
        EXPECT_EQ(BufferBytes(m->indexbuffer_), m->trianglecount_ * 3 * m->IndexSize()) << f;
        EXPECT_EQ(BufferBytes(m->vertexbuffer_), m->vertexcount_ * 56) << f;
    }
    // None of these files may produce a refusal line.
    EXPECT_EQ(app.LogCount("Model file"), 0) << app.Log();
}

TEST(ModelLoader, ReadsHeaderRangesAndMaterialsInFileOrder)
{
    cModelApp app;
    ASSERT_TRUE(app.ok());
    cKmf k = TwoQuads();
    // Adds a second description to material 1 to check that descriptions are read in file order.
    k.materials[1].push_back(sKmfDesc());
    // The highest shader number there is: 65535 means "none".
    k.materials[1][1].shader = 65534;
    k.materials[1][1].technique = "Second";
    k.materials[1][1].params.push_back({"A", 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}});
    k.materials[1][1].params.push_back({"B", 0, {2.5f}});
    k.materials[1][1].textures.push_back({65535, 6, 31, "Tex"});
    std::unique_ptr<cBasicModel> m = LoadBytes(app, k.Bytes());
    ASSERT_TRUE(m) << app.Log();
    // The 7 is what cKmf writes by default, since this test does not set it.
    EXPECT_EQ(m->spare_, 7u);
    // Two quads give 4 triangles and 8 vertices. The second range starts at triangle 2 and vertex
    // 4.
    EXPECT_EQ(m->trianglecount_, 4u);
    EXPECT_EQ(m->vertexcount_, 8u);
    ASSERT_EQ(m->rangecount_, 2u);
    EXPECT_EQ(m->ranges_[1].facestart, 2u);
    EXPECT_EQ(m->ranges_[1].vertexstart, 4u);
    ASSERT_EQ(m->materials_[1].descs_.size(), 2u);
    const GRAPHICS::cShaderDesc& d = m->materials_[1].descs_[1];
    EXPECT_EQ(d.shader_, 65534u);
    EXPECT_EQ(d.technique_, "Second");
    ASSERT_EQ(d.prams_.size(), 2u);
    EXPECT_EQ(d.prams_[0].name_, "A");
    EXPECT_EQ(d.prams_[0].value_[15], 16.0f);
    EXPECT_EQ(d.prams_[1].name_, "B");
    ASSERT_EQ(d.textureprams_.size(), 1u);
    EXPECT_EQ(d.textureprams_[0].source_, 65535u);
    EXPECT_EQ(d.textureprams_[0].kind_, 6u);
    EXPECT_EQ(d.textureprams_[0].index_, 31u);
    EXPECT_EQ(d.textureprams_[0].name_, "Tex");
    // The loader records texture parameters but binds no texture object.
    EXPECT_EQ(d.textureprams_[0].textureobject_, nullptr);
}

TEST(ModelLoader, IndexBufferIsSixOrTwelveBytesPerTriangle)
{
    cModelApp app;
    ASSERT_TRUE(app.ok());
    // Only bit 0 chooses 32-bit indices. The other bits, all set here, change nothing.
    for (uint32_t flags : {0u, 1u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        cKmf k = TwoQuads();
        k.flags = flags;
        std::unique_ptr<cBasicModel> m = LoadBytes(app, k.Bytes());
        ASSERT_TRUE(m) << app.Log();
        // 4 triangles × 3 indices × 2 or 4 bytes gives 24 or 48.
        EXPECT_EQ(BufferBytes(m->indexbuffer_), (flags & 1) ? 48u : 24u) << flags;
        // Index 5 reads the same through either width.
        EXPECT_EQ(m->Index(5), 3u);
    }
}

TEST(ModelLoader, Format5VerticesReachTheBufferByteForByte)
{
    cModelApp app;
    ASSERT_TRUE(app.ok());
    cKmf k;
    k.format = 5;
    k.stride = 56;
    // 42 floats: 3 vertices of 14 floats, which is 56 bytes each.
    for (int i = 0; i < 3 * 14; ++i) {
        float f = float(i) * 0.25f - 3.0f;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&f);
        k.vertices.insert(k.vertices.end(), p, p + 4);
    }
    k.indices = {0, 1, 2};
    // One range covering 1 triangle and 3 vertices. Entry 2 holds the triangle count and entry 4
    // the vertex count, as the next test also relies on.
    k.ranges = {0, 0, 1, 0, 3};
    k.materials = {FlatMaterial(0)};
    std::unique_ptr<cBasicModel> m = LoadBytes(app, k.Bytes());
    ASSERT_TRUE(m) << app.Log();
    ASSERT_EQ(BufferBytes(m->vertexbuffer_), k.vertices.size());
    // Format 5 is not converted: both the CPU copy and the locked buffer match the file.
    EXPECT_EQ(std::memcmp(m->vertices_.get(), k.vertices.data(), k.vertices.size()), 0);
    void* data = nullptr;
    ASSERT_EQ(m->vertexbuffer_->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(data, k.vertices.data(), k.vertices.size()), 0);
    m->vertexbuffer_->Unlock();
}

TEST(ModelLoader, TangentFrameFollowsTheTextureAxes)
{
    // One quad in the x-y plane, u along +x, v along -y (as AddQuad maps
    // it), normal -z; and a triangle whose texture coordinates are all equal.
    cKmf k;
    k.AddQuad(0, 0, 1, 1, 0, FlatMaterial(0));
    k.AddVertex({5, 5, 0, 0, 1, 0, 0.5f, 0.5f});
    k.AddVertex({6, 5, 0, 0, 1, 0, 0.5f, 0.5f});
    k.AddVertex({5, 6, 0, 0, 1, 0, 0.5f, 0.5f});
    k.indices.insert(k.indices.end(), {4, 5, 6});
    // Stretch the single range to 3 triangles and 7 vertices so it includes the extra triangle.
    k.ranges[2] = 3;
    k.ranges[4] = 7;
    cModelApp app;
    ASSERT_TRUE(app.ok());
    std::unique_ptr<cBasicModel> m = LoadBytes(app, k.Bytes());
    ASSERT_TRUE(m) << app.Log();
    // The file is format 4, but the loaded vertices have the format 5 layout.
    ASSERT_EQ(m->vertexstride_, sizeof(GRAPHICS::cVertex_NBT));
    GRAPHICS::cVertex_NBT v[7];
    std::memcpy(v, m->vertices_.get(), sizeof v);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].tx, 1.0f, 1e-6) << i;
        EXPECT_NEAR(v[i].ty, 0.0f, 1e-6) << i;
        EXPECT_NEAR(v[i].tz, 0.0f, 1e-6) << i;
        // binormal = normal x tangent = (0, 0, -1) x (1, 0, 0) = (0, -1, 0)
        EXPECT_NEAR(v[i].by, -1.0f, 1e-6) << i;
        EXPECT_EQ(v[i].nz, -1.0f);
        EXPECT_EQ(v[i].x, i < 2 ? 0.0f : 1.0f);
    }
    // The quad's first two vertices are at x = 0 and the next two at x = 1; vertex 1 has texture
    // coordinates (0, 0).
    EXPECT_EQ(v[1].tu, 0.0f);
    EXPECT_EQ(v[1].tv, 0.0f);
    // Equal texture coordinates give no axes, so the tangent and binormal stay zero rather than
    // becoming non-numbers.
    for (int i = 4; i < 7; ++i) {
        EXPECT_EQ(v[i].tx, 0.0f);
        EXPECT_EQ(v[i].ty, 0.0f);
        EXPECT_EQ(v[i].tz, 0.0f);
        EXPECT_EQ(v[i].bx, 0.0f);
        EXPECT_EQ(v[i].by, 0.0f);
        EXPECT_EQ(v[i].bz, 0.0f);
    }
}

TEST(ModelLoader, MissingFileOrWrongVersionGivesNull)
{
    cModelApp app;
    ASSERT_TRUE(app.ok());
    // A missing file returns null without any "Model file" line.
    EXPECT_EQ(cModelLoader().LoadFile("data\\model\\none.kmf"), nullptr);
    EXPECT_EQ(app.LogCount("Model file"), 0);   // a missing file is not an error of the file
    for (uint32_t version : {0u, 2u}) {
        cKmf k = TwoQuads();
        k.version = version;
        EXPECT_FALSE(LoadBytes(app, k.Bytes()));
    }
    // Versions 0 and 2 are each refused with one line.
    EXPECT_EQ(app.LogCount("has unknown version"), 2);
}

TEST(ModelLoader, FileCutAnywhereIsRefusedWithALogLine)
{
    cModelApp app;
    ASSERT_TRUE(app.ok());
    cKmf k = TwoQuads();
    k.materials[0][0].params.push_back({"Specular_Power", 0, {8}});
    // Last in the file: a description without parameters or textures, whose
    // two zero counts are still needed.
    k.materials[1].push_back(sKmfDesc());
    const std::vector<uint8_t> whole = k.Bytes();
    ASSERT_TRUE(LoadBytes(app, whole));
    // Every proper prefix, including the empty file, must be refused with exactly one new line.
    for (size_t n = 0; n < whole.size(); ++n) {
        const int before = app.LogCount("Model file");
        EXPECT_FALSE(LoadBytes(app, std::vector<uint8_t>(whole.begin(), whole.begin() + long(n)))) << n;
        EXPECT_EQ(app.LogCount("Model file"), before + 1) << n;
    }
    // Cuts in the vertex data and in the final texture name hit those two messages at least once.
    EXPECT_GT(app.LogCount("refused: ends inside the vertices"), 0);
    EXPECT_GT(app.LogCount("refused: ends inside texture name"), 0);
}

TEST(ModelLoader, DamagedCountsIndexesAndNamesAreRefused)
{
    struct sCase
    {
        const char* what;
        // Named offsets come from k.offsets, recorded by cKmf while writing.
        const char* part;   // offset name, or "" for the header offset below
        size_t add;         // bytes after that offset
        uint32_t value;
        const char* expect; // in the log line
    };
    const sCase cases[] = {
        {"triangle count all ones", "", 40, 0xFFFFFFFFu, "ends inside the indices"},
        {"triangle count times 6 wraps 32 bits", "", 40, 0x2AAAAAABu, "ends inside the indices"},
        {"no triangles", "", 40, 0, "no triangles"},
        {"vertex count all ones", "", 44, 0xFFFFFFFFu, "ends inside the vertices"},
        {"no vertices", "", 44, 0, "no triangles or no vertices"},
        {"stride of format 5 on format 4", "", 48, 56, "vertex format 4 with 56-byte"},
        {"unknown vertex format", "", 52, 6, "vertex format 6"},
        {"range count all ones", "", 56, 0xFFFFFFFFu, "ends inside the ranges"},
        {"range beyond the triangles", "ranges", 8, 5, "range 0 beyond"},
        {"range start wraps", "ranges", 4, 0xFFFFFFFFu, "range 0 beyond"},
        {"index of a vertex that is not there", "indices", 0, 8, "index 8 of triangle 0"},
        {"description count all ones", "materials", 0, 0xFFFFFFFFu, "refused"},
        {"technique name over 128 bytes", "technique", 0, 129, "technique name longer than 128"},
        {"technique name past the end", "technique", 0, 0xFFFFFFFFu, "technique name longer"},
        {"empty technique name", "technique", 0, 0, "technique name without its terminating zero"},
        {"technique name without its zero", "technique", 4 + 11, 0x41414141u, "without its terminating zero"},
        {"parameter count all ones", "params", 0, 0xFFFFFFFFu, "refused"},
        {"parameter name over 128 bytes", "param name", 0, 200, "parameter name longer than 128"},
        {"texture count all ones", "textures", 0, 0xFFFFFFFFu, "refused"},
        {"texture name past the end", "texture name", 0, 0x7FFFFFFFu, "ends inside texture name"},
    };
    cModelApp app;
    ASSERT_TRUE(app.ok());
    for (const sCase& c : cases) {
        cKmf k = TwoQuads();
        k.materials[0][0].params.push_back({"Specular_Power", 0, {8}});
        std::vector<uint8_t> bytes = k.Bytes();
        // An empty part means an offset from the start of the file.
        const size_t at = (*c.part ? k.offsets.at(c.part) : 0) + c.add;
        ASSERT_LE(at + 4, bytes.size()) << c.what;
        // Here value is not written: the zero after the name is overwritten in place and add is
        // only used by the bounds check.
        if (std::string(c.what) == "technique name without its zero") {
            // "ModelShader" is 11 bytes and its zero: overwrite the zero too.
            bytes[k.offsets.at("technique") + 4 + 11] = 'x';
        } else {
            Patch(bytes, at, c.value);
        }
        const int before = app.LogCount("Model file");
        EXPECT_FALSE(LoadBytes(app, bytes)) << c.what;
        EXPECT_EQ(app.LogCount("Model file"), before + 1) << c.what;
        const std::string log = app.Log();
        // Only the newest refusal line is checked for the expected text.
        const std::string last = log.substr(log.rfind("Model file"));
        EXPECT_NE(last.find(c.expect), std::string::npos) << c.what << ": " << last;
    }
}

TEST(ModelLoader, NameIsTheTextBeforeTheFirstZero)
{
    cModelApp app;
    ASSERT_TRUE(app.ok());
    cKmf k = TwoQuads();
    std::vector<uint8_t> bytes = k.Bytes();
    // "ModelShader\0" -> "Model\0hader\0": still 12 bytes with a zero in them.
    bytes[k.offsets.at("technique") + 4 + 5] = 0;
    std::unique_ptr<cBasicModel> m = LoadBytes(app, bytes);
    ASSERT_TRUE(m) << app.Log();
    EXPECT_EQ(m->materials_[0].descs_[0].technique_, "Model");
}

TEST(ModelLoader, BufferFailuresThrowAndReturnNoModel)
{
    cModelApp app;
    ASSERT_TRUE(app.ok());
    app.WriteModel("test.kmf", TwoQuads().Bytes());
    // The next vertex buffer creation fails as out of video memory, which must surface as the
    // matching exception.
    D3D9::FAULT::FailNext("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_THROW(cModelLoader().LoadFile("data\\model\\test.kmf"), cOutOfVideoRamException);
    // The next Lock fails, which must surface as a render exception.
    D3D9::FAULT::FailNext("Lock", E_FAIL);
    EXPECT_THROW(cModelLoader().LoadFile("data\\model\\test.kmf"), cRenderException);
    // Once the faults are cleared, the same file loads with both buffers.
    D3D9::FAULT::Clear();
    std::unique_ptr<cBasicModel> m(cModelLoader().LoadFile("data\\model\\test.kmf"));
    EXPECT_TRUE(m && m->indexbuffer_ && m->vertexbuffer_);
}
