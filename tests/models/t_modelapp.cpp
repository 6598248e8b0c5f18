/*
 * Sets up a model test world and builds .kmf model bytes in memory. The constructor creates
 * data/model in a temporary folder, starts log and rendering, attaches the test device when it
 * opened, and installs a fresh model manager in the resource. cKmf gathers raw vertices, indices,
 * five-word ranges and materials, mostly through AddQuad. Bytes then writes the header, ranges,
 * indices, vertices and materials little-endian, noting where parts begin so a test can damage
 * them. WriteModel and WriteTexture place files where the loaders look, and Log, LogCount and
 * Pixel read results back.
 */
#include "t_modelapp.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/t_testapp.h"

namespace MODELTEST {

cModelApp::cModelApp() : folder_("models"), device_(kWidth, kHeight)
{
    // Without the folder the constructor stops here, so log, render and the model manager are
    // never set up; ok() still reports only the device.
    if (!folder_.entered())
        return;
    std::filesystem::create_directories(folder_.dir() + "/data/model");
    TESTSUPPORT::StartLogAndRender(resource_);
    if (device_.ok())
        TESTSUPPORT::AttachDevice(resource_, device_);
    resource_.models_.reset(new GRAPHICS::cModelManager());
}

cModelApp::~cModelApp()
{
    // The model manager is dropped before log and render stop, the reverse of the order the
    // constructor set them up.
    resource_.models_.reset();
    TESTSUPPORT::StopLogAndRender(resource_);
}

std::string cModelApp::Log() const
{
    // Reads the whole client.log on every call, so LogCount always counts over everything logged
    // so far.
    return TESTSUPPORT::ReadTextFile(folder_.dir() + "/client.log");
}

int cModelApp::LogCount(const std::string& text) const
{
    return TESTSUPPORT::CountLinesWith(Log(), text);
}

void cModelApp::WriteModel(const std::string& file, const std::vector<uint8_t>& bytes)
{
    // Opened binary so the bytes land unchanged; the stream closes at the end of the method, so
    // the file is complete before a load is tried.
    std::ofstream out(folder_.dir() + "/data/model/" + file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void cModelApp::WriteTexture(const std::string& file, uint32_t argb)
{
    const int size = 4;
    std::ofstream out(folder_.dir() + "/data/texture/" + file, std::ios::binary);
    out << TESTSUPPORT::TgaBytes(size, size, std::vector<uint32_t>(size * size, argb));
}

sPixel cModelApp::Pixel(UINT x, UINT y) const
{
    const std::vector<uint8_t> bytes = device_.ReadBackBuffer();
    sPixel p;
    // The back buffer is read as 4 bytes per pixel in rows kWidth wide, in the b, g, r, a order of
    // sPixel; for (56, 24) the offset is (24 * 64 + 56) * 4 = 6368.
    std::memcpy(&p, &bytes[(size_t(y) * kWidth + x) * 4], sizeof p);
    return p;
}

void cKmf::AddVertex(const sKmfVertex& v)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
    // Appends the vertex's raw bytes; eight floats make 32 bytes, the default stride, so
    // VertexCount grows by one per call.
    vertices.insert(vertices.end(), p, p + sizeof v);
}

void cKmf::AddQuad(float x0, float y0, float x1, float y1, float z, const std::vector<sKmfDesc>& material)
{
    const uint32_t first = VertexCount();
    // Both starts are taken before anything is added so the range points at this quad: for a
    // second quad first is 4 and firsttriangle is 2.
    const uint32_t firsttriangle = uint32_t(indices.size() / 3);
    // Wound clockwise as the camera sees it: Direct3D's front.
    AddVertex({x0, y0, z, 0, 0, -1, 0, 1});
    AddVertex({x0, y1, z, 0, 0, -1, 0, 0});
    AddVertex({x1, y1, z, 0, 0, -1, 1, 0});
    AddVertex({x1, y0, z, 0, 0, -1, 1, 1});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(first + i);
    // The words are 0, the first triangle, 2 for this quad's two triangles, the first vertex and 4
    // vertices; the last two are the vertex window the render tests alter.
    for (uint32_t w : {0u, firsttriangle, 2u, first, 4u})
        ranges.push_back(w);
    materials.push_back(material);
}

namespace {

class cOut
{
public:
    explicit cOut(std::vector<uint8_t>& b) : bytes(b) {}
    void U32(uint32_t v)
    {
        // Least significant byte first: 0x01020304 is written as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void F32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void Name(const std::string& s)
    {
        // The length counts the terminating zero: "Diffuse" is written as 8, then its seven
        // characters and a 0 byte.
        U32(uint32_t(s.size() + 1));
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }
    std::vector<uint8_t>& bytes;
};

} // namespace

std::vector<uint8_t> cKmf::Bytes()
{
    std::vector<uint8_t> b;
    cOut out(b);
    // Cleared so the map describes only this layout; emplace keeps the first offset of a name, so
    // "shader" marks the first description's shader word.
    offsets.clear();
    auto mark = [&](const char* name) { offsets.emplace(name, b.size()); };
    out.U32(version);
    out.U32(spare);
    out.F32(radius);
    for (float f : half)
        out.F32(f);
    for (float f : centre)
        out.F32(f);
    out.U32(flags);
    out.U32(uint32_t(indices.size() / 3));
    out.U32(VertexCount());
    out.U32(stride);
    out.U32(format);
    out.U32(uint32_t(ranges.size() / 5));
    mark("ranges");
    for (uint32_t w : ranges)
        out.U32(w);
    mark("indices");
    for (uint32_t i : indices) {
        // Flag bit 1 selects 32-bit indices; otherwise each index is cut to its low 16 bits, two
        // bytes each.
        if (flags & 1) {
            out.U32(i);
        } else {
            b.push_back(uint8_t(i));
            b.push_back(uint8_t(i >> 8));
        }
    }
    mark("vertices");
    b.insert(b.end(), vertices.begin(), vertices.end());
    mark("materials");
    for (const auto& material : materials) {
        out.U32(uint32_t(material.size()));
        for (const sKmfDesc& d : material) {
            mark("shader");
            out.U32(d.shader);
            mark("technique");
            out.Name(d.technique);
            mark("params");
            out.U32(uint32_t(d.params.size()));
            for (const sKmfParam& p : d.params) {
                mark("param name");
                out.Name(p.name);
                mark("param type");
                out.U32(p.type);
                mark("param values");
                // Every parameter writes all 16 floats, 64 bytes, whatever its type.
                for (float f : p.values)
                    out.F32(f);
            }
            mark("textures");
            out.U32(uint32_t(d.textures.size()));
            for (const sKmfTexture& t : d.textures) {
                mark("texture source");
                out.U32(t.source);
                out.U32(t.kind);
                out.U32(t.index);
                mark("texture name");
                out.Name(t.name);
            }
        }
    }
    return b;
}

std::vector<sKmfDesc> FlatMaterial(uint32_t textureindex)
{
    sKmfDesc d;
    d.params.push_back({"Specular_Material", 1, {0, 0, 0, 0}});
    d.textures.push_back({0, 4, textureindex, "Diffuse"});
    return {d};
}

} // namespace MODELTEST
