#include "Client/graphics/g_skybox.h"

#include <cstring>

#include "Client/graphics/g_modelbase.h"
#include "Client/graphics/g_modelmanager.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_resource.h"
#include "Client/processing/p_spacestate.h"
#include "Client/processing/p_universe.h"
#include "Shared/math/m_visibility.h"

namespace GRAPHICS {

namespace {

const DWORD kSkyboxShader = 3;
const DWORD kTextureKindSkybox = 5;
const DWORD kSkyboxTexture = 0;
const float kHalfPi = 1.5707964f;
// Entry 1 of the universe's position traces is the planet: its direction
// is where the light comes from.
const size_t kLightTrace = 1;
// The light source is effect model 0.
const WORD kModelGroupEffects = 1;
const WORD kLightSourceModel = 0;

// Per face and vertex: signs of x, y, z (times the half size) and u, v.
struct sCorner { signed char x, y, z; unsigned char u, v; };
const sCorner kCube[sSkyboxVertexs::kVertices] = {
    // 0: z = -h
    {-1, -1, -1, 0, 0}, {1, -1, -1, 1, 0}, {1, 1, -1, 1, 1}, {-1, 1, -1, 0, 1}, {-1, -1, -1, 0, 0}, {1, 1, -1, 1, 1},
    // 1: x = -h
    {-1, 1, 1, 1, 1}, {-1, -1, 1, 1, 0}, {-1, -1, -1, 0, 0}, {-1, 1, 1, 1, 1}, {-1, -1, -1, 0, 0}, {-1, 1, -1, 0, 1},
    // 2: y = -h
    {-1, -1, -1, 0, 0}, {-1, -1, 1, 1, 0}, {1, -1, 1, 1, 1}, {1, -1, -1, 0, 1}, {-1, -1, -1, 0, 0}, {1, -1, 1, 1, 1},
    // 3: z = +h
    {-1, -1, 1, 1, 1}, {-1, 1, 1, 1, 0}, {1, 1, 1, 0, 0}, {-1, -1, 1, 1, 1}, {1, 1, 1, 0, 0}, {1, -1, 1, 0, 1},
    // 4: x = +h
    {1, 1, 1, 0, 0}, {1, 1, -1, 1, 0}, {1, -1, -1, 1, 1}, {1, -1, 1, 0, 1}, {1, 1, 1, 0, 0}, {1, -1, -1, 1, 1},
    // 5: y = +h
    {-1, 1, -1, 1, 1}, {1, 1, -1, 1, 0}, {1, 1, 1, 0, 0}, {-1, 1, -1, 1, 1}, {1, 1, 1, 0, 0}, {-1, 1, 1, 0, 1},
};

MATH::cMatrix Translation(float x, float y)
{
    MATH::cMatrix m;
    m(3, 0) = x;
    m(3, 1) = y;
    return m;
}

cShaderPramItem MatrixItem(const char* name, const MATH::cMatrix& m)
{
    cShaderPramItem item;
    item.pram_.name_ = name;
    item.pram_.type_ = cShaderPram::TYPE_MATRIX;
    std::memcpy(item.pram_.value_, m.m, sizeof m.m);
    item.rangeindex_ = 0;
    return item;
}

} // namespace

sSkyboxVertexs::sSkyboxVertexs(float h)
{
    for (int i = 0; i < kVertices; ++i) {
        const sCorner& c = kCube[i];
        v[i] = cVertex_T{c.x * h, c.y * h, c.z * h, float(c.u), float(c.v)};
    }
}

cSkybox::cSkybox() : lightsource_(nullptr), time_(0.0f)
{
    const sSkyboxVertexs vertexs(kHalfSize);
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (res && res->vertexbuffers_)
        cube_ = res->vertexbuffers_->AddObject(false, VERTEX_T, sSkyboxVertexs::kVertices);
    if (cube_ && cube_->vertices_.size() == sizeof vertexs)
        std::memcpy(cube_->GetVertexData(), &vertexs, sizeof vertexs);
    if (res && res->models_)
        lightsource_ = res->models_->GetModel(kModelGroupEffects, kLightSourceModel);
}

cSkybox::~cSkybox()
{
}

void cSkybox::Update(float dt)
{
    time_ += dt;
}

void cSkybox::Render()
{
    PROCESSING::cSpaceState* state = PROCESSING::SpaceState();
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!state || !state->usership_ || !res->render_)
        return;
    // The user ship has just set the camera: the inverse of its rigid world
    // matrix, whose rotation is the transpose of the ship's.
    Draw(res->render_->view_.TransposeRotation(), state->universe_.get());
}

void cSkybox::Draw(const MATH::cMatrix& shipworld, PROCESSING::cUniverse* universe)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->render_)
        return;
    cRender* render = res->render_.get();
    const MATH::cMatrix camera = render->view_;

    // 1. The inverse of the ship's rotation, camera at the origin.
    MATH::cMatrix view = shipworld.TransposeRotation();
    view.SetTranslation(MATH::cVector3());
    render->SetViewMatrix(view);

    // 2, 3. The cube, face by face. Placed in the static buffer at the start
    // of the frame; until then (or if it did not fit) there is nothing to draw.
    cVertexBufferManager* buffers = res->vertexbuffers_.get();
    const DWORD kind = cube_ ? cube_->kind_ : 0;
    if (cube_ && res->shaders_ && buffers && buffers->GetVertexBuffer(kind) &&
        cube_->offset_ <= buffers->capacity_[kind] && cube_->Bytes() <= buffers->capacity_[kind] - cube_->offset_) {
        cube_->SetStreamSource(0);
        cube_->SetVertexDeclaration();
        cShader* shader = res->shaders_->GetShader(kSkyboxShader);
        shader->Begin("SkyboxShader");
        shader->SetMatrix("ModelViewProj", view * render->projection_);
        for (int f = 0; f < sSkyboxVertexs::kFaces; ++f) {
            shader->SetTexture("Diffuse", kTextureKindSkybox, kSkyboxTexture);
            shader->DrawPrimitive(D3DPT_TRIANGLELIST, UINT(f * sSkyboxVertexs::kVerticesPerFace), 2);
        }
    }

    // 4-6. The light: only once the server has told where the planet is
    // (a place that is no number tells nothing; the light stays as it was).
    if (universe && universe->traces_.size() > kLightTrace && universe->traces_[kLightTrace].Placed()) {
        const MATH::cVector3 trace = universe->traces_[kLightTrace].position;
        MATH::cVector3 light = trace;
        light.Normalize();
        render->light_ = light;
        const MATH::cMatrix world = LightSourceWorld(trace);
        if (lightsource_ && LightSourceVisible(world)) {
            const std::vector<cShaderPramItem> transforms = TextureTransforms(time_);
            lightsource_->Render(&world, &transforms, nullptr);
        }
    }

    // 7. Planets in the same rotation-only view.
    if (universe)
        universe->RenderPlanets();

    // 8. The ship's own camera again, for the rest of the world.
    render->SetViewMatrix(camera);
}

std::vector<cShaderPramItem> cSkybox::TextureTransforms(float time)
{
    std::vector<cShaderPramItem> items;
    items.push_back(MatrixItem("Tex0Transform", Translation(time / 142.0f, 0.0f)));
    items.push_back(MatrixItem("Tex1Transform", Translation(0.0f, time / 129.0f)));
    items.push_back(MatrixItem("Tex2Transform", Translation(-time / 120.0f, -time / 114.0f)));
    return items;
}

MATH::cMatrix cSkybox::LightSourceWorld(const MATH::cVector3& trace)
{
    MATH::cMatrix world;
    world.SetRotationX(kHalfPi);
    world.SetTranslation(trace);
    world.GetTranslation() *= kLightDistance;
    return world;
}

bool cSkybox::LightSourceVisible(const MATH::cMatrix& world)
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    if (!res || !res->render_)
        return false;
    return MATH::SphereInFrustum(world.GetTranslation(), kLightRadius, res->render_->frustum_) != 0;
}

} // namespace GRAPHICS
