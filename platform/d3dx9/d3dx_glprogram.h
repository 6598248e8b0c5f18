#pragma once
// Turns the GLSL blocks of one pass of a parsed effect file into a linked GL
// program: the layer's preamble (version, fixed vertex inputs, one uniform
// per declared parameter and texture, d3dClip) goes in front of each stage.
#include <string>

#include "platform/d3dx9/d3dx_effectfile.h"

namespace D3DX {

// Attribute locations by vertex usage; the vertex declarations bind the same.
enum eAttribLocation {
    ATTRIB_POSITION = 0,
    ATTRIB_NORMAL = 1,
    ATTRIB_COLOR = 2,
    ATTRIB_TEXCOORD0 = 3,
    ATTRIB_TANGENT = 4,
    ATTRIB_BINORMAL = 5,
};

// The uniform d3dClip reads: -1 while drawing into a texture, else 1.
extern const char* const kFlipUniform;

// Source text of one stage as handed to the GL compiler.
std::string StageSource(const sEffectFile& fx, const sEffectBlock& block, bool vertexStage);

// Compiles and links the pass's program. Returns 0 on failure, with the
// compiler's or linker's messages in log (prefixed with where they come
// from); otherwise the GL program name. Needs a current GL context.
unsigned BuildPassProgram(const sEffectFile& fx, const sEffectPass& pass, const std::string& where,
                          std::string& log);

} // namespace D3DX
