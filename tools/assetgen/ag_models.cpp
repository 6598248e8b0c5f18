// The models of the game (data/model/*.kmf) and their textures: the four
// ship hulls (ship0-3), the light-source object of the sky (effect0), the
// station (effect1), the turret (effect3) and the missile (effect4). Simple
// meshes of boxes and pyramids, +z forward and +y up, at the scale the hull
// catalogue's hard points and thruster emitters assume. Written in vertex
// format 4 (the loader adds tangent frames); the station uses 32-bit indices
// so both index widths occur in the game's own files.
#include "tools/assetgen/assetgen.h"

#include <cmath>
#include <cstring>

namespace ASSETGEN {

namespace {

struct sVec
{
    float x, y, z;
    sVec operator+(const sVec& b) const { return {x + b.x, y + b.y, z + b.z}; }
    sVec operator-(const sVec& b) const { return {x - b.x, y - b.y, z - b.z}; }
    sVec operator*(float f) const { return {x * f, y * f, z * f}; }
    float Dot(const sVec& b) const { return x * b.x + y * b.y + z * b.z; }
    sVec Cross(const sVec& b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
    sVec Unit() const
    {
        const float l = std::sqrt(Dot(*this));
        return l > 0.0f ? *this * (1.0f / l) : *this;
    }
};

// Vertex format 4: position, normal, texture coordinate (32 bytes).
struct sVertex
{
    sVec p, n;
    float u, v;
};
static_assert(sizeof(sVertex) == 32, "format 4 stride");

struct sMesh
{
    std::vector<sVertex> vertices;
    std::vector<uint32_t> indices;
};

// A flat convex polygon, wound so that Direct3D sees its outside as the
// front (the side away from `inside`); texture coordinates projected along
// the normal's main axis, `scale` texture repeats per unit.
void AddPolygon(sMesh& mesh, std::vector<sVec> points, const sVec& inside, float scale)
{
    sVec n = (points[1] - points[0]).Cross(points[2] - points[0]).Unit();
    if (n.Dot(points[0] - inside) < 0.0f) {
        std::vector<sVec> reversed(points.rbegin(), points.rend());
        points = reversed;
        n = n * -1.0f;
    }
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    const uint32_t first = uint32_t(mesh.vertices.size());
    for (const sVec& p : points) {
        sVertex v;
        v.p = p;
        v.n = n;
        if (ax >= ay && ax >= az) {
            v.u = p.z * scale;
            v.v = p.y * scale;
        } else if (ay >= az) {
            v.u = p.x * scale;
            v.v = p.z * scale;
        } else {
            v.u = p.x * scale;
            v.v = p.y * scale;
        }
        mesh.vertices.push_back(v);
    }
    for (uint32_t k = 1; k + 1 < points.size(); ++k) {
        mesh.indices.push_back(first);
        mesh.indices.push_back(first + k);
        mesh.indices.push_back(first + k + 1);
    }
}

void AddBox(sMesh& mesh, const sVec& c, const sVec& h, float scale)
{
    auto corner = [&](int i) {
        return sVec{c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y), c.z + (i & 4 ? h.z : -h.z)};
    };
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : kFaces)
        AddPolygon(mesh, {corner(f[0]), corner(f[1]), corner(f[2]), corner(f[3])}, c, scale);
}

// A four-sided pyramid: base rectangle (half sizes hx, hy) centred on `base`
// in a plane z = base.z, apex at `tip`.
void AddPyramid(sMesh& mesh, const sVec& base, float hx, float hy, const sVec& tip, float scale)
{
    const sVec b[4] = {{base.x - hx, base.y - hy, base.z}, {base.x + hx, base.y - hy, base.z},
                       {base.x + hx, base.y + hy, base.z}, {base.x - hx, base.y + hy, base.z}};
    const sVec inside = base * 0.75f + tip * 0.25f;
    for (int k = 0; k < 4; ++k)
        AddPolygon(mesh, {b[k], b[(k + 1) % 4], tip}, inside, scale);
    AddPolygon(mesh, {b[0], b[1], b[2], b[3]}, inside, scale);
}

// A sphere of `rings` x `segments` quads with smooth normals; the texture
// wraps once around and once from pole to pole.
void AddSphere(sMesh& mesh, float radius, int rings, int segments)
{
    const float kPi = 3.14159265f;
    const uint32_t first = uint32_t(mesh.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float a = kPi * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float b = 2.0f * kPi * float(s) / float(segments);
            sVertex v;
            v.n = {std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b)};
            v.p = v.n * radius;
            v.u = float(s) / float(segments);
            v.v = float(r) / float(rings);
            mesh.vertices.push_back(v);
        }
    }
    const uint32_t row = uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t i = first + uint32_t(r) * row + uint32_t(s);
            const uint32_t quad[2][3] = {{i, i + 1, i + row + 1}, {i, i + row + 1, i + row}};
            for (const auto& t : quad) {
                // Outside as the front, as AddPolygon winds its faces.
                const sVec& p0 = mesh.vertices[t[0]].p;
                const sVec n = (mesh.vertices[t[1]].p - p0).Cross(mesh.vertices[t[2]].p - p0);
                const bool outward = n.Dot(p0 + mesh.vertices[t[1]].p + mesh.vertices[t[2]].p) >= 0.0f;
                mesh.indices.push_back(t[0]);
                mesh.indices.push_back(outward ? t[1] : t[2]);
                mesh.indices.push_back(outward ? t[2] : t[1]);
            }
        }
    }
}

struct sTexture
{
    uint32_t kind, index;
    std::string name;
};

struct sParam
{
    std::string name;
    uint32_t type;
    float values[16];
};

struct sDesc
{
    uint32_t shader;
    std::string technique;
    std::vector<sParam> params;
    std::vector<sTexture> textures;
};

class cWriter
{
public:
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void F32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void Raw(const void* data, size_t n)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
    }
    void Name(const std::string& s)
    {
        U32(uint32_t(s.size() + 1));
        Raw(s.c_str(), s.size() + 1);
    }
    std::vector<uint8_t> bytes;
};

// One draw range over the whole mesh, with one material.
std::vector<uint8_t> WriteKmf(const sMesh& mesh, const std::vector<sDesc>& material, bool index32)
{
    // Bounds as the game computes them: the box always holds the origin.
    sVec max{0, 0, 0}, min{0, 0, 0};
    float radius2 = 0.0f;
    for (const sVertex& v : mesh.vertices) {
        max = {std::max(max.x, v.p.x), std::max(max.y, v.p.y), std::max(max.z, v.p.z)};
        min = {std::min(min.x, v.p.x), std::min(min.y, v.p.y), std::min(min.z, v.p.z)};
        radius2 = std::max(radius2, v.p.Dot(v.p));
    }
    const sVec half = (max - min) * 0.5f, centre = (max + min) * 0.5f;
    const uint32_t triangles = uint32_t(mesh.indices.size() / 3);
    const uint32_t vertices = uint32_t(mesh.vertices.size());

    cWriter w;
    w.U32(1);   // version
    w.U32(0);   // spare word
    w.F32(std::sqrt(radius2));
    w.F32(half.x), w.F32(half.y), w.F32(half.z);
    w.F32(centre.x), w.F32(centre.y), w.F32(centre.z);
    w.U32(index32 ? 1 : 0);
    w.U32(triangles);
    w.U32(vertices);
    w.U32(sizeof(sVertex));
    w.U32(4);   // vertex format
    w.U32(1);   // ranges
    w.U32(0), w.U32(0), w.U32(triangles), w.U32(0), w.U32(vertices);
    for (uint32_t i : mesh.indices) {
        if (index32) {
            w.U32(i);
        } else {
            w.bytes.push_back(uint8_t(i));
            w.bytes.push_back(uint8_t(i >> 8));
        }
    }
    w.Raw(mesh.vertices.data(), mesh.vertices.size() * sizeof(sVertex));
    w.U32(uint32_t(material.size()));
    for (const sDesc& d : material) {
        w.U32(d.shader);
        w.Name(d.technique);
        w.U32(uint32_t(d.params.size()));
        for (const sParam& p : d.params) {
            w.Name(p.name);
            w.U32(p.type);
            for (float f : p.values)
                w.F32(f);
        }
        w.U32(uint32_t(d.textures.size()));
        for (const sTexture& t : d.textures) {
            w.U32(0);   // source: a file texture
            w.U32(t.kind);
            w.U32(t.index);
            w.Name(t.name);
        }
    }
    return w.bytes;
}

const uint32_t kModelShader = 1;
const uint32_t kKindEffect = 2;
const uint32_t kKindShip = 4;

// Ships, station, turret and missile: the lit model effect with one ship
// texture.
std::vector<sDesc> HullMaterial(uint32_t texture, float specularPower)
{
    sDesc d{kModelShader, "ModelShader", {}, {{kKindShip, texture, "Diffuse"}}};
    sParam power{"Specular_Power", 0, {specularPower}};
    d.params.push_back(power);
    return {d};
}

sMesh Ship(int type)
{
    sMesh m;
    switch (type) {
    case 0:   // Medium Fighter: a short dart with straight wings
        AddBox(m, {0.0f, 0.0f, -0.15f}, {0.35f, 0.2f, 0.95f}, 1.0f);
        AddPyramid(m, {0.0f, 0.0f, 0.8f}, 0.35f, 0.2f, {0.0f, 0.0f, 1.35f}, 1.0f);
        AddBox(m, {0.0f, -0.05f, -0.5f}, {1.1f, 0.04f, 0.35f}, 1.0f);
        AddBox(m, {0.0f, 0.3f, -0.8f}, {0.04f, 0.25f, 0.25f}, 1.0f);
        break;
    case 1:   // Fast Fighter: long and narrow, swept wings far back
        AddBox(m, {0.0f, 0.3f, -0.5f}, {0.45f, 0.3f, 2.9f}, 0.5f);
        AddPyramid(m, {0.0f, 0.3f, 2.4f}, 0.45f, 0.3f, {0.0f, 0.25f, 3.5f}, 0.5f);
        AddBox(m, {0.0f, 0.3f, -1.8f}, {2.1f, 0.05f, 0.8f}, 0.5f);
        AddBox(m, {0.0f, 0.75f, 1.8f}, {0.2f, 0.15f, 0.3f}, 0.5f);
        break;
    case 2:   // Heavy Fighter: a broad body with two side pods
        AddBox(m, {0.0f, 0.2f, 0.0f}, {0.8f, 0.45f, 2.1f}, 0.5f);
        AddPyramid(m, {0.0f, 0.2f, 2.1f}, 0.8f, 0.45f, {0.0f, 0.1f, 2.9f}, 0.5f);
        AddBox(m, {1.15f, 0.0f, -0.3f}, {0.3f, 0.3f, 1.3f}, 0.5f);
        AddBox(m, {-1.15f, 0.0f, -0.3f}, {0.3f, 0.3f, 1.3f}, 0.5f);
        break;
    default:   // Freighter: a long cargo hull, bridge in front, engines behind
        AddBox(m, {0.0f, -0.9f, 5.0f}, {3.0f, 1.1f, 6.5f}, 0.25f);
        AddBox(m, {0.0f, -0.4f, 12.3f}, {1.5f, 0.6f, 0.8f}, 0.25f);
        AddBox(m, {1.4f, -0.1f, -2.0f}, {0.6f, 0.6f, 0.6f}, 0.25f);
        AddBox(m, {-1.4f, -0.1f, -2.0f}, {0.6f, 0.6f, 0.6f}, 0.25f);
        break;
    }
    return m;
}

sMesh Station()
{
    sMesh m;
    AddBox(m, {0.0f, 0.0f, 0.0f}, {25.0f, 25.0f, 25.0f}, 0.05f);
    AddBox(m, {0.0f, 0.0f, 0.0f}, {80.0f, 4.0f, 4.0f}, 0.05f);
    AddBox(m, {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 80.0f}, 0.05f);
    // The ring: eight segments around the hub.
    const float kPi = 3.14159265f;
    for (int k = 0; k < 8; ++k) {
        const float a = kPi * float(k) / 4.0f;
        const float c = std::cos(a), s = std::sin(a);
        AddBox(m, {80.0f * c, 0.0f, 80.0f * s}, {12.0f, 6.0f, 12.0f}, 0.05f);
    }
    return m;
}

sMesh Turret()
{
    sMesh m;
    AddBox(m, {0.0f, 0.1f, 0.0f}, {0.3f, 0.1f, 0.3f}, 2.0f);
    AddBox(m, {0.0f, 0.25f, 0.0f}, {0.18f, 0.1f, 0.2f}, 2.0f);
    AddBox(m, {0.0f, 0.25f, 0.55f}, {0.05f, 0.05f, 0.45f}, 2.0f);
    return m;
}

sMesh Missile()
{
    sMesh m;
    AddBox(m, {0.0f, 0.0f, -0.1f}, {0.08f, 0.08f, 0.6f}, 2.0f);
    AddPyramid(m, {0.0f, 0.0f, 0.5f}, 0.08f, 0.08f, {0.0f, 0.0f, 0.75f}, 2.0f);
    AddBox(m, {0.0f, 0.0f, -0.6f}, {0.25f, 0.02f, 0.1f}, 2.0f);
    AddBox(m, {0.0f, 0.0f, -0.6f}, {0.02f, 0.25f, 0.1f}, 2.0f);
    return m;
}

// The light-source object: a unit sphere (the sky scales it) with three
// added layers, effect0-2.
std::vector<sDesc> SunMaterial()
{
    sDesc d{kModelShader, "SunShader", {}, {}};
    for (uint32_t k = 0; k < 3; ++k)
        d.textures.push_back({kKindEffect, k, "Layer" + std::to_string(k)});
    return {d};
}

uint32_t Hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

const int kSize = 64;

// Hull paint: a base colour with darker panel lines, a stripe and a little
// deterministic grain.
std::vector<uint8_t> PanelTexture(uint8_t r, uint8_t g, uint8_t b, uint32_t seed)
{
    std::vector<uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float k = 0.85f + 0.15f * float(Hash(seed * 4096u + uint32_t(y * kSize + x)) & 255u) / 255.0f;
            if (x % 16 == 0 || y % 16 == 0)
                k *= 0.55f;
            const bool stripe = y >= 28 && y < 36;
            uint8_t* p = &rgba[(y * kSize + x) * 4];
            p[0] = uint8_t(std::min(255.0f, (stripe ? 220.0f : r) * k));
            p[1] = uint8_t(std::min(255.0f, (stripe ? 200.0f : g) * k));
            p[2] = uint8_t(std::min(255.0f, (stripe ? 60.0f : b) * k));
            p[3] = 255;
        }
    }
    return rgba;
}

// Sun layers: bright grain of different sizes in yellow, orange and red;
// the three are added, so each stays dim.
std::vector<uint8_t> SunTexture(int layer)
{
    static const float kTint[3][3] = {{0.55f, 0.5f, 0.25f}, {0.5f, 0.3f, 0.08f}, {0.4f, 0.15f, 0.05f}};
    const int cell = 4 << layer;
    std::vector<uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float n = 0.5f + 0.5f * float(Hash(uint32_t(layer * 7919 + (y / cell) * 64 + x / cell)) & 255u) / 255.0f;
            uint8_t* p = &rgba[(y * kSize + x) * 4];
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(255.0f * kTint[layer][c] * n);
            p[3] = 255;
        }
    }
    return rgba;
}

bool WritePng(const std::string& runfolder, const std::string& name, const std::vector<uint8_t>& rgba)
{
    return WriteAsset(runfolder, "data/texture/" + name, EncodePng(rgba, kSize, kSize));
}

} // namespace

bool GenerateModels(const std::string& runfolder)
{
    bool ok = true;
    static const float kSpecular[4] = {24.0f, 32.0f, 16.0f, 8.0f};
    static const uint8_t kPaint[7][3] = {{150, 160, 175}, {170, 60, 50}, {70, 95, 70},
                                         {150, 130, 95},  {120, 125, 135}, {80, 80, 85}, {210, 210, 205}};
    for (int type = 0; type < 4; ++type) {
        const std::string n = std::to_string(type);
        ok = WriteAsset(runfolder, "data/model/ship" + n + ".kmf",
                        WriteKmf(Ship(type), HullMaterial(uint32_t(type), kSpecular[type]), false)) && ok;
    }
    ok = WriteAsset(runfolder, "data/model/effect0.kmf", WriteKmf([] {
                        sMesh m;
                        AddSphere(m, 1.0f, 8, 16);
                        return m;
                    }(), SunMaterial(), false)) && ok;
    ok = WriteAsset(runfolder, "data/model/effect1.kmf", WriteKmf(Station(), HullMaterial(4, 12.0f), true)) && ok;
    ok = WriteAsset(runfolder, "data/model/effect3.kmf", WriteKmf(Turret(), HullMaterial(5, 24.0f), false)) && ok;
    ok = WriteAsset(runfolder, "data/model/effect4.kmf", WriteKmf(Missile(), HullMaterial(6, 32.0f), false)) && ok;
    for (int k = 0; k < 7; ++k)
        ok = WritePng(runfolder, "ship" + std::to_string(k) + ".png",
                      PanelTexture(kPaint[k][0], kPaint[k][1], kPaint[k][2], uint32_t(k + 1))) && ok;
    for (int layer = 0; layer < 3; ++layer)
        ok = WritePng(runfolder, "effect" + std::to_string(layer) + ".png", SunTexture(layer)) && ok;
    return ok;
}

} // namespace ASSETGEN
