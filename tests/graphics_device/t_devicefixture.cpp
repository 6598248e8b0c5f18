#include "t_devicefixture.h"

#include <epoxy/gl.h>
#include <cstdio>

#include "platform/win32/w32_window.h"

namespace DEVTEST {

namespace {

LRESULT CALLBACK TestProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProc(w, m, wp, lp);
}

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

HWND MakeWindow(UINT width, UINT height)
{
    WNDCLASS wc = {};
    wc.lpfnWndProc = TestProc;
    wc.lpszClassName = "DeviceTest";
    RegisterClass(&wc);   // 0 when already registered: fine
    return CreateWindow("DeviceTest", "device", WS_OVERLAPPED, 0, 0, int(width), int(height), nullptr, nullptr,
                        nullptr, nullptr);
}

D3DPRESENT_PARAMETERS WindowedParameters(HWND window, D3DFORMAT depth)
{
    D3DPRESENT_PARAMETERS pp = {};
    pp.BackBufferWidth = kWidth;
    pp.BackBufferHeight = kHeight;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = depth;
    pp.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return pp;
}

cDevice::cDevice() : window_(MakeWindow()), d3d_(nullptr), device_(nullptr)
{
    d3d_ = Direct3DCreate9(0x80000020);
    if (!d3d_ || !window_)
        return;
    D3DPRESENT_PARAMETERS pp = WindowedParameters(window_);
    if (FAILED(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device_)))
        device_ = nullptr;
}

cDevice::~cDevice()
{
    if (device_)
        device_->Release();
    if (d3d_)
        d3d_->Release();
    if (window_)
        DestroyWindow(window_);
}

sRGBA ReadGL(int x, int y)
{
    sRGBA p = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

float ReadDepthGL(int x, int y)
{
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
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * 4 * sizeof(float)), vertices, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glUniformMatrix4fv(matrixloc_, 1, GL_FALSE, matrix);
    glUniform1f(fliploc_, gl.FlipYSign());
    glUniform4f(colourloc_, ((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                ((argb >> 24) & 0xFF) / 255.0f);
    glDrawArrays(GL_TRIANGLES, 0, count);
}

} // namespace DEVTEST
