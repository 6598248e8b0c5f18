#include "Client/objects/o_planet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Client/fileio/f_modelloader.h"
#include "Client/graphics/g_basicmodel.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shaderpramitem.h"
#include "Client/graphics/g_shadertextureitem.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"
#include "Shared/math/m_visibility.h"

namespace OBJECTS {

namespace {

const float kPi = 3.14159265358979f;
// The face square sits just inside the unit cube, so that its corners meet
// the neighbouring faces' without a gap once pushed onto the sphere.
const float kFaceDepth = 0.999f;

struct sFaceVertex
{
    MATH::cVector3 position;
    MATH::cVector3 normal;
    float u, v;
};
static_assert(sizeof(sFaceVertex) == 32, "the face mesh is made in vertex format 4");

GRAPHICS::cShaderPram FloatPram(const char* name, float value)
{
    GRAPHICS::cShaderPram p;
    p.name_ = name;
    p.type_ = GRAPHICS::cShaderPram::TYPE_FLOAT;
    p.value_[0] = value;
    return p;
}

GRAPHICS::cShaderPram VectorPram(const char* name, float x, float y, float z, float w)
{
    GRAPHICS::cShaderPram p;
    p.name_ = name;
    p.type_ = GRAPHICS::cShaderPram::TYPE_VECTOR_FIRST;
    p.value_[0] = x;
    p.value_[1] = y;
    p.value_[2] = z;
    p.value_[3] = w;
    return p;
}

GRAPHICS::cShaderTextureItem TextureItem(const char* name, GRAPHICS::cTextureObject* texture)
{
    GRAPHICS::cShaderTextureItem item(0);
    item.pram_.name_ = name;
    item.pram_.source_ = GRAPHICS::cTexturePram::kSourceObject;
    item.pram_.textureobject_ = texture;
    return item;
}

// Keeps a value the caller gave within what the textures and the mesh can
// take, with a log line when it had to be changed.
unsigned Clamped(unsigned value, unsigned lo, unsigned hi, const char* what)
{
    const unsigned v = std::min(std::max(value, lo), hi);
    if (v != value)
        PROCESSING::LogLine(__FILE__, __LINE__,
                            std::string("Planet ") + what + " " + std::to_string(value) + " out of range, using " +
                                std::to_string(v));
    return v;
}

// Whether the upper 3 x 3 of m turns without scaling or mirroring, within
// rounding: only then do distances and facing carry over from the model.
bool Rigid(const MATH::cMatrix& m)
{
    const float* a = m.m;
    for (int i = 0; i < 3; ++i) {
        for (int j = i; j < 3; ++j) {
            const float d = a[4 * i] * a[4 * j] + a[4 * i + 1] * a[4 * j + 1] + a[4 * i + 2] * a[4 * j + 2];
            if (std::fabs(d - (i == j ? 1.0f : 0.0f)) > 1e-3f)
                return false;
        }
    }
    const float det = a[0] * (a[5] * a[10] - a[6] * a[9]) - a[1] * (a[4] * a[10] - a[6] * a[8]) +
                      a[2] * (a[4] * a[9] - a[5] * a[8]);
    return det > 0.0f;
}

} // namespace

cPlanet::sView::sView(const MATH::cMatrix& world, float size, UINT grid)
    : judged(false), cull(false), seen(true), planes()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    const GRAPHICS::cRender* render = res ? res->render_.get() : nullptr;
    modelview = render ? world * render->view_ : world;
    // 1. Only a rigid placement of a planet of some size is judged; anything
    // else is drawn whole.
    if (!render || !(size > 0.0f) || !std::isfinite(size) || !Rigid(modelview))
        return;
    const MATH::cVector3 centre = modelview.GetTranslation();
    radius = size;
    MATH::FrustumPlanesFromMatrix(render->projection_, planes);
    for (MATH::sPlane& p : planes) {
        const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if (!(length > 0.0f) || !std::isfinite(length))
            return;
        p = {p.a / length, p.b / length, p.c / length, p.d / length};
    }
    judged = true;

    // 2. The sphere wholly beyond one plane of the view: every triangle of
    // it, lying inside the sphere, is clipped away.
    for (const MATH::sPlane& p : planes) {
        if (p.a * centre.x + p.b * centre.y + p.c * centre.z + p.d < -radius * 1.01f) {
            seen = false;
            return;
        }
    }

    // 3. Facing needs a perspective camera outside the sphere.
    const float* proj = render->projection_.m;
    eye = -centre / radius;
    if (!(proj[11] > 0.0f) || proj[15] != 0.0f || eye.LengthSquared() <= 1.0f)
        return;
    // Each triangle's plane lies at least the cosine of twice a cell's angle
    // from the centre.
    const float cell = 2.0f * std::atan(2.0f / float(std::max<UINT>(grid, 1)));
    nearest = std::cos(std::min(cell, kFaceCone));
    cull = true;
}

bool cPlanet::sView::Turns(const MATH::cVector3& axis, float cone) const
{
    // The camera at the origin: a triangle shows its front when its normal
    // n has n . eye above its plane's distance. Over a cone about `axis`
    // n . eye is at most |eye| cos(max(0, angle(axis, eye) - cone)).
    const float length = std::sqrt(eye.LengthSquared());
    const float c = std::min(std::max(axis.Dot(eye) / (std::sqrt(axis.LengthSquared()) * length), -1.0f), 1.0f);
    const float apart = std::max(std::acos(c) - cone, 0.0f);
    return length * std::cos(apart) > nearest;
}

bool cPlanet::sView::Faces(const MATH::cMatrix& face) const
{
    // The face's axis is its model z.
    return !cull || Turns(MATH::cVector3(face.m[8], face.m[9], face.m[10]), kFaceCone);
}

bool cPlanet::sView::Shows(const MATH::cMatrix& face, const sBand& band) const
{
    if (!judged)
        return true;
    const MATH::cVector3 centre = (band.centre * radius) * face + face;
    for (const MATH::sPlane& p : planes)
        if (p.a * centre.x + p.b * centre.y + p.c * centre.z + p.d < -band.radius * radius * 1.01f)
            return false;
    return !cull || Turns(band.axis * face, band.cone);
}

std::vector<cPlanet::sBand> cPlanet::Bands(UINT grid)
{
    const UINT n = std::min<UINT>(std::max<UINT>(grid, 1), kMaxGrid), count = std::min(n, kBands);
    std::vector<sBand> bands;
    for (UINT b = 0; b < count; ++b) {
        const UINT r0 = n * b / count, r1 = n * (b + 1) / count;   // cell rows r0 .. r1 - 1
        sBand band;
        band.firsttriangle = 2 * n * r0;
        band.triangles = 2 * n * (r1 - r0);
        band.firstvertex = r0 * (n + 1);
        band.vertices = (r1 - r0 + 1) * (n + 1);
        // The vertices of rows r0 .. r1, as the face mesh places them.
        std::vector<MATH::cVector3> points;
        MATH::cVector3 sum(0, 0, 0), lo(2, 2, 2), hi(-2, -2, -2);
        for (UINT r = r0; r <= r1; ++r) {
            for (UINT c = 0; c <= n; ++c) {
                MATH::cVector3 p(1.0f - 2.0f * float(c) / float(n), 1.0f - 2.0f * float(r) / float(n), kFaceDepth);
                p.Normalize();
                points.push_back(p);
                sum += p;
                lo = MATH::cVector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                hi = MATH::cVector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
            }
        }
        band.axis = sum;
        band.axis.Normalize();
        band.centre = (lo + hi) * 0.5f;
        float widest = 0.0f, farthest = 0.0f;
        for (const MATH::cVector3& p : points) {
            widest = std::max(widest, std::acos(std::min(std::max(p.Dot(band.axis), -1.0f), 1.0f)));
            farthest = std::max(farthest, std::sqrt(MATH::LengthSquared(p - band.centre)));
        }
        // A triangle's plane turns towards the middle of its corners, inside
        // their cone; a little more is allowed for rounding.
        band.cone = widest + 0.01f;
        band.radius = farthest * 1.001f;
        bands.push_back(band);
    }
    return bands;
}

cPlanet::cPlanet()
    : kind_(KIND_EARTH), id_(0), facetextureside_(0), mapside_(0), size_(0.0f), grid_(0), seed_(0)
{
}

cPlanet::cPlanet(unsigned id, unsigned kind, unsigned seed, float size) : cPlanet()
{
    Construct(id, kind, seed, kFaceTextureSide, kMapSide, size, kGrid);
}

cPlanet::cPlanet(unsigned id, unsigned kind, unsigned seed, unsigned facetextureside, unsigned mapside, float size,
                 unsigned grid)
    : cPlanet()
{
    Construct(id, kind, seed, facetextureside, mapside, size, grid);
}

void cPlanet::Construct(unsigned id, unsigned kind, unsigned seed, unsigned facetextureside, unsigned mapside,
                        float size, unsigned grid)
{
    // 1. The kind and size may come from the server; the sides and grid from
    // code. None of them may break the generation below. A kind other than
    // the gas giant is made and drawn earth-like. The size is kept as sent:
    // generation does not use it, and Draw leaves out a size that is no
    // number.
    id_ = id;
    kind_ = kind;
    seed_ = seed;
    if (kind != KIND_EARTH && kind != KIND_GAS)
        PROCESSING::LogLine(__FILE__, __LINE__, "Planet kind " + std::to_string(kind) + " unknown, drawn earth-like");
    size_ = size;
    if (!std::isfinite(size))
        PROCESSING::LogLine(__FILE__, __LINE__, "Planet size is not a finite number, the planet is not drawn");
    facetextureside_ = Clamped(facetextureside, kMinSide, kMaxSide, "face texture side");
    mapside_ = Clamped(mapside, kMinSide, kMaxSide, "map side");
    // The polar maps are built a quadrant at a time and mirrored.
    if (mapside_ % 2) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Planet map side " + std::to_string(mapside_) + " is odd, using " +
                                                    std::to_string(mapside_ - 1));
        --mapside_;
    }
    grid_ = Clamped(grid, 1, kMaxGrid, "grid");

    // 2.
    for (UINT f = 0; f < kFaces; ++f)
        normalmaps_.push_back(
            GRAPHICS::cTextureObject(facetextureside_, facetextureside_, D3DFMT_A8R8G8B8, 0));

    // 3.
    BuildFaceMesh();
    GenerateTextures();
}

cPlanet::~cPlanet()
{
    colourlookup_.reset();
    normalmaps_.clear();
    weathermaps_.clear();
    noisemaps_.clear();
    facemesh_.reset();
}

void cPlanet::Render()
{
    Draw(&movement_.world_, size_);
}

void cPlanet::Update(float dt)
{
    movement_.angularvelocity_.x = kSpin;
    movement_.Update(dt);
}

const MATH::cMatrix& cPlanet::WorldMatrix() const
{
    return movement_.world_;
}

MATH::cMatrix cPlanet::FaceRotation(UINT face)
{
    MATH::cMatrix r;
    if (face < 4)
        r.SetRotationY(float(face) * kPi / 2.0f);
    else if (face == 4)
        r.SetRotationX(3.0f * kPi / 2.0f);
    else if (face == 5)
        r.SetRotationX(kPi / 2.0f);
    return r;
}

MATH::cMatrix cPlanet::SeedOffset(DWORD seed)
{
    MATH::cMatrix t;
    t.SetTranslation(MATH::cVector3(float(seed & 255), float((seed >> 8) & 255), float((seed >> 16) & 255)));
    return t;
}

void cPlanet::BuildFaceMesh()
{
    const DWORD n = std::min<DWORD>(std::max<DWORD>(grid_, 1), kMaxGrid);
    const DWORD side = n + 1;
    boost::shared_ptr<GRAPHICS::cBasicModel> mesh(new GRAPHICS::cBasicModel());

    // 1.
    mesh->spare_ = 0;
    mesh->flags_ = 0;
    mesh->trianglecount_ = 2 * n * n;
    mesh->vertexcount_ = side * side;
    mesh->vertexformat_ = GRAPHICS::VERTEX_NT;
    mesh->vertexstride_ = GRAPHICS::VertexStride(GRAPHICS::VERTEX_NT);
    mesh->rangecount_ = 1;
    mesh->ranges_.reset(new GRAPHICS::sAttributeRange[1]);
    mesh->ranges_[0] = {0, 0, mesh->trianglecount_, 0, mesh->vertexcount_};

    // 2.
    GRAPHICS::cShaderDesc desc;
    desc.shader_ = kShader;
    desc.technique_ = "PlanetShader";
    desc.prams_.push_back(FloatPram("Planetsize", size_));
    desc.prams_.push_back(FloatPram("Specular_Power", 30.0f));
    desc.prams_.push_back(VectorPram("Diffuse_Material", 1.0f, 1.0f, 1.0f, 1.0f));
    desc.prams_.push_back(VectorPram("Specular_Material", 0.8f, 0.8f, 0.8f, 0.8f));
    mesh->materials_.resize(1);
    mesh->materials_[0].descs_.push_back(desc);

    // 3.
    mesh->vertices_.reset(new BYTE[size_t(mesh->vertexcount_) * sizeof(sFaceVertex)]);
    sFaceVertex* v = reinterpret_cast<sFaceVertex*>(mesh->vertices_.get());
    const float fn = float(n);
    for (DWORD r = 0; r <= n; ++r) {
        for (DWORD c = 0; c <= n; ++c) {
            MATH::cVector3 p(1.0f - 2.0f * float(c) / fn, 1.0f - 2.0f * float(r) / fn, kFaceDepth);
            p.Normalize();
            sFaceVertex& out = v[r * side + c];
            out.position = p;
            out.normal = p;
            out.u = 1.0f - float(c) / fn;
            out.v = 1.0f - float(r) / fn;
        }
    }

    // 4.
    mesh->indices_.reset(new BYTE[size_t(mesh->trianglecount_) * 3 * sizeof(WORD)]);
    WORD* index = reinterpret_cast<WORD*>(mesh->indices_.get());
    for (DWORD i = 0; i < n; ++i) {
        for (DWORD j = 0; j < n; ++j) {
            const WORD a = WORD(side * i + j);
            const WORD b = WORD(side * (i + 1) + j);
            *index++ = a;
            *index++ = WORD(a + 1);
            *index++ = WORD(b + 1);
            *index++ = b;
            *index++ = a;
            *index++ = WORD(b + 1);
        }
    }

    // 5.
    FILEIO::cModelLoader::ComputeTangents(mesh.get());
    FILEIO::cModelLoader::CreateBuffers(mesh.get());
    mesh->ComputeBounds();
    facemesh_ = mesh;
    bands_ = Bands(n);
}

void cPlanet::Draw(const MATH::cMatrix* world, float size)
{
    // A size that is no finite number puts no vertex anywhere: nothing to
    // draw.
    if (!facemesh_ || !std::isfinite(size))
        return;
    const MATH::cMatrix w = world ? *world : MATH::cMatrix();

    // 2-4. A planet is drawn only once it has every face's textures. The
    // effect culls the faces' back sides and the view clips what lies
    // outside it: a face or a run of its rows that can only be turned away
    // or outside, or a planet outside the view, would draw nothing and is
    // not sent.
    const UINT faces = UINT(std::min({noisemaps_.size(), weathermaps_.size(), normalmaps_.size(), size_t(kFaces)}));
    if (faces < kFaces || !colourlookup_)
        return;
    const sView view(w, size, grid_);
    if (!view.seen)
        return;
    for (UINT f = 0; f < kFaces; ++f) {
        const MATH::cMatrix face = FaceRotation(f) * view.modelview;
        if (!view.Faces(face))
            continue;
        // Neighbouring bands that show are drawn as one run.
        size_t b = 0;
        while (b < bands_.size()) {
            if (!view.Shows(face, bands_[b])) {
                ++b;
                continue;
            }
            size_t e = b + 1;
            while (e < bands_.size() && view.Shows(face, bands_[e]))
                ++e;
            if (b == 0 && e == bands_.size()) {
                DrawFace(f, w, size);
            } else {
                const sBand& first = bands_[b];
                const sBand& last = bands_[e - 1];
                DrawRows(f, w, size, first.firsttriangle, last.firsttriangle + last.triangles - first.firsttriangle,
                         first.firstvertex, last.firstvertex + last.vertices - first.firstvertex);
            }
            b = e;
        }
        if (bands_.empty())
            DrawFace(f, w, size);
    }
}

void cPlanet::DrawRows(UINT face, const MATH::cMatrix& world, float size, DWORD firsttriangle, DWORD triangles,
                       DWORD firstvertex, DWORD vertices)
{
    // The mesh's one range narrowed for this draw, then put back.
    GRAPHICS::sAttributeRange& range = facemesh_->ranges_[0];
    const GRAPHICS::sAttributeRange whole = range;
    range.facestart = firsttriangle;
    range.facecount = triangles;
    range.vertexstart = firstvertex;
    range.vertexcount = vertices;
    try {
        DrawFace(face, world, size);
    } catch (...) {
        range = whole;
        throw;
    }
    range = whole;
}

void cPlanet::DrawFace(UINT face, const MATH::cMatrix& world, float size)
{
    if (!facemesh_ || face >= kFaces || face >= noisemaps_.size() || face >= weathermaps_.size() ||
        face >= normalmaps_.size() || !colourlookup_)
        return;
    // 1.
    std::vector<GRAPHICS::cShaderPramItem> prams(1);
    prams[0].pram_ = FloatPram("Planetsize", size);
    prams[0].rangeindex_ = 0;
    const std::vector<GRAPHICS::cShaderTextureItem> textures = {
        TextureItem("Diffuse", &noisemaps_[face]), TextureItem("Weather", &weathermaps_[face]),
        TextureItem("Normal", &normalmaps_[face]), TextureItem("NoiseMap", colourlookup_.get())};
    const MATH::cMatrix turned = FaceRotation(face) * world;
    facemesh_->Render(&turned, &prams, &textures);
}

} // namespace OBJECTS
