#pragma once
// A procedurally textured planet. It has no model file: one patch mesh, a
// cube face pushed onto the unit sphere, is drawn six times with a rotation
// per face, each face with its own generated height field, weather map and
// normal map, and one colour lookup shared by all faces. Everything is made
// in the constructor, so a planet is either complete or not made at all.
// The universe owns the planets of the current system and draws them as
// part of the far background; the navigation displays make their own,
// smaller ones.
#include <string>
#include <vector>
#include <boost/shared_ptr.hpp>
#include "Client/graphics/g_textureobject.h"
#include "Client/objects/o_perlinnoisemaptype.h"
#include "Client/processing/p_mathprocess.h"
#include "Client/processing/p_renderprocess.h"
#include "Shared/math/m_matrix.h"
#include "Shared/math/m_plane.h"
#include "Shared/math/m_thrustmovement.h"
#include "platform/win32/w32_types.h"

namespace GRAPHICS {
class cBasicModel;
class cRenderTargetTexture;
class cStandardVBObject;
} // namespace GRAPHICS

namespace OBJECTS {

class cPlanet : public PROCESSING::cRenderProcess, public PROCESSING::cMathProcess
{
public:
    enum { KIND_EARTH = 0, KIND_GAS = 1 };
    static constexpr UINT kFaces = 6;
    static constexpr DWORD kShader = 7;
    // What the status processor's planets are made with.
    static constexpr UINT kFaceTextureSide = 512;
    static constexpr UINT kMapSide = 256;
    static constexpr UINT kGrid = 40;
    // The colour lookup is indexed by weather (row) and height (column).
    static constexpr UINT kLookupSide = 256;
    // (N + 1)^2 vertices must be reachable by 16-bit indices.
    static constexpr UINT kMaxGrid = 255;
    // GL 3.3 guarantees 1024 texels a side; our largest planet uses 512.
    static constexpr UINT kMinSide = 2;
    static constexpr UINT kMaxSide = 1024;
    // Spin about the planet's x axis, radians per second.
    static constexpr float kSpin = 0.1f;

    // For the status processor: face texture side 512, map side 256, grid 40.
    cPlanet(unsigned id, unsigned kind, unsigned seed, float size);
    // For the navigation displays, which use smaller textures and a coarser
    // mesh. Sides are clamped to kMinSide..kMaxSide (the map side made even)
    // and the grid to 1..kMaxGrid, with a log line.
    cPlanet(unsigned id, unsigned kind, unsigned seed, unsigned facetextureside, unsigned mapside, float size,
            unsigned grid);
    ~cPlanet() override;

    // Draw(the movement's world matrix, size).
    void Render() override;
    // Spins about x at kSpin whatever the angular velocity was, then moves.
    void Update(float dt) override;

    // Where the planet's own movement places it.
    virtual const MATH::cMatrix& WorldMatrix() const;
    // The six faces with `world` (null: identity) and `size` as
    // "Planetsize". The universe passes a matrix moved relative to the
    // player and a size times 1000.
    // Faces that cannot be seen are left out (see sView); a size that is no
    // finite number draws nothing. A negative size is drawn as it comes.
    virtual void Draw(const MATH::cMatrix* world, float size);
    // Face `face` alone with `world` and `size`, seen or not.
    void DrawFace(UINT face, const MATH::cMatrix& world, float size);
    // The same for triangles firsttriangle .. + triangles of the face mesh,
    // which use vertices firstvertex .. + vertices.
    void DrawRows(UINT face, const MATH::cMatrix& world, float size, DWORD firsttriangle, DWORD triangles,
                  DWORD firstvertex, DWORD vertices);

    // Face f's turn: faces 0 to 3 about Y by f quarter turns, face 4 about X
    // by 3/2 pi, face 5 about X by pi/2. Drawing and generation use the same
    // turns, so texture f matches face f. Identity for f > 5.
    static MATH::cMatrix FaceRotation(UINT face);
    // The noise offset of a seed: its three low bytes as x, y, z.
    static MATH::cMatrix SeedOffset(DWORD seed);

    void BuildFaceMesh();
    void GenerateTextures();
    // Latitude per texel, 1 at the equator and 0 at the poles, clamped to
    // 0.01..0.99: maps[0] for the four side faces, maps[1] for the poles.
    // Each map is resized to mapside_ x mapside_.
    void BuildPolarMaps(std::vector<float> maps[2]) const;
    // One face's weather map into `target`, with a polar texture and a
    // weather quad that serve all faces, its own noise drawn into `noise`;
    // both targets of the map side.
    void RenderWeatherMap(GRAPHICS::cTextureObject& polar, const MATH::cMatrix& position,
                          const boost::shared_ptr<GRAPHICS::cStandardVBObject>& quad,
                          GRAPHICS::cRenderTargetTexture& noise, GRAPHICS::cRenderTargetTexture& target);
    // A polar map as an L8 texture of the map side (one of the wrong size
    // reads as the equator).
    GRAPHICS::cTextureObject PolarTexture(const std::vector<float>& polarmap) const;
    // The quad the weather maps are drawn with, in the static vertex buffer
    // (null without vertex buffers).
    static boost::shared_ptr<GRAPHICS::cStandardVBObject> WeatherQuad();
    // Face f's normal map from its height and weather fields (bytes, 255
    // standing for 1) and the bump and alpha tables.
    void BuildNormalMap(UINT f, const std::vector<BYTE>& height, const std::vector<BYTE>& weather,
                        const float* bump, const BYTE* alpha);
    // 256 x 256 each: colour (A8R8G8B8), normal-map strength and alpha, row
    // = weather, column = height.
    void BuildColourGradients(DWORD* colour, float* bump, BYTE* alpha) const;
    static void BuildEarthColourTable(std::vector<cPerlinNoiseMapType>& keys);
    static void BuildGasColourTable(std::vector<cPerlinNoiseMapType>& keys);

    boost::shared_ptr<GRAPHICS::cBasicModel> facemesh_;
    DWORD kind_;   // 0 earth-like, 1 gas giant; others are drawn earth-like
    DWORD id_;     // the server's planet id
    // "Diffuse" and "Weather": drawn into render targets, then kept as
    // managed one-channel (D3DFMT_L8) copies of the targets' blue, the only
    // channel the effect reads, so that a device reset does not wipe them.
    std::vector<GRAPHICS::cTextureObject> noisemaps_;
    std::vector<GRAPHICS::cTextureObject> weathermaps_;
    std::vector<GRAPHICS::cTextureObject> normalmaps_;   // "Normal"
    // "NoiseMap": the same for every planet of a kind, so shared by them.
    boost::shared_ptr<GRAPHICS::cTextureObject> colourlookup_;
    DWORD facetextureside_;   // noise and normal maps
    DWORD mapside_;           // weather and polar maps
    float size_;              // "Planetsize"
    DWORD grid_;              // mesh cells along a face edge
    DWORD seed_;              // its three low bytes offset the noise
    MATH::cThrustMovement movement_;

    // A run of whole cell rows of the face mesh, a contiguous range of its
    // triangles, with what bounds it on the unit sphere: the cone its
    // triangles turn within and a sphere around its vertices.
    struct sBand
    {
        DWORD firsttriangle, triangles, firstvertex, vertices;
        MATH::cVector3 axis;   // unit
        float cone;            // radians
        MATH::cVector3 centre;
        float radius;
    };
    // The face mesh's rows in up to kBands bands, top row first.
    static constexpr UINT kBands = 20;
    static std::vector<sBand> Bands(UINT grid);
    std::vector<sBand> bands_;   // of the face mesh

    // What of a planet the camera can see: whether any of it is in the view,
    // and which faces and bands of a face can turn their front to the
    // camera. The planet effect culls back sides and the view clips what
    // lies outside it, so what cannot be seen draws nothing.
    struct sView
    {
        // A face's triangles turn no further than this from its axis, in
        // radians: its corners lie 54.8 degrees (0.956) out.
        static constexpr float kFaceCone = 0.97f;
        // Placed by `world` (the face rotation not yet applied), drawn
        // `size` large on a mesh of `grid` cells, seen by the renderer's
        // camera.
        sView(const MATH::cMatrix& world, float size, UINT grid);
        // `face`: the face's rotation times modelview.
        bool Faces(const MATH::cMatrix& face) const;
        bool Shows(const MATH::cMatrix& face, const sBand& band) const;

        MATH::cMatrix modelview;   // world x view
        bool judged;               // false: everything is drawn
        bool cull;                 // false: every face and band turns to the camera
        bool seen;                 // false: nothing of the planet is in the view
        MATH::cVector3 eye;        // the camera in the planet's frame, in radii
        float radius = 0.0f;
        float nearest = 1.0f;      // the least plane distance of a triangle, in radii
        MATH::sPlane planes[MATH::FRUSTUM_PLANES];   // the view's, in camera space, unit normals

    private:
        bool Turns(const MATH::cVector3& axis, float cone) const;
    };

protected:
    // A planet with no mesh and no textures, which draws nothing: for
    // stand-ins that replace the drawing.
    cPlanet();

private:
    void Construct(unsigned id, unsigned kind, unsigned seed, unsigned facetextureside, unsigned mapside, float size,
                   unsigned grid);
};

} // namespace OBJECTS
