/*
 * Builds a GL program for one effect pass. StageSource puts a preamble in front of a block's GLSL:
 * the version line, then fixed attribute inputs and d3dClip for the vertex stage or the o_Color
 * output for the fragment stage, then one uniform per declared parameter and texture, then a #line
 * directive. BuildPassProgram compiles both stages with CompileStage, links them, appends any
 * compiler or linker messages to log, and deletes the GL objects it created on each failure path.
 */
#include "platform/d3dx9/d3dx_glprogram.h"

#include <epoxy/gl.h>

namespace D3DX {

const char* const kFlipUniform = "d3d_Flip";

namespace {

// Values outside the enum fall back to "float".
const char* GlslType(eParamType type)
{
    switch (type) {
    case PARAM_FLOAT: return "float";
    case PARAM_FLOAT4: return "vec4";
    case PARAM_FLOAT4X4: return "mat4";
    }
    return "float";
}

std::string ShaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating NUL, which the loop below trims together with
    // trailing newlines.
    std::string text(length > 0 ? length : 0, '\0');
    if (length > 0)
        glGetShaderInfoLog(shader, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n'))
        text.pop_back();
    return text;
}

std::string ProgramLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(length > 0 ? length : 0, '\0');
    if (length > 0)
        glGetProgramInfoLog(program, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// Returns the shader name, or 0 after appending the stage's log and deleting the shader; callers
// test for 0.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& where,
                    std::string& log)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    log += where + (stage == GL_VERTEX_SHADER ? " (vertex stage): " : " (fragment stage): ") +
           ShaderLog(shader) + "\n";
    glDeleteShader(shader);
    return 0;
}

} // namespace

std::string StageSource(const sEffectFile& fx, const sEffectBlock& block, bool vertexStage)
{
    std::string s = "#version 330 core\n";
    if (vertexStage) {
        // These locations match eAttribLocation.
        s += "layout(location = 0) in vec3 a_Position;\n"
             "layout(location = 1) in vec3 a_Normal;\n"
             "layout(location = 2) in vec4 a_Color;\n"
             "layout(location = 3) in vec2 a_TexCoord0;\n"
             "layout(location = 4) in vec3 a_Tangent;\n"
             "layout(location = 5) in vec3 a_Binormal;\n";
        // Direct3D's clip depth runs 0..w, GL's -w..w; and while drawing into
        // a texture y is mirrored so that texture rows come out top first.
        s += std::string("uniform float ") + kFlipUniform + ";\n";
        // d3dClip maps z from 0..w to -w..w: z = 0 gives -w and z = w gives w. It multiplies y by
        // the flip uniform.
        s += std::string("vec4 d3dClip(vec4 p) { return vec4(p.x, p.y * ") + kFlipUniform +
             ", 2.0 * p.z - p.w, p.w); }\n";
    } else {
        s += "out vec4 o_Color;\n";
    }
    for (const sEffectParam& p : fx.params)
        s += std::string("uniform ") + GlslType(p.type) + " " + p.name + ";\n";
    for (const sEffectTexture& t : fx.textures)
        s += "uniform sampler2D " + t.name + ";\n";
    // Compiler messages then give the line of the effect file.
    s += "#line " + std::to_string(block.line) + "\n";
    s += block.code;
    s += "\n";
    return s;
}

unsigned BuildPassProgram(const sEffectFile& fx, const sEffectPass& pass, const std::string& where,
                          std::string& log)
{
    // A block name that is not in fx.blocks gives a log line and 0 instead of dereferencing end().
    auto vs = fx.blocks.find(pass.vs);
    auto fs = fx.blocks.find(pass.fs);
    if (vs == fx.blocks.end() || fs == fx.blocks.end()) {
        log += where + ": unknown GLSL block\n";
        return 0;
    }
    GLuint v = CompileStage(GL_VERTEX_SHADER, StageSource(fx, vs->second, true), where, log);
    // Both stages are compiled even when the vertex stage fails, so log collects the messages of
    // both.
    GLuint f = CompileStage(GL_FRAGMENT_SHADER, StageSource(fx, fs->second, false), where, log);
    if (!v || !f) {
        if (v)
            glDeleteShader(v);
        if (f)
            glDeleteShader(f);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    // The binding must come before glLinkProgram, because it takes effect when the program is
    // linked.
    glBindFragDataLocation(program, 0, "o_Color");
    glLinkProgram(program);
    // The linked program keeps working after its shaders are detached and deleted, so nothing else
    // has to hold them.
    glDetachShader(program, v);
    glDetachShader(program, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log += where + " (link): " + ProgramLog(program) + "\n";
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace D3DX
