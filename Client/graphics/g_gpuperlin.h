#pragma once
// Improved Perlin noise evaluated on the graphics card: the permutation
// folded into a 256 x 256 texture of hashes and the gradients into a
// 256 x 1 texture, and a fractal sum of octaves of that noise rendered over
// a mesh into a new render target. Made once at start-up; the planets'
// surfaces are generated with it.
#include <functional>
#include <boost/shared_ptr.hpp>
#include "Shared/math/m_matrix.h"
#include "platform/win32/w32_types.h"

namespace GRAPHICS {

class cRenderTargetTexture;
class cShader;
class cTextureObject;

class cGpuPerlin
{
public:
    static constexpr UINT kTableSize = 256;
    static constexpr DWORD kNoiseShader = 6;

    cGpuPerlin();
    ~cGpuPerlin();
    cGpuPerlin(const cGpuPerlin&) = delete;
    cGpuPerlin& operator=(const cGpuPerlin&) = delete;

    // The reference permutation at i mod 256 (any i: the index is wrapped,
    // never used as it is).
    static int Perm(int i);
    // Gradient g of the reference set of 16 (g mod 16), as x, y, z.
    static const signed char* Gradient(int g);

    // Draws the mesh with the shader the noise set up (the caller's mesh
    // sets no parameters of its own).
    typedef std::function<void(cShader*)> tDrawMesh;

    // A new width x height A8R8G8B8 target, owned by the caller, holding the
    // octaves' sum of noise at the positions the mesh's vertices take under
    // `position`, frequencies from `frequency` up, amplitudes falling by
    // `persistence` and adding up to 1. No octave is drawn whose doubled
    // frequency would exceed the larger side. A start frequency that is not
    // above 0 never doubles past that side, so it draws none (with a log
    // line) rather than every one of up to 4 billion octaves. The target is
    // cleared to 0.
    cRenderTargetTexture* RenderNoiseTexture(const tDrawMesh& drawmesh, const MATH::cMatrix& position, UINT width,
                                             UINT height, float frequency, UINT octaves, float persistence);
    // The same for a model that can draw itself with a given shader
    // (DrawWithShader); a null model draws nothing.
    template <class MODEL>
    cRenderTargetTexture* RenderNoiseTexture(const boost::shared_ptr<MODEL>& model, const MATH::cMatrix& position,
                                             UINT width, UINT height, float frequency, UINT octaves, float persistence)
    {
        return RenderNoiseTexture(
            [&model](cShader* shader) {
                if (model)
                    model->DrawWithShader(shader);
            },
            position, width, height, frequency, octaves, persistence);
    }

    // The same drawn into `target`, of the target's own size, which is
    // cleared first: a target reused for several renders.
    void RenderNoise(cRenderTargetTexture& target, const tDrawMesh& drawmesh, const MATH::cMatrix& position,
                     float frequency, UINT octaves, float persistence);
    template <class MODEL>
    void RenderNoise(cRenderTargetTexture& target, const boost::shared_ptr<MODEL>& model,
                     const MATH::cMatrix& position, float frequency, UINT octaves, float persistence)
    {
        RenderNoise(
            target,
            [&model](cShader* shader) {
                if (model)
                    model->DrawWithShader(shader);
            },
            position, frequency, octaves, persistence);
    }

    // How many octaves are drawn and the weight sum of their amplitudes.
    static UINT CountOctaves(UINT width, UINT height, float frequency, UINT octaves, float persistence,
                             float* sum);

    cTextureObject* permTexture2d_;
    cTextureObject* permGradTexture_;
};

} // namespace GRAPHICS
