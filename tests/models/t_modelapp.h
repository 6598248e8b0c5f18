#pragma once
// The application object with the graphics managers and the model cache on
// a real device, in a fresh temporary runtime folder (data/shader holds the
// shipped effect files; data/model and data/texture what the test writes),
// and a writer of .kmf files whose parts a test can damage.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_resource.h"
#include "support/t_tempfolder.h"
#include "support/t_testdevice.h"

namespace MODELTEST {

struct sPixel { uint8_t b, g, r, a; };

class cModelApp
{
public:
    static constexpr UINT kWidth = 64;
    static constexpr UINT kHeight = 48;

    cModelApp();
    ~cModelApp();

    bool ok() const { return device_.ok(); }
    IDirect3DDevice9* device() const { return device_.device(); }
    PROCESSING::cResource& resource() { return resource_; }
    GRAPHICS::cRender& render() { return *resource_.render_; }
    GRAPHICS::cModelManager& models() { return *resource_.models_; }

    int LogCount(const std::string& text) const;
    std::string Log() const;

    // data/model/<file>
    void WriteModel(const std::string& file, const std::vector<uint8_t>& bytes);
    // data/texture/<file> as a 32-bit TGA of one colour (0xAARRGGBB).
    void WriteTexture(const std::string& file, uint32_t argb);
    const std::string& dir() const { return folder_.dir(); }

    sPixel Pixel(UINT x, UINT y) const;

private:
    TESTSUPPORT::cTempFolder folder_;
    TESTSUPPORT::cTestDevice device_;
    PROCESSING::cResource resource_;
};

struct sKmfParam
{
    std::string name;
    uint32_t type;
    float values[16];
};

struct sKmfTexture
{
    uint32_t source, kind, index;
    std::string name;
};

struct sKmfDesc
{
    uint32_t shader = 1;
    std::string technique = "ModelShader";
    std::vector<sKmfParam> params;
    std::vector<sKmfTexture> textures;
};

struct sKmfVertex
{
    float x, y, z, nx, ny, nz, u, v;
};

// A .kmf file in parts. Bytes() lays it out and notes where each part
// begins in `offsets` ("ranges", "indices", "vertices", "materials",
// "technique", "params", "param name", "textures", "texture name", ...;
// the first of each).
class cKmf
{
public:
    uint32_t version = 1;
    uint32_t spare = 7;
    float radius = 1.0f;
    float half[3] = {1, 1, 1};
    float centre[3] = {0, 0, 0};
    uint32_t flags = 0;
    uint32_t format = 4;
    uint32_t stride = 32;
    std::vector<uint32_t> indices;
    std::vector<uint8_t> vertices;
    std::vector<uint32_t> ranges;   // 5 words per range
    std::vector<std::vector<sKmfDesc>> materials;

    void AddVertex(const sKmfVertex& v);
    // A quad facing -z (towards a camera at the origin looking along +z)
    // from (x0, y0) to (x1, y1) at depth z, as one more range of two
    // triangles with the given material.
    void AddQuad(float x0, float y0, float x1, float y1, float z, const std::vector<sKmfDesc>& material);

    uint32_t VertexCount() const { return stride ? uint32_t(vertices.size() / stride) : 0; }
    std::vector<uint8_t> Bytes();

    std::map<std::string, size_t> offsets;
};

// The lit model effect with the ship texture `index` as Diffuse and no
// specular highlight, so a face lit head-on shows the texture's colour.
std::vector<sKmfDesc> FlatMaterial(uint32_t textureindex);

} // namespace MODELTEST
