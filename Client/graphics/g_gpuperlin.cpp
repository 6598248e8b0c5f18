/*
 * Builds two lookup textures of improved Perlin noise once, then renders a fractal sum of noise
 * octaves into a render target. CountOctaves fixes how many octaves are drawn and the sum of their
 * amplitudes. RenderNoise divides the first amplitude by that sum and draws the caller's mesh once
 * per octave with the noise shader. Each pass multiplies the amplitude by persistence and doubles
 * the frequency. RenderNoiseTexture wraps RenderNoise with a new target.
 */
#include "Client/graphics/g_gpuperlin.h"

#include <algorithm>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_rendertargettexture.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_textureobject.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"

namespace GRAPHICS {

namespace {

// The permutation of the improved-noise reference.
const unsigned char kPermutation[cGpuPerlin::kTableSize] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The reference gradients: the twelve cube edge midpoints, then four of
// them again to make sixteen.
const signed char kGradients[16][3] = {
    {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
    {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}, {1, 1, 0}, {0, -1, 1}, {-1, 1, 0}, {0, -1, -1}};

const float kGradientScale = 127.0f;

// Orthographic 0..1 in both directions: the mesh's texture coordinates
// place it in the target.
MATH::cMatrix TargetProjection()
{
    MATH::cMatrix m;
    m.SetOrthographic(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    return m;
}

} // namespace

int cGpuPerlin::Perm(int i)
{
    // Masking with kTableSize - 1 works as a modulo only because the size is a power of two. The
    // cast to unsigned makes negative indices wrap too, so Perm(-1) reads entry 255.
    return kPermutation[unsigned(i) & (kTableSize - 1)];
}

const signed char* cGpuPerlin::Gradient(int g)
{
    // The same wrap with 15, so Gradient(16) gives the same vector as Gradient(0).
    return kGradients[unsigned(g) & 15u];
}

cGpuPerlin::cGpuPerlin() : permTexture2d_(nullptr), permGradTexture_(nullptr)
{
    // 1. Hashes: texel (X, Y) holds AA, AB, BA, BB in red, green, blue, alpha.
    permTexture2d_ = new cTextureObject(kTableSize, kTableSize, D3DFMT_A8R8G8B8, 1);
    permGradTexture_ = new cTextureObject(kTableSize, 1, D3DFMT_Q8W8V8U8, 1);
    void* bits = nullptr;
    permTexture2d_->Lock(&bits);
    BYTE* texel = static_cast<BYTE*>(bits);
    for (int y = 0; y < int(kTableSize); ++y) {
        for (int x = 0; x < int(kTableSize); ++x) {
            // a and b reach at most 255 + 255 = 510. Perm wraps them and a + 1 and b + 1, so none
            // needs a bound check.
            const int a = Perm(x) + y;
            const int b = Perm(x + 1) + y;
            // An A8R8G8B8 texel's bytes are blue, green, red, alpha in memory, so the shader reads
            // AA from red and BB from alpha.
            texel[0] = BYTE(Perm(b));       // blue  = BA
            texel[1] = BYTE(Perm(a + 1));   // green = AB
            texel[2] = BYTE(Perm(a));       // red   = AA
            texel[3] = BYTE(Perm(b + 1));   // alpha = BB
            texel += 4;
        }
    }

    // 2. Gradients: texel i holds gradient Perm(i) as U, V, W, Q.
    permGradTexture_->Lock(&bits);
    signed char* g = static_cast<signed char*>(bits);
    for (int i = 0; i < int(kTableSize); ++i) {
        const signed char* d = Gradient(Perm(i));
        for (int k = 0; k < 3; ++k)
            g[4 * i + k] = static_cast<signed char>(int(float(d[k]) * kGradientScale));
        g[4 * i + 3] = 0;
    }

    // 3.
    permTexture2d_->Unlock();
    permGradTexture_->Unlock();
}

cGpuPerlin::~cGpuPerlin()
{
    delete permTexture2d_;
    delete permGradTexture_;
}

// Example: a 256 x 128 target, frequency 32, 8 octaves, persistence 0.5. The passes add 1, 0.5,
// 0.25 and 0.125 while the frequency becomes 64, 128, 256 and 512. At 512 > 256 the loop stops
// with n = 4 and sum 1.875, so the octave at 256 is the last one drawn. When the sizes never stop
// it, the requested count caps n; 0 octaves gives n = 0 and sum 0.
UINT cGpuPerlin::CountOctaves(UINT width, UINT height, float frequency, UINT octaves, float persistence, float* sum)
{
    const float largest = float(std::max(width, height));
    float a = 1.0f;
    float s = 0.0f;
    float f = frequency;
    UINT n = octaves;
    for (UINT i = 0; i < n; ++i) {
        s += a;
        a *= persistence;
        f *= 2.0f;
        if (f > largest) {
            n = i + 1;
            break;
        }
    }
    if (sum)
        *sum = s;
    return n;
}

cRenderTargetTexture* cGpuPerlin::RenderNoiseTexture(const tDrawMesh& drawmesh, const MATH::cMatrix& position,
                                                      UINT width, UINT height, float frequency, UINT octaves,
                                                      float persistence)
{
    // 1.
    cRenderTargetTexture* target = new cRenderTargetTexture(width, height, D3DFMT_A8R8G8B8);
    try {
        RenderNoise(*target, drawmesh, position, frequency, octaves, persistence);
    } catch (...) {
        // The caller never sees the target: it must not leak.
        delete target;
        throw;
    }
    return target;
}

void cGpuPerlin::RenderNoise(cRenderTargetTexture& target, const tDrawMesh& drawmesh, const MATH::cMatrix& position,
                             float frequency, UINT octaves, float persistence)
{
    // 2, 3. Only a positive frequency ever doubles past the larger side;
    // any other would run through every one of up to 4 billion octaves.
    if (!(frequency > 0.0f)) {
        // The negated test also catches NaN, which fails every comparison.
        PROCESSING::LogLine(__FILE__, __LINE__, "Noise start frequency is not above 0: no octave drawn");
        octaves = 0;
    }
    float sum = 0.0f;
    const UINT n = CountOctaves(target.width_, target.height_, frequency, octaves, persistence, &sum);
    // With sum 1.875 the first amplitude is about 0.533, and the four amplitudes then add up to 1.
    // When no octave is drawn the sum is 0 and a is infinite, but the loop below never runs then.
    float a = 1.0f / sum;
    float f = frequency;

    // 4-7.
    PROCESSING::cResource* res = PROCESSING::g_resource;
    // Begun even when nothing will be drawn, so the target is still cleared when n is 0 or the
    // resource or shader manager is absent.
    target.BeginRender();
    try {
        if (n > 0 && res && res->shaders_) {
            cShader* shader = res->shaders_->GetShader(kNoiseShader);
            shader->Begin("Noise3d");
            const MATH::cMatrix proj = TargetProjection();
            for (UINT i = 0; i < n; ++i) {
                shader->SetMatrix("ModelPosition", position);
                shader->SetMatrix("Proj", proj);
                shader->SetTextureObject("permTexture2d", permTexture2d_);
                shader->SetTextureObject("permGradTexture", permGradTexture_);
                shader->SetFloat("freqency", f);
                shader->SetFloat("amplitude", a);
                // An empty function draws nothing, yet the amplitude and frequency still advance.
                if (drawmesh)
                    drawmesh(shader);
                a *= persistence;
                f *= 2.0f;
            }
        }
    } catch (...) {
        // The device must not stay in this scene, drawing into the target.
        try {
            // Its own failure is swallowed, so the first exception is the one the caller gets.
            target.EndRender();
        } catch (...) {
        }
        throw;
    }
    target.EndRender();
}

} // namespace GRAPHICS
