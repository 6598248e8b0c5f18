/*
 * Provides single-pixel readers and cDrawer, which the device tests use to check what actually
 * reached GL. cDrawer links its program once, with the device's context made current, and keeps
 * one vertex array and one buffer. Each Draw uploads the vertices again and binds through the
 * device's cGLState. The destructor has that tracker forget its names before GL deletes them.
 */
#include "t_devicefixture.h"

#include <epoxy/gl.h>
#include <cstdio>

namespace DEVTEST {

namespace {

// d3dClip maps Direct3D depth 0..w onto GL's -w..w by 2z - w, so z 0 gives -w and z w gives w, and
// multiplies y by the sign the state tracker supplies.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec4 a_Position;
uniform mat4 u_Matrix;
uniform float u_FlipY;
vec4 d3dClip(vec4 p) { return vec4(p.x, p.y * u_FlipY, 2.0 * p.z - p.w, p.w); }
void main() { gl_Position = d3dClip(u_Matrix * a_Position); }
)";

const char* kFragment = R"(#version 330 core
uniform vec4 u_Colour;
out vec4 o_Colour;
void main() { o_Colour = u_Colour; }
)";

// Returns the shader name whether or not compilation worked; the info log goes only to stderr.
uint32_t Compile(GLenum type, const char* text)
{
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "test shader: %s\n", log);
    }
    return s;
}

} // namespace

sRGBA ReadGL(int x, int y)
{
    sRGBA p = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

float ReadDepthGL(int x, int y)
{
    // -1 lies outside the 0..1 depth range, so a read that writes nothing can be told apart.
    float z = -1.0f;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &z);
    return z;
}

cDrawer::cDrawer(IDirect3DDevice9* device) : device_(device)
{
    device_->MakeCurrent();
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    matrixloc_ = glGetUniformLocation(program_, "u_Matrix");
    fliploc_ = glGetUniformLocation(program_, "u_FlipY");
    colourloc_ = glGetUniformLocation(program_, "u_Colour");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
}

cDrawer::~cDrawer()
{
    device_->MakeCurrent();
    device_->gl().ForgetProgram(program_);
    device_->gl().ForgetVertexArray(vao_);
    device_->gl().ForgetBuffer(vbo_);
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

void cDrawer::Draw(const float* vertices, int count, const float matrix[16], uint32_t argb)
{
    D3D9::cGLState& gl = device_->gl();
    gl.UseProgram(program_);
    gl.BindVertexArray(vao_);
    gl.BindArrayBuffer(vbo_);
    // Four floats per vertex: 3 vertices make 48 bytes, uploaded again on every call.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * 4 * sizeof(float)), vertices, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glUniformMatrix4fv(matrixloc_, 1, GL_FALSE, matrix);
    glUniform1f(fliploc_, gl.FlipYSign());
    // ARGB is unpacked into RGBA: 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128/255.
    glUniform4f(colourloc_, ((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                ((argb >> 24) & 0xFF) / 255.0f);
    glDrawArrays(GL_TRIANGLES, 0, count);
}

} // namespace DEVTEST
