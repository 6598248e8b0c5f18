#pragma once
// Our effect-file format (data/shader/*.fx): declared parameters, textures
// with their sampler settings, named GLSL blocks and techniques made of
// passes with their render states. Parsed once into this record; the GL
// effect compiles it. The parser is pure text so it is tested without GL.
//
//   shared float4x4 Proj;              // one value for every effect of a pool
//   float4   Color = 1, 1, 1, 1;
//   texture  Diffuse filter=linear mip=none address=clamp;
//   glsl vs_gui { ... GLSL ... }
//   technique GuiTex { pass { vs=vs_gui fs=fs_tex blend=alpha ztest=on zwrite=off cull=none } }
//
// Comments are // and /* */, also inside GLSL blocks (braces in them are not
// counted).
#include <map>
#include <string>
#include <vector>

namespace D3DX {

enum eParamType { PARAM_FLOAT, PARAM_FLOAT4, PARAM_FLOAT4X4 };
enum eFilter { FILTER_NONE, FILTER_POINT, FILTER_LINEAR };
enum eAddress { ADDRESS_WRAP, ADDRESS_CLAMP };
enum eBlend { BLEND_OFF, BLEND_ALPHA, BLEND_ADD };
// D3D meaning: the winding of the faces that are culled.
enum eCull { CULL_NONE, CULL_CW, CULL_CCW };

struct sEffectParam
{
    std::string name;
    eParamType type = PARAM_FLOAT;
    bool shared = false;
    float init[16] = {};
};

struct sEffectTexture
{
    std::string name;
    eFilter filter = FILTER_POINT;
    eFilter mip = FILTER_NONE;
    eAddress address = ADDRESS_WRAP;
};

struct sEffectBlock
{
    std::string code;
    int line = 1;   // line of the file where the code starts, for compiler messages
};

struct sEffectPass
{
    std::string vs;
    std::string fs;
    eBlend blend = BLEND_OFF;
    bool ztest = true;
    bool zwrite = true;
    eCull cull = CULL_CCW;
};

struct sEffectTechnique
{
    std::string name;
    std::vector<sEffectPass> passes;
};

struct sEffectFile
{
    std::vector<sEffectParam> params;
    std::vector<sEffectTexture> textures;
    std::map<std::string, sEffectBlock> blocks;
    std::vector<sEffectTechnique> techniques;

    const sEffectParam* FindParam(const std::string& name) const;
    const sEffectTexture* FindTexture(const std::string& name) const;
    const sEffectTechnique* FindTechnique(const std::string& name) const;
};

// Number of floats a parameter of this type holds.
unsigned ParamFloats(eParamType type);

// Parses a whole file. On failure returns false with "line N: what" in error
// and leaves out in an unspecified state.
bool ParseEffectFile(const std::string& text, sEffectFile& out, std::string& error);

} // namespace D3DX
