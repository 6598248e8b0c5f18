// Frames per second of 5,000 textured quads drawn through one dynamic
// cStandardVBObject (repacked into the dynamic buffer every frame, shader 4,
// technique GuiTexAlpha), beside a minimal hand-written SDL + OpenGL loop
// that uploads and draws the same vertices with an equivalent program. Run
// with SDL_VIDEODRIVER=offscreen (the default here) and compare the two
// "fps" counters: the vertex object should reach at least 80% of the bare
// loop. Every frame ends with glFinish, so its drawing is done before the
// next one starts. Needs the runtime folder (build/run/data/shader/shader4.fx).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>
#include <vector>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_texturestate.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_resource.h"
#include "support/b_baregl.h"
#include "support/b_benchdevice.h"

namespace {

const int kWidth = 800;
const int kHeight = 600;
const int kQuads = 5000;
const int kTextureKind = 1;
const int kTextureIndex = 31;

// Quad i of a 100 x 50 grid in screen units, as the quad writers lay it out.
void QuadCorners(int i, float& x0, float& y0, float& x1, float& y1)
{
    x0 = (i % 100) / 100.0f;
    y0 = (i / 100) * 0.015f;
    x1 = x0 + 0.009f;
    y1 = y0 + 0.012f;
}

void FillTexture(IDirect3DTexture9* t)
{
    D3DLOCKED_RECT r;
    t->LockRect(0, &r, nullptr, 0);
    uint32_t* p = static_cast<uint32_t*>(r.pBits);
    for (int i = 0; i < 64 * 64; ++i)
        p[i] = (i & 1) ? 0xFFFFFFFF : 0x80FF8000;
    t->UnlockRect(0);
}

void BM_VBObjectQuads(benchmark::State& state)
{
    BENCHSUPPORT::UseOffscreenDriver();
    const std::string run = BENCHSUPPORT::RunFolder();
    if (run.empty() || chdir(run.c_str()) != 0) {
        state.SkipWithError("no runtime folder");
        return;
    }
    BENCHSUPPORT::cBenchDevice bench(kWidth, kHeight);
    if (!bench.ok()) {
        state.SkipWithError("no device");
        return;
    }
    {
        PROCESSING::cResource resource;
        PROCESSING::g_resource = &resource;
        resource.render_.reset(new GRAPHICS::cRender());
        IDirect3DDevice9* device = bench.Detach();   // the renderer releases it
        resource.render_->device_ = device;
        resource.render_->texturestate_.reset(new GRAPHICS::cTextureState(D3DFMT_A8R8G8B8));
        resource.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
        resource.shaders_.reset(new GRAPHICS::cShaderManager());

        // The texture goes straight into a cache slot: no file needed.
        GRAPHICS::sTextureData* slot = new GRAPHICS::sTextureData();
        device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &slot->texture_, nullptr);
        FillTexture(slot->texture_);
        resource.render_->texturestate_->slots_[kTextureKind][kTextureIndex] = slot;

        boost::shared_ptr<GRAPHICS::cStandardVBObject> quads =
            resource.vertexbuffers_->AddObject(true, GRAPHICS::VERTEX_T, kQuads * 6);
        quads->texturekind_ = kTextureKind;
        quads->textureindex_ = kTextureIndex;
        for (int i = 0; i < kQuads; ++i) {
            float x0, y0, x1, y1;
            QuadCorners(i, x0, y0, x1, y1);
            quads->SetTexturedQuad(i * 6, x0, y0, x1, y1, 0.5f);
        }
        GRAPHICS::cRender& render = *resource.render_;
        if (!resource.shaders_->GetShader(4)->effect_) {
            state.SkipWithError("shader4.fx did not load");
        } else {
            for (auto _ : state) {
                render.BeginRender();
                device->BeginScene();
                device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
                render.SetOrthographic();
                quads->Render(nullptr);
                render.EndRender();
                device->EndScene();
                device->Present(nullptr, nullptr, nullptr, nullptr);
                glFinish();
            }
            state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        }
        quads.reset();
        resource.shaders_.reset();
        resource.vertexbuffers_.reset();
        resource.render_.reset();   // releases the device
        PROCESSING::g_resource = nullptr;
    }
}

const char* kBareVs =
    "#version 330 core\n"
    "layout(location = 0) in vec3 a_Position;\n"
    "layout(location = 3) in vec2 a_TexCoord0;\n"
    "uniform mat4 Proj;\n"
    "out vec2 v_Uv;\n"
    "void main() { vec4 p = Proj * vec4(a_Position, 1.0);\n"
    "  gl_Position = vec4(p.x, p.y, 2.0 * p.z - p.w, p.w); v_Uv = a_TexCoord0; }\n";
const char* kBareFs =
    "#version 330 core\n"
    "uniform sampler2D Diffuse;\n"
    "in vec2 v_Uv;\n"
    "out vec4 o_Color;\n"
    "void main() { o_Color = texture(Diffuse, v_Uv); }\n";

GLuint Compile(GLenum type, const char* text)
{
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

void BM_BareGLQuads(benchmark::State& state)
{
    BENCHSUPPORT::UseOffscreenDriver();
    BENCHSUPPORT::cBareGL bare(kWidth, kHeight);
    if (bare.error()) {
        state.SkipWithError(bare.error());
        return;
    }
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    GLuint program = glCreateProgram();
    GLuint vs = Compile(GL_VERTEX_SHADER, kBareVs), fs = Compile(GL_FRAGMENT_SHADER, kBareFs);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glUseProgram(program);
    // The screen-unit projection: x 0..1, y 0..0.75 downward, depth 0..1.
    const float proj[16] = {2, 0, 0, 0, 0, -2.0f / 0.75f, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "Proj"), 1, GL_FALSE, proj);

    std::vector<uint32_t> texels(64 * 64);
    for (int i = 0; i < 64 * 64; ++i)
        texels[i] = (i & 1) ? 0xFFFFFFFF : 0x80FF8000;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    struct sVertex { float x, y, z, u, v; };
    std::vector<sVertex> vertices;
    for (int i = 0; i < kQuads; ++i) {
        float x0, y0, x1, y1;
        QuadCorners(i, x0, y0, x1, y1);
        const sVertex q[6] = {{x0, y1, 0.5f, 0.01f, 0.99f}, {x1, y0, 0.5f, 0.99f, 0.01f},
                              {x1, y1, 0.5f, 0.99f, 0.99f}, {x0, y1, 0.5f, 0.01f, 0.99f},
                              {x0, y0, 0.5f, 0.01f, 0.01f}, {x1, y0, 0.5f, 0.99f, 0.01f}};
        vertices.insert(vertices.end(), q, q + 6);
    }
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizeiptr bytes = GLsizeiptr(vertices.size() * sizeof(sVertex));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(sVertex), nullptr);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(sVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(3);

    for (auto _ : state) {
        // Refilled every frame, as the dynamic buffer is.
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        bare.Swap();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
}

} // namespace

// Alternating order evens out warm-up effects of the driver.
BENCHMARK(BM_BareGLQuads)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_VBObjectQuads)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_BareGLQuads)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_VBObjectQuads)->MinTime(2.0)->UseRealTime();
