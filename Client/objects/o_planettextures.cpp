// The planet's generated surface: per face a fractal height field drawn on
// the graphics card, a weather map (low-frequency noise mixed with the
// latitude) and a normal map worked out here from both; per planet one
// colour lookup made from the kind's colour gradients. Deterministic: the
// same kind, seed, sides and grid give the same textures.
#include "Client/objects/o_planet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <boost/scoped_array.hpp>
#include <boost/scoped_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "Client/graphics/g_basicmodel.h"
#include "Client/graphics/g_gpuperlin.h"
#include "Client/graphics/g_rendertargettexture.h"
#include "Client/graphics/g_shader.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"

namespace OBJECTS {

namespace {

const float kPi = 3.14159265358979f;

// Height field: seven octaves from frequency 2.
const float kHeightFrequency = 2.0f;
const UINT kHeightOctaves = 7;
// Weather: three octaves from frequency 5.
const float kWeatherFrequency = 5.0f;
const UINT kWeatherOctaves = 3;
const float kPersistence = 0.6f;

const float kPolarMin = 0.01f;
const float kPolarMax = 0.99f;
// Height differences are tiny per texel; scaled by the side so a planet
// looks equally rough at every texture size.
const float kSlopeScale = 5.0f;
const float kSlopeMax = 127.0f;

const UINT kTable = cPlanet::kLookupSide;

// One resampled gradient entry: alpha, red, green, blue, bump, power.
struct sEntry
{
    float v[6];
};

// b f + a (1 - f), written so that equal ends give exactly that value:
// otherwise rows between keys that share a gradient would differ in the last
// bit, and a power of 30 could come out as 29.999998 and change the alpha.
float Mix(float a, float b, float f)
{
    return a + (b - a) * f;
}

sEntry Values(const cPerlinNoiseMap& s)
{
    return {{s.alpha_, s.red_, s.green_, s.blue_, s.bump_, s.power_}};
}

// The gradient at 256 evenly spaced positions 0..1, stepping in single
// precision as the rows do. Beyond the last stop the last segment goes on.
void Resample(const std::vector<cPerlinNoiseMap>& stops, float step, sEntry out[kTable])
{
    if (stops.size() < 2) {
        const sEntry e = stops.empty() ? sEntry{} : Values(stops[0]);
        std::fill(out, out + kTable, e);
        return;
    }
    const size_t last = stops.size() - 1;
    size_t j = 1;
    float t = 0.0f;
    for (UINT i = 0; i < kTable; ++i, t += step) {
        while (stops[j].position_ <= t && j != last)
            ++j;
        const float p0 = stops[j - 1].position_, p1 = stops[j].position_;
        // Two stops at one place mark a sharp edge; only the last pair can
        // be reached that way, and then the later stop holds.
        const float f = p1 != p0 ? (t - p0) / (p1 - p0) : 1.0f;
        const sEntry a = Values(stops[j - 1]), b = Values(stops[j]);
        for (int k = 0; k < 6; ++k)
            out[i].v[k] = Mix(a.v[k], b.v[k], f);
    }
}

DWORD Channel(float v, int shift)
{
    const int c = std::min(std::max(int(v * 255.0f), 0), 255);
    return DWORD(c) << shift;
}

// A stop list, written the way the tables are read: position, alpha, red,
// green, blue, bump.
std::vector<cPerlinNoiseMap> Gradient(std::initializer_list<std::initializer_list<float>> rows)
{
    std::vector<cPerlinNoiseMap> stops;
    for (const auto& r : rows) {
        const float* v = r.begin();
        stops.emplace_back(v[0], v[1], v[2], v[3], v[4], v[5]);
    }
    return stops;
}

void AddPair(std::vector<cPerlinNoiseMapType>& keys, float first, float second,
             const std::vector<cPerlinNoiseMap>& gradient)
{
    keys.emplace_back(first, gradient);
    keys.emplace_back(second, gradient);
}

// A managed one-channel copy of an A8R8G8B8 target's blue, which is all the
// planet effect reads of the height and weather maps, and that blue. The
// copy survives a device reset, which leaves a render target's contents
// undefined, at a quarter of the target's size.
GRAPHICS::cTextureObject KeepBlue(GRAPHICS::cRenderTargetTexture& target, std::vector<BYTE>& blue)
{
    const size_t count = size_t(target.width_) * target.height_;
    GRAPHICS::cTextureObject copy(target.width_, target.height_, D3DFMT_L8, 1);
    void* from = nullptr;
    void* to = nullptr;
    target.Lock(&from);
    copy.Lock(&to);
    const BYTE* texel = static_cast<const BYTE*>(from);
    BYTE* out = static_cast<BYTE*>(to);
    blue.resize(count);
    for (size_t k = 0; k < count; ++k)
        out[k] = texel[4 * k];
    std::memcpy(blue.data(), out, count);
    copy.Unlock();
    target.Unlock();
    return copy;
}

// The colour lookup depends on the kind alone: planets of one kind on one
// device share it while any of them lives.
boost::shared_ptr<GRAPHICS::cTextureObject> SharedLookup(DWORD kind, const DWORD* colour)
{
    static boost::weak_ptr<GRAPHICS::cTextureObject> shared[2];
    boost::weak_ptr<GRAPHICS::cTextureObject>& slot = shared[kind == cPlanet::KIND_GAS ? 1 : 0];
    boost::shared_ptr<GRAPHICS::cTextureObject> lookup = slot.lock();
    if (lookup && lookup->texture_ && lookup->texture_->device() == GRAPHICS::RenderDevice())
        return lookup;
    lookup.reset(new GRAPHICS::cTextureObject(kTable, kTable, D3DFMT_A8R8G8B8, 1));
    void* bits = nullptr;
    lookup->Lock(&bits);
    std::memcpy(bits, colour, kTable * kTable * sizeof(DWORD));
    lookup->Unlock();
    slot = lookup;
    return lookup;
}

// The application makes the noise tables at start-up; a planet made
// without them (a display built before start-up has) makes its own.
GRAPHICS::cGpuPerlin* Perlin(boost::scoped_ptr<GRAPHICS::cGpuPerlin>& own)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->perlin_)
        return res->perlin_.get();
    own.reset(new GRAPHICS::cGpuPerlin());
    return own.get();
}

} // namespace

void cPlanet::GenerateTextures()
{
    const UINT s = facetextureside_;

    // 1.
    std::vector<float> polar[2];
    BuildPolarMaps(polar);

    // 2.
    boost::scoped_ptr<GRAPHICS::cGpuPerlin> ownperlin;
    GRAPHICS::cGpuPerlin* perlin = Perlin(ownperlin);

    // 3. Every row of the tables is written.
    boost::scoped_array<DWORD> colour(new DWORD[kTable * kTable]);
    boost::scoped_array<float> bump(new float[kTable * kTable]);
    boost::scoped_array<BYTE> alpha(new BYTE[kTable * kTable]);
    BuildColourGradients(colour.get(), bump.get(), alpha.get());

    // 4.
    colourlookup_ = SharedLookup(kind_, colour.get());

    // 5, 6. The polar textures and the weather quad serve all six faces, and
    // the quad is in the vertex buffer before any face is drawn: a buffer
    // changed while drawings that read it are still queued would wait for
    // them all.
    GRAPHICS::cTextureObject polartextures[2] = {PolarTexture(polar[0]), PolarTexture(polar[1])};
    const boost::shared_ptr<GRAPHICS::cStandardVBObject> quad = WeatherQuad();
    const MATH::cMatrix offset = SeedOffset(seed_);
    // 7. Each face is read back as soon as it is drawn, so one set of
    // render targets serves all six. The maps are kept as managed copies,
    // which a device reset does not wipe as it would the targets.
    GRAPHICS::cRenderTargetTexture height(s, s, D3DFMT_A8R8G8B8);
    GRAPHICS::cRenderTargetTexture weathernoise(mapside_, mapside_, D3DFMT_A8R8G8B8);
    GRAPHICS::cRenderTargetTexture weather(mapside_, mapside_, D3DFMT_A8R8G8B8);
    std::vector<BYTE> heightfield, weatherfield;
    for (UINT f = 0; f < kFaces; ++f) {
        const MATH::cMatrix position = FaceRotation(f) * offset;
        perlin->RenderNoise(height, facemesh_, position, kHeightFrequency, kHeightOctaves, kPersistence);
        RenderWeatherMap(polartextures[f < 4 ? 0 : 1], position, quad, weathernoise, weather);
        noisemaps_.push_back(KeepBlue(height, heightfield));
        weathermaps_.push_back(KeepBlue(weather, weatherfield));
        BuildNormalMap(f, heightfield, weatherfield, bump.get(), alpha.get());
    }
}

void cPlanet::BuildNormalMap(UINT f, const std::vector<BYTE>& height, const std::vector<BYTE>& weather,
                             const float* bump, const BYTE* alpha)
{
    const UINT s = facetextureside_, m = mapside_;
    const UINT q = std::max(s / m, 1u);
    // A field byte b stands for b / 255; the tables' row and column of each
    // byte are worked out once, as the texels would work them out.
    float unit[256];
    size_t column[256], row[256];
    for (UINT b = 0; b < 256; ++b) {
        unit[b] = float(b) / 255.0f;
        column[b] = size_t(int(unit[b] * 255.0f));
        row[b] = column[b] * kTable;
    }
    // 7.2 The weather map is coarser; a face side that is not a multiple of
    // it must not read past its last row or column.
    std::vector<UINT> weathercolumn(s);
    for (UINT x = 0; x < s; ++x)
        weathercolumn[x] = std::min(x / q, m - 1);
    const float slope = kSlopeScale * float(s);
    void* bits = nullptr;
    normalmaps_[f].Lock(&bits);
    BYTE* out = static_cast<BYTE*>(bits);
    for (UINT y = 0; y < s; ++y) {
        const BYTE* here = height.data() + size_t(y) * s;
        const BYTE* below = y + 1 < s ? here + s : nullptr;
        const BYTE* weatherrow = weather.data() + size_t(std::min(y / q, m - 1)) * m;
        BYTE* t = out + 4 * size_t(y) * s;
        for (UINT x = 0; x < s; ++x, t += 4) {
            // 7.1
            const float h = unit[here[x]];
            float dx = x + 1 < s ? h - unit[here[x + 1]] : 0.0f;
            float dy = below ? h - unit[below[x]] : 0.0f;
            dx *= slope;
            dy *= slope;
            const size_t i = row[weatherrow[weathercolumn[x]]] + column[here[x]];
            // 7.3
            dx = std::min(std::max(dx * bump[i], -kSlopeMax), kSlopeMax);
            dy = std::min(std::max(dy * bump[i], -kSlopeMax), kSlopeMax);
            // 7.4
            const float z = std::min(std::max(255.0f - std::sqrt(dx * dx + dy * dy), 128.0f), 255.0f);
            // 7.5 Red the x slope, green the y slope, blue the z part.
            t[0] = BYTE(int(z));
            t[1] = BYTE(int(dy + 128.0f));
            t[2] = BYTE(int(dx + 128.0f));
            t[3] = alpha[i];
        }
    }
    normalmaps_[f].Unlock();
}

void cPlanet::BuildPolarMaps(std::vector<float> maps[2]) const
{
    const UINT m = mapside_, half = m / 2;
    const float h = float(half);
    for (int k = 0; k < 2; ++k) {
        std::vector<float>& map = maps[k];
        map.assign(size_t(m) * m, 0.0f);
        // 1. One quadrant.
        for (UINT b = 0; b < half; ++b) {
            for (UINT a = 0; a < half; ++a) {
                MATH::cVector3 d = k == 0 ? MATH::cVector3(h, float(a) - h, float(b) - h)
                                          : MATH::cVector3(float(a) - h, float(b) - h, h);
                d.Normalize();
                const float value = (2.0f / kPi) * (kPi / 2.0f - std::fabs(std::asin(-d.z)));
                map[size_t(b) * m + a] = std::min(std::max(value, kPolarMin), kPolarMax);
            }
        }
        // 2. Left to right.
        for (UINT b = 0; b < half; ++b)
            for (UINT a = 0; a < half; ++a)
                map[size_t(b) * m + (m - 1 - a)] = map[size_t(b) * m + a];
        // 3. Top to bottom.
        for (UINT b = 0; b < half; ++b)
            for (UINT a = 0; a < m; ++a)
                map[size_t(m - 1 - b) * m + a] = map[size_t(b) * m + a];
    }
}

GRAPHICS::cTextureObject cPlanet::PolarTexture(const std::vector<float>& polarmap) const
{
    // A polar map of the wrong size (not ours) reads as the equator.
    const UINT m = mapside_;
    GRAPHICS::cTextureObject polar(m, m, D3DFMT_L8, 1);
    void* bits = nullptr;
    polar.Lock(&bits);
    BYTE* texel = static_cast<BYTE*>(bits);
    for (size_t k = 0; k < size_t(m) * m; ++k)
        texel[k] = k < polarmap.size() ? BYTE(int(polarmap[k] * 255.0f)) : BYTE(int(kPolarMax * 255.0f));
    polar.Unlock();
    return polar;
}

boost::shared_ptr<GRAPHICS::cStandardVBObject> cPlanet::WeatherQuad()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    boost::shared_ptr<GRAPHICS::cStandardVBObject> quad;
    if (res && res->vertexbuffers_)
        quad = res->vertexbuffers_->AddObject(false, GRAPHICS::VERTEX_T, 6);
    if (quad)
        quad->SetTexturedQuadUV(0, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.1f);
    return quad;
}

void cPlanet::RenderWeatherMap(GRAPHICS::cTextureObject& polar, const MATH::cMatrix& position,
                               const boost::shared_ptr<GRAPHICS::cStandardVBObject>& quad,
                               GRAPHICS::cRenderTargetTexture& noise, GRAPHICS::cRenderTargetTexture& target)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    boost::scoped_ptr<GRAPHICS::cGpuPerlin> ownperlin;
    GRAPHICS::cGpuPerlin* perlin = Perlin(ownperlin);

    // 1.
    perlin->RenderNoise(noise, facemesh_, position, kWeatherFrequency, kWeatherOctaves, kPersistence);

    // 4. Placed in the static buffer when the target's scene begins.
    MATH::cMatrix proj;
    proj.SetOrthographic(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    target.BeginRender();
    // Its vertices are in the buffer now. Drawn here without the object's
    // own Draw, nothing else marks them so; left marked, every later scene
    // would copy the whole static buffer again and wait for the drawings
    // queued on it.
    if (quad && res->vertexbuffers_ && res->vertexbuffers_->GetVertexBuffer(quad->kind_))
        quad->changed_ = 0;
    try {
        if (quad && res->shaders_ && res->vertexbuffers_->GetVertexBuffer(quad->kind_)) {
            GRAPHICS::cShader* shader = res->shaders_->GetShader(kShader);
            shader->Begin(kind_ == KIND_GAS ? "GasWeatherShader" : "EarthWeatherShader");
            quad->SetVertexDeclaration();
            quad->SetStreamSource(0);
            shader->SetMatrix("Proj", proj);
            shader->SetTextureObject("Weather", &noise);
            shader->SetTextureObject("PolarMap", &polar);
            shader->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
        }
    } catch (...) {
        // The planet is not made, but the device must not stay in this
        // scene, drawing into a texture that is about to go.
        try {
            target.EndRender();
        } catch (...) {
        }
        throw;
    }
    target.EndRender();
}

void cPlanet::BuildColourGradients(DWORD* colour, float* bump, BYTE* alpha) const
{
    std::vector<cPerlinNoiseMapType> keys;
    if (kind_ == KIND_GAS)
        BuildGasColourTable(keys);
    else
        BuildEarthColourTable(keys);

    const float step = 1.0f / 255.0f;
    float lat = 0.0f;
    UINT row = 0;
    sEntry g0[kTable], g1[kTable];
    for (size_t k = 0; k + 1 < keys.size(); ++k) {
        // 1.
        Resample(keys[k].gradient_, step, g0);
        Resample(keys[k + 1].gradient_, step, g1);
        const float key0 = keys[k].key_, key1 = keys[k + 1].key_;
        // 2.
        while (lat < key1 && row < kTable) {
            const float g = key1 != key0 ? (lat - key0) / (key1 - key0) : 0.0f;
            for (UINT i = 0; i < kTable; ++i) {
                float v[6];
                for (int c = 0; c < 6; ++c)
                    v[c] = Mix(g0[i].v[c], g1[i].v[c], g);
                const size_t at = size_t(row) * kTable + i;
                colour[at] = Channel(v[0], 24) | Channel(v[1], 16) | Channel(v[2], 8) | Channel(v[3], 0);
                bump[at] = v[4];
                // The low byte on purpose: with every stop's power at 30 this
                // is 226 throughout, which the planet effect expects.
                alpha[at] = BYTE(int(v[5] * 255.0f) & 0xFF);
            }
            ++row;
            lat += step;
        }
    }
}

void cPlanet::BuildEarthColourTable(std::vector<cPerlinNoiseMapType>& keys)
{
    // Polar ice.
    AddPair(keys, 0.0f, 0.08f,
            Gradient({{0, 0.1f, 1, 1, 1, 0.01f}, {0.4f, 0.1f, 1, 1, 1, 0.01f}, {0.4f, 0.1f, 1, 1, 1, 0.01f},
                      {0.65f, 0.1f, 1, 1, 1, 0.01f}, {0.8f, 0.1f, 1, 1, 1, 0.5f}, {1, 0.1f, 1, 1, 1, 1}}));
    AddPair(keys, 0.15f, 0.23f,
            Gradient({{0, 0.1f, 0, 0, 0.3f, 0.01f}, {0.38f, 0.1f, 0, 0, 0.5f, 0.01f},
                      {0.4f, 0.1f, 0.2f, 0.3f, 0.7f, 0.01f}, {0.4f, 0.2f, 0.15f, 0.6f, 0.5f, 0.01f},
                      {0.45f, 0.5f, 0.15f, 0.4f, 0.1f, 0.01f}, {0.6f, 0.5f, 0.2f, 0.4f, 0.15f, 0.01f},
                      {0.65f, 0.3f, 0.6f, 0.3f, 0.2f, 0.01f}, {0.8f, 0.45f, 0.9f, 0.6f, 0.3f, 0.5f},
                      {0.85f, 0.35f, 0.8f, 0.8f, 0.8f, 0.5f}, {1, 0.3f, 1, 1, 1, 1}}));
    AddPair(keys, 0.38f, 0.5f,
            Gradient({{0, 0.1f, 0, 0, 0.3f, 0.01f}, {0.38f, 0.1f, 0, 0, 0.5f, 0.01f},
                      {0.4f, 0.1f, 0.2f, 0.2f, 0.7f, 0.01f}, {0.4f, 0.2f, 0.4f, 0.6f, 0.25f, 0.01f},
                      {0.6f, 0.2f, 0.5f, 0.7f, 0.3f, 0.01f}, {0.65f, 0.2f, 0.5f, 0.3f, 0.2f, 0.01f},
                      {0.8f, 0.45f, 0.9f, 0.6f, 0.3f, 0.5f}, {0.85f, 0.35f, 0.8f, 0.8f, 0.8f, 0.5f},
                      {1, 0.3f, 1, 1, 1, 1}}));
    AddPair(keys, 0.6f, 0.75f,
            Gradient({{0, 0.1f, 0, 0, 0.3f, 0.01f}, {0.38f, 0.1f, 0, 0, 0.5f, 0.01f},
                      {0.4f, 0.1f, 0.2f, 0.2f, 0.7f, 0.01f}, {0.4f, 0.2f, 0.2f, 0.6f, 0.2f, 0.01f},
                      {0.45f, 0.2f, 0.6f, 0.6f, 0.4f, 0.01f}, {0.6f, 0.2f, 0.7f, 0.7f, 0.5f, 0.01f},
                      {0.65f, 0.2f, 0.6f, 0.3f, 0.2f, 0.01f}, {0.8f, 0.45f, 0.9f, 0.6f, 0.3f, 0.5f},
                      {0.85f, 0.35f, 0.8f, 0.8f, 0.8f, 0.5f}, {1, 0.3f, 1, 1, 1, 1}}));
    // The equator; the last key lies above 1 so that all 256 rows fill.
    AddPair(keys, 0.8f, 1.01f,
            Gradient({{0, 0.1f, 0, 0, 0.3f, 0.01f}, {0.38f, 0.1f, 0, 0, 0.5f, 0.01f},
                      {0.4f, 0.1f, 0.2f, 0.2f, 0.7f, 0.01f}, {0.4f, 0.2f, 0.2f, 0.5f, 0.3f, 0.01f},
                      {0.45f, 0.2f, 0.8f, 0.8f, 0.5f, 0.01f}, {0.6f, 0.2f, 0.9f, 0.8f, 0.6f, 0.01f},
                      {0.65f, 0.2f, 0.6f, 0.3f, 0.2f, 0.01f}, {0.8f, 0.15f, 0.9f, 0.6f, 0.3f, 0.5f},
                      {0.85f, 0.15f, 0.8f, 0.8f, 0.8f, 0.5f}, {1, 0.1f, 1, 1, 1, 1}}));
}

void cPlanet::BuildGasColourTable(std::vector<cPerlinNoiseMapType>& keys)
{
    AddPair(keys, 0.0f, 0.1f,
            Gradient({{0, 0.2f, 0.8f, 0, 0.1f, 0.1f}, {0.5f, 0.2f, 0.9f, 0.6f, 0.1f, 0.1f},
                      {1, 0.2f, 0.6f, 0.4f, 0.1f, 1}}));
    AddPair(keys, 0.4f, 0.6f,
            Gradient({{0, 0.2f, 0.7f, 0, 0, 0.1f}, {0.5f, 0.2f, 0.6f, 0, 0, 0.1f}, {1, 0.2f, 0.7f, 0, 0, 1}}));
    AddPair(keys, 0.9f, 1.01f,
            Gradient({{0, 0.2f, 0.4f, 0, 0, 0.1f}, {0.5f, 0.2f, 0.3f, 0, 0, 0.1f}, {1, 0.2f, 0.3f, 0, 0, 1}}));
}

} // namespace OBJECTS
