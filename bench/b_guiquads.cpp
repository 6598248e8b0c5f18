// 5,000 textured quads drawn through one dynamic cStandardVBObject
// (repacked into the dynamic buffer every frame, shader 4, technique
// GuiTexAlpha), beside a minimal hand-written SDL + OpenGL loop that uploads
// and draws the same vertices with an equivalent program. Both run in the
// same benchmark, a device frame then a bare frame in turn, each ending with
// glFinish so its drawing is done: on a shared machine the two see the same
// conditions, and their ratio holds even when the absolute figures do not.
// Run with SDL_VIDEODRIVER=offscreen (the default here); "vbobject_per_bare"
// is the vertex object's wall time per frame over the bare loop's, and
// should stay at or below 1.25 (the vertex object at least 80% of the bare
// frame rate). Needs the runtime folder (build/run/data/shader/shader4.fx).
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
#include "support/b_framepair.h"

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

// The hand-written loop's objects, made in the bare context.
class cBareQuads
{
public:
    cBareQuads()
    {
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

        program_ = glCreateProgram();
        GLuint vs = Compile(GL_VERTEX_SHADER, kBareVs), fs = Compile(GL_FRAGMENT_SHADER, kBareFs);
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        glUseProgram(program_);
        // The screen-unit projection: x 0..1, y 0..0.75 downward, depth 0..1.
        const float proj[16] = {2, 0, 0, 0, 0, -2.0f / 0.75f, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
        glUniformMatrix4fv(glGetUniformLocation(program_, "Proj"), 1, GL_FALSE, proj);

        std::vector<uint32_t> texels(64 * 64);
        for (int i = 0; i < 64 * 64; ++i)
            texels[i] = (i & 1) ? 0xFFFFFFFF : 0x80FF8000;
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

        for (int i = 0; i < kQuads; ++i) {
            float x0, y0, x1, y1;
            QuadCorners(i, x0, y0, x1, y1);
            const sVertex q[6] = {{x0, y1, 0.5f, 0.01f, 0.99f}, {x1, y0, 0.5f, 0.99f, 0.01f},
                                  {x1, y1, 0.5f, 0.99f, 0.99f}, {x0, y1, 0.5f, 0.01f, 0.99f},
                                  {x0, y0, 0.5f, 0.01f, 0.01f}, {x1, y0, 0.5f, 0.99f, 0.01f}};
            vertices_.insert(vertices_.end(), q, q + 6);
        }
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &vbo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(sVertex), nullptr);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(sVertex), reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(3);
    }
    ~cBareQuads()
    {
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteTextures(1, &texture_);
        glDeleteProgram(program_);
    }
    // The bare context must be current.
    void Frame()
    {
        // Refilled every frame, as the dynamic buffer is.
        const GLsizeiptr bytes = GLsizeiptr(vertices_.size() * sizeof(sVertex));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    }

private:
    struct sVertex { float x, y, z, u, v; };
    std::vector<sVertex> vertices_;
    GLuint program_ = 0, texture_ = 0, vao_ = 0, vbo_ = 0;
};

void BM_VBObjectAndBareQuads(benchmark::State& state)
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
    BENCHSUPPORT::cBareGL bare(kWidth, kHeight);
    if (bare.error()) {
        state.SkipWithError(bare.error());
        return;
    }
    cBareQuads barequads;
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
            BENCHSUPPORT::cFramePair pair;
            for (auto _ : state) {
                // Changed every frame, so the dynamic buffer is repacked.
                quads->changed_ = 1;
                pair.Run(
                    [&] {
                        render.BeginRender();
                        device->BeginScene();
                        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
                        render.SetOrthographic();
                        quads->Render(nullptr);
                        render.EndRender();
                        device->EndScene();
                        device->Present(nullptr, nullptr, nullptr, nullptr);
                        glFinish();
                    },
                    [&] {
                        bare.MakeCurrent();
                        barequads.Frame();
                        bare.Swap();
                        glFinish();
                    });
            }
            pair.Report(state, "vbobject", "bare");
        }
        quads.reset();
        resource.shaders_.reset();
        resource.vertexbuffers_.reset();
        resource.render_.reset();   // releases the device
        PROCESSING::g_resource = nullptr;
    }
    bare.MakeCurrent();   // the bare objects go with their own context
}

} // namespace

BENCHMARK(BM_VBObjectAndBareQuads)->MinTime(3.0)->UseRealTime();
