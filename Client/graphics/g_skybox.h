#pragma once
// The star background of the in-space state: a cube around the camera, seen
// with the player's ship's orientation but never its position, so that it
// never comes closer. In the same step it sets the light vector from the
// planet's position trace and lets the universe draw the planets in this
// rotation-only view, then puts the ship's camera back. Filed by the
// in-space state for update and render at priority 3: after the user ship
// has set the camera, before the universe.
#include <vector>
#include <boost/shared_ptr.hpp>
#include "Client/graphics/g_shaderpramitem.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"
#include "Shared/math/m_matrix.h"

namespace PROCESSING { class cUniverse; }

namespace GRAPHICS {

class cModelBase;
class cStandardVBObject;

// The 36 cube vertices (six faces of two triangles; vertex k of face f is
// vertex 6f + k), position and texture coordinate as vertex format 2.
struct sSkyboxVertexs
{
    static constexpr int kFaces = 6;
    static constexpr int kVerticesPerFace = 6;
    static constexpr int kVertices = kFaces * kVerticesPerFace;

    explicit sSkyboxVertexs(float h);

    cVertex_T v[kVertices];
};
static_assert(sizeof(sSkyboxVertexs) == 720, "36 vertices of five floats");

class cSkybox : public PROCESSING::cRenderProcess, public PROCESSING::cMathProcess
{
public:
    static constexpr float kHalfSize = 3000.0f;
    // The light-source model sits this many times farther out than the
    // planet's position trace, and is tested against the frustum with this
    // radius.
    static constexpr float kLightDistance = 500.0f;
    static constexpr float kLightRadius = 30.0f;

    cSkybox();
    ~cSkybox() override;
    cSkybox(const cSkybox&) = delete;
    cSkybox& operator=(const cSkybox&) = delete;

    // Only while the current state has a user ship; nothing happens without.
    void Render() override;
    // Seconds since creation: they scroll the light source's textures.
    void Update(float dt) override;

    // The drawing of Render with the ship's world matrix (only its rotation
    // counts) and the universe of the state (may be null).
    void Draw(const MATH::cMatrix& shipworld, PROCESSING::cUniverse* universe);

    // The three texture transforms of the light source at `time` seconds:
    // "Tex0Transform", "Tex1Transform", "Tex2Transform" (matrices, range 0).
    static std::vector<cShaderPramItem> TextureTransforms(float time);
    // World matrix of the light-source model for the planet's trace
    // position: turned upright about x, placed kLightDistance times out.
    static MATH::cMatrix LightSourceWorld(const MATH::cVector3& trace);
    // True when the light source at `world` may be seen by the renderer's
    // frustum (its planes at the time of the call).
    static bool LightSourceVisible(const MATH::cMatrix& world);

    // Effect model 0 of the model manager, which owns it; null when it
    // could not be loaded (the light source is then not drawn).
    cModelBase* lightsource_;
    boost::shared_ptr<cStandardVBObject> cube_;
    float time_;
};

} // namespace GRAPHICS
