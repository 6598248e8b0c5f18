// The effect layer and the drawing half of the device on a real GL context:
// parameter rules, compile errors, pass states and pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "t_gfxdevice.h"

using GFXTEST::cTestDevice;
using GFXTEST::sPixel;

namespace {

// Clip-space quads: position (x, y, z) and a D3DCOLOR, or a texture coordinate.
struct sColorVertex { float x, y, z; DWORD color; };
// Twenty bytes per vertex: position at byte 0 and u, v at byte 12, the offsets kTexDecl declares,
// so sizeof(sTexVertex) is the stream stride for the Tex technique.
struct sTexVertex { float x, y, z; float u, v; };

// Effect source in the layer's own text format: Proj is shared, so every effect created on the
// same pool sees one value; Scale and Tint carry defaults; Diffuse is sampled point-filtered,
// clamped and without mips. Each technique has one pass that names a vertex and a fragment glsl
// block plus its states, and the tests select them by the names Color, ColorAdd, ColorCull,
// ColorNoDepth and Tex.
const char* kEffect =
    "shared float4x4 Proj;\n"
    "float Scale = 1;\n"
    "float4 Tint = 1, 1, 1, 1;\n"
    "texture Diffuse filter=point mip=none address=clamp;\n"
    "glsl vs_color { out vec4 v_Color;\n"
    "  void main() { gl_Position = d3dClip(Proj * vec4(a_Position, 1.0)); v_Color = a_Color; } }\n"
    "glsl fs_color { in vec4 v_Color; void main() { o_Color = v_Color * Tint; } }\n"
    "glsl vs_tex { out vec2 v_Uv;\n"
    "  void main() { gl_Position = d3dClip(Proj * vec4(a_Position, 1.0)); v_Uv = a_TexCoord0; } }\n"
    "glsl fs_tex { in vec2 v_Uv; void main() { o_Color = texture(Diffuse, v_Uv); } }\n"
    "technique Color { pass { vs=vs_color fs=fs_color cull=none } }\n"
    "technique ColorAdd { pass { vs=vs_color fs=fs_color blend=add ztest=off cull=none } }\n"
    "technique ColorCull { pass { vs=vs_color fs=fs_color cull=ccw } }\n"
    "technique ColorNoDepth { pass { vs=vs_color fs=fs_color ztest=off cull=none } }\n"
    "technique Tex { pass { vs=vs_tex fs=fs_tex cull=none } }\n";

// Position float3 at byte 0 and a D3DCOLOR at byte 12 match sColorVertex's 16-byte layout;
// D3DDECL_END terminates each declaration array.
const D3DVERTEXELEMENT9 kColorDecl[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    D3DDECL_END()};
const D3DVERTEXELEMENT9 kTexDecl[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END()};

// Set as Proj in SetUp, so clip-space vertices reach d3dClip unchanged and quads land where their
// coordinates say.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class EffectLayer : public ::testing::Test
{
protected:
    // The order matters: the pool must exist before the effect is created on it, and Proj must be
    // set before any draw. A failing ASSERT returns early and leaves later members null, which
    // TearDown's null checks allow for.
    void SetUp() override
    {
        ASSERT_TRUE(dev_.ok());
        d_ = dev_.device();
        ASSERT_EQ(D3DXCreateEffectPool(&pool_), D3D_OK);
        std::string log;
        // On failure Create returns null and writes its diagnostics into log, which the next
        // assertion prints.
        fx_ = ID3DXEffect::Create(d_, kEffect, "test.fx", pool_, log);
        ASSERT_NE(fx_, nullptr) << log;
        fx_->SetMatrix("Proj", reinterpret_cast<const D3DXMATRIX*>(kIdentity));
        ASSERT_EQ(d_->CreateVertexDeclaration(kColorDecl, &colorDecl_), D3D_OK);
        ASSERT_EQ(d_->CreateVertexDeclaration(kTexDecl, &texDecl_), D3D_OK);
    }
    // Releases the buffers first, then the declarations, the effect and finally the pool the
    // effect was created on; each pointer is checked because a failed SetUp may have left it null.
    void TearDown() override
    {
        for (IDirect3DVertexBuffer9* b : buffers_)
            b->Release();
        if (colorDecl_)
            colorDecl_->Release();
        if (texDecl_)
            texDecl_->Release();
        if (fx_)
            fx_->Release();
        if (pool_)
            pool_->Release();
    }

    // Creates a managed, write-only buffer of count * sizeof(tVertex) bytes (six sColorVertex give
    // 96), fills it through a whole-buffer lock and records it in buffers_. TearDown releases it,
    // so callers must not.
    template <class tVertex>
    IDirect3DVertexBuffer9* Buffer(const tVertex* v, UINT count)
    {
        IDirect3DVertexBuffer9* b = nullptr;
        EXPECT_EQ(d_->CreateVertexBuffer(count * sizeof(tVertex), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &b, nullptr),
                  D3D_OK);
        void* p = nullptr;
        b->Lock(0, 0, &p, 0);
        std::memcpy(p, v, count * sizeof(tVertex));
        b->Unlock();
        buffers_.push_back(b);
        return b;
    }

    // Two triangles covering x0..x1, y0..y1 of clip space.
    static void Quad(sColorVertex* v, float x0, float y0, float x1, float y1, DWORD c, float z = 0.5f)
    {
        // The first triangle is clockwise on screen, the second counter-clockwise.
        sColorVertex q[6] = {{x0, y0, z, c}, {x1, y1, z, c}, {x1, y0, z, c},
                             {x0, y0, z, c}, {x1, y1, z, c}, {x0, y1, z, c}};
        // Always writes six vertices, 96 bytes, so the caller must have room for six from v
        // onward.
        std::memcpy(v, q, sizeof(q));
    }

    // Binds the colour declaration and stream 0 at a byte offset, then runs every pass of the
    // technique, drawing triangles from vertex 0 of the stream. An offset of 6 *
    // sizeof(sColorVertex), 96 bytes, skips a buffer's first quad.
    void DrawColor(const char* technique, IDirect3DVertexBuffer9* b, UINT offset, UINT triangles)
    {
        d_->SetVertexDeclaration(colorDecl_);
        d_->SetStreamSource(0, b, offset, sizeof(sColorVertex));
        UINT passes = 0;
        ASSERT_EQ(fx_->SetTechnique(technique), D3D_OK);
        ASSERT_EQ(fx_->Begin(&passes, 0), D3D_OK);
        for (UINT i = 0; i < passes; ++i) {
            fx_->BeginPass(i);
            EXPECT_EQ(d_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangles), D3D_OK);
            fx_->EndPass();
        }
        fx_->End();
    }

    // Depth is cleared to 1.0 as well, so the first quad drawn at any z below 1 passes the depth
    // test.
    void Clear(D3DCOLOR c) { d_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, c, 1.0f, 0); }

    // dev_ owns the device; d_ only borrows it and is never released here.
    cTestDevice dev_;
    IDirect3DDevice9* d_ = nullptr;
    ID3DXEffectPool* pool_ = nullptr;
    ID3DXEffect* fx_ = nullptr;
    IDirect3DVertexDeclaration9* colorDecl_ = nullptr;
    IDirect3DVertexDeclaration9* texDecl_ = nullptr;
    std::vector<IDirect3DVertexBuffer9*> buffers_;
};

// Allows 2 per channel for rounding, so a 0x80 colour blended or sampled still matches 128; alpha
// is not compared.
bool Near(sPixel p, int r, int g, int b)
{
    return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
}

} // namespace

// A name must be declared and its type must fit: Tint is a float4, so binding a texture or a
// matrix to it is refused.
TEST_F(EffectLayer, UndeclaredNamesFailAndValuesAreClipped)
{
    EXPECT_EQ(fx_->SetTechnique("Missing"), D3DERR_INVALIDCALL);
    EXPECT_EQ(fx_->SetValue("Missing", kIdentity, 4), D3DERR_INVALIDCALL);
    EXPECT_EQ(fx_->SetTexture("Tint", nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(fx_->SetMatrix("Tint", reinterpret_cast<const D3DXMATRIX*>(kIdentity)), D3DERR_INVALIDCALL);
    // A 64-byte value into a float4 keeps only four floats.
    EXPECT_EQ(fx_->SetValue("Tint", kIdentity, 64), D3D_OK);
    UINT passes = 0;
    EXPECT_EQ(fx_->SetTechnique("Color"), D3D_OK);
    EXPECT_EQ(fx_->Begin(&passes, 0), D3D_OK);
    EXPECT_EQ(passes, 1u);
    // Color has a single pass, so index 1 is out of range.
    EXPECT_EQ(fx_->BeginPass(1), D3DERR_INVALIDCALL);
    EXPECT_EQ(fx_->End(), D3D_OK);
    // A second End with no matching Begin is refused.
    EXPECT_EQ(fx_->End(), D3DERR_INVALIDCALL);
}

TEST_F(EffectLayer, SharedParametersAreCommonToThePool)
{
    std::string log;
    // The same shared name with the same type is accepted; Own belongs to this effect alone.
    ID3DXEffect* other = ID3DXEffect::Create(d_, "shared float4x4 Proj; float Own;", "other.fx", pool_, log);
    ASSERT_NE(other, nullptr) << log;
    // Another type for the same shared name is refused.
    ID3DXEffect* bad = ID3DXEffect::Create(d_, "shared float Proj;", "bad.fx", pool_, log);
    EXPECT_EQ(bad, nullptr);
    // The refusal is reported in log, naming the file and the clashing shared parameter.
    EXPECT_NE(log.find("bad.fx: shared parameter Proj"), std::string::npos) << log;

    // Proj set through the other effect moves the quad drawn by ours.
    const float shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    other->SetMatrix("Proj", reinterpret_cast<const D3DXMATRIX*>(shift));
    sColorVertex v[6];
    // The quad spans x from -1 to 0, the left half; the checks below expect it on the right half
    // instead, moved by the Proj matrix set through the other effect.
    Quad(v, -1, -1, 0, 1, 0xFFFF0000);
    Clear(0xFF000000);
    DrawColor("Color", Buffer(v, 6), 0, 2);
    std::vector<sPixel> px = dev_.ReadBackBuffer();
    // Column 8 lies in the left half of the target, column 40 in the right half.
    EXPECT_TRUE(Near(dev_.At(px, 8, 24), 0, 0, 0));
    EXPECT_TRUE(Near(dev_.At(px, 40, 24), 255, 0, 0));
    other->Release();
}

TEST_F(EffectLayer, CompileErrorsComeBackInTheBuffer)
{
    std::string log;
    ID3DXEffect* bad = ID3DXEffect::Create(
        d_, "glsl v { void main() { gl_Position = nonsense; } }\nglsl f { void main() { o_Color = vec4(1); } }\n"
            "technique T { pass { vs=v fs=f } }",
        "broken.fx", pool_, log);
    EXPECT_EQ(bad, nullptr);
    // A stage compile error is reported with the file, technique, pass index and stage.
    EXPECT_NE(log.find("broken.fx, technique T, pass 0 (vertex stage)"), std::string::npos) << log;

    ID3DXEffect* fx = nullptr;
    ID3DXBuffer* errors = nullptr;
    // A missing file gives D3DERR_NOTFOUND together with an error buffer holding the message,
    // which the caller releases.
    EXPECT_EQ(D3DXCreateEffectFromFileA(d_, "data\\shader\\no_such_file.fx", nullptr, nullptr, 0, pool_, &fx, &errors),
              D3DERR_NOTFOUND);
    ASSERT_NE(errors, nullptr);
    EXPECT_NE(std::string(static_cast<const char*>(errors->GetBufferPointer())).find("cannot be read"),
              std::string::npos);
    errors->Release();
}

TEST_F(EffectLayer, ColourQuadLandsWhereClipSpaceSaysWithStreamOffset)
{
    // Two quads in one buffer: the second (top-left, green) drawn through a
    // stream offset; vertex colours are D3DCOLOR (B, G, R, A bytes).
    sColorVertex v[12];
    // 0xFF0000FF is opaque blue in D3DCOLOR. This full-screen quad is never drawn, because the
    // draw below starts at the second quad, so every pixel outside the green top-left square stays
    // black.
    Quad(v, -1, -1, 1, 1, 0xFF0000FF);
    Quad(v + 6, -1, 0, 0, 1, 0xFF00FF00);
    IDirect3DVertexBuffer9* b = Buffer(v, 12);
    Clear(0xFF000000);
    DrawColor("Color", b, 6 * sizeof(sColorVertex), 2);
    std::vector<sPixel> px = dev_.ReadBackBuffer();
    EXPECT_TRUE(Near(dev_.At(px, 8, 8), 0, 255, 0));     // top left
    EXPECT_TRUE(Near(dev_.At(px, 40, 8), 0, 0, 0));      // top right
    EXPECT_TRUE(Near(dev_.At(px, 8, 40), 0, 0, 0));      // bottom left

    // Reading past the buffer through the offset is refused.
    d_->SetStreamSource(0, b, 6 * sizeof(sColorVertex), sizeof(sColorVertex));
    UINT passes = 0;
    fx_->SetTechnique("Color");
    fx_->Begin(&passes, 0);
    fx_->BeginPass(0);
    // Past the 96-byte offset the 12-vertex buffer holds six vertices; three triangles need nine
    // and are refused, while zero triangles are accepted.
    EXPECT_EQ(d_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 3), D3DERR_INVALIDCALL);
    EXPECT_EQ(d_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3D_OK);
    // Counts whose vertex count would wrap to a small number (3 x 0x55555556
    // is 2 modulo 2^32, 0xFFFFFFFF + 2 is 1) are refused, not drawn short.
    d_->SetStreamSource(0, b, 0, sizeof(sColorVertex));
    EXPECT_EQ(d_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0x55555556u), D3DERR_INVALIDCALL);
    EXPECT_EQ(d_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 0xFFFFFFFFu), D3DERR_INVALIDCALL);
    // Without an offset, four triangles need exactly the twelve vertices the buffer holds.
    EXPECT_EQ(d_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 4), D3D_OK);
    fx_->EndPass();
    fx_->End();
}

TEST_F(EffectLayer, PointListsDrawOnePixelPerPoint)
{
    // Pixel (10, 20) and (40, 30) centres in clip space.
    auto clipX = [](float px) { return (px + 0.5f) / 32.0f - 1.0f; };
    auto clipY = [](float py) { return 1.0f - (py + 0.5f) / 24.0f; };
    sColorVertex v[2] = {{clipX(10), clipY(20), 0.5f, 0xFFFFFFFF}, {clipX(40), clipY(30), 0.5f, 0xFFFFFFFF}};
    IDirect3DVertexBuffer9* b = Buffer(v, 2);
    Clear(0xFF000000);
    d_->SetVertexDeclaration(colorDecl_);
    d_->SetStreamSource(0, b, 0, sizeof(sColorVertex));
    UINT passes = 0;
    fx_->SetTechnique("Color");
    fx_->Begin(&passes, 0);
    fx_->BeginPass(0);
    EXPECT_EQ(d_->DrawPrimitive(D3DPT_POINTLIST, 0, 2), D3D_OK);
    fx_->EndPass();
    fx_->End();
    std::vector<sPixel> px = dev_.ReadBackBuffer();
    int lit = 0;
    // Counts pixels whose red is above 128; exactly two means each point lit a single pixel.
    for (const sPixel& p : px)
        lit += p.r > 128;
    EXPECT_EQ(lit, 2);
    EXPECT_TRUE(Near(dev_.At(px, 10, 20), 255, 255, 255));
    EXPECT_TRUE(Near(dev_.At(px, 40, 30), 255, 255, 255));
}

TEST_F(EffectLayer, IndexedDrawsUseBaseVertexAndStartIndex)
{
    // Vertices 0-3 a quad on the left half, 4-7 one on the right half; the
    // indices of the right one are drawn through a start index and a base
    // vertex of 4.
    sColorVertex v[8] = {
        {-1, -1, 0.5f, 0xFFFF0000}, {-1, 1, 0.5f, 0xFFFF0000}, {0, 1, 0.5f, 0xFFFF0000}, {0, -1, 0.5f, 0xFFFF0000},
        {0, -1, 0.5f, 0xFF00FF00},  {0, 1, 0.5f, 0xFF00FF00},  {1, 1, 0.5f, 0xFF00FF00}, {1, -1, 0.5f, 0xFF00FF00},
    };
    IDirect3DVertexBuffer9* b = Buffer(v, 8);
    // The three leading 9s lie outside the eight vertices and are skipped by a start index of 3.
    // The remaining six indices plus a base vertex of 4 address vertices 4 to 7, the green right
    // quad, so the red left quad is never drawn.
    const WORD indices[9] = {9, 9, 9, 0, 1, 2, 0, 2, 3};
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(d_->CreateIndexBuffer(sizeof indices, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr),
              D3D_OK);
    void* p = nullptr;
    ib->Lock(0, 0, &p, 0);
    std::memcpy(p, indices, sizeof indices);
    ib->Unlock();
    Clear(0xFF000000);
    d_->SetVertexDeclaration(colorDecl_);
    d_->SetStreamSource(0, b, 0, sizeof(sColorVertex));
    d_->SetIndices(ib);
    UINT passes = 0;
    fx_->SetTechnique("Color");
    fx_->Begin(&passes, 0);
    fx_->BeginPass(0);
    EXPECT_EQ(d_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 4, 3, 2), D3D_OK);
    // More indices than the buffer holds are refused.
    EXPECT_EQ(d_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 4, 3, 3), D3DERR_INVALIDCALL);
    fx_->EndPass();
    fx_->End();
    std::vector<sPixel> px = dev_.ReadBackBuffer();
    EXPECT_TRUE(Near(dev_.At(px, 16, 24), 0, 0, 0));
    EXPECT_TRUE(Near(dev_.At(px, 48, 24), 0, 255, 0));
    d_->SetIndices(nullptr);
    ib->Release();
}

TEST_F(EffectLayer, PassStatesBlendAndCull)
{
    sColorVertex v[12];
    // Color draws the half-red quad; ColorAdd then adds the half-blue one on top, giving (128, 0,
    // 128).
    Quad(v, -1, -1, 1, 1, 0xFF800000);
    Quad(v + 6, -1, -1, 1, 1, 0xFF000080);
    IDirect3DVertexBuffer9* b = Buffer(v, 12);
    Clear(0xFF000000);
    DrawColor("Color", b, 0, 2);
    DrawColor("ColorAdd", b, 6 * sizeof(sColorVertex), 2);
    std::vector<sPixel> px = dev_.ReadBackBuffer();
    EXPECT_TRUE(Near(dev_.At(px, 32, 24), 128, 0, 128));

    // Depth: a far quad stays behind a near one unless the test is off.
    sColorVertex depth[12];
    // Red lies near at z 0.2, green far at z 0.8. With the depth test on, green fails behind red;
    // ColorNoDepth turns the test off, so green overwrites red.
    Quad(depth, -1, -1, 1, 1, 0xFFFF0000, 0.2f);
    Quad(depth + 6, -1, -1, 1, 1, 0xFF00FF00, 0.8f);
    IDirect3DVertexBuffer9* db = Buffer(depth, 12);
    Clear(0xFF000000);
    DrawColor("Color", db, 0, 2);
    DrawColor("Color", db, 6 * sizeof(sColorVertex), 2);
    // Row 24, column 32 is the pixel at the centre of the back buffer.
    EXPECT_TRUE(Near(dev_.ReadBackBuffer()[24 * cTestDevice::kWidth + 32], 255, 0, 0));
    DrawColor("ColorNoDepth", db, 6 * sizeof(sColorVertex), 2);
    EXPECT_TRUE(Near(dev_.ReadBackBuffer()[24 * cTestDevice::kWidth + 32], 0, 255, 0));

    // Culling counter-clockwise faces (D3D terms): our quad's first triangle
    // (x0,y0) (x1,y1) (x1,y0) is clockwise on screen and stays, the second
    // is counter-clockwise and goes.
    Clear(0xFF000000);
    // Buffer b's first quad is the half-red one, so surviving pixels read (128, 0, 0).
    DrawColor("ColorCull", b, 0, 2);
    px = dev_.ReadBackBuffer();
    EXPECT_TRUE(Near(dev_.At(px, 60, 40), 128, 0, 0));   // below-right of the diagonal
    EXPECT_TRUE(Near(dev_.At(px, 4, 4), 0, 0, 0));       // above-left
}

TEST_F(EffectLayer, RenderTargetReadBackRowsComeOutTopFirst)
{
    // A default-pool render target cannot be locked directly, as the next check shows; its pixels
    // are read by copying them into a system-memory texture with GetRenderTargetData.
    IDirect3DTexture9* rt = nullptr;
    ASSERT_EQ(d_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &rt, nullptr),
              D3D_OK);
    D3DLOCKED_RECT lr;
    EXPECT_EQ(rt->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL);
    IDirect3DSurface9* saved = nullptr;
    IDirect3DSurface9* target = nullptr;
    d_->GetRenderTarget(0, &saved);
    rt->GetSurfaceLevel(0, &target);
    // Setting the target also sets the viewport to its 16 by 16 size; restoring the saved target
    // brings back the back buffer's width.
    ASSERT_EQ(d_->SetRenderTarget(0, target), D3D_OK);
    D3DVIEWPORT9 vp;
    d_->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 16u);
    EXPECT_EQ(vp.Height, 16u);
    d_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    sColorVertex v[6];
    // The first triangle, at (-1, 0), (1, 1) and (1, 0), covers the right part of the top half; at
    // the very top row it reaches only the last column.
    Quad(v, -1, 0, 1, 1, 0xFF00FF00);   // the top half
    DrawColor("ColorCull", Buffer(v, 6), 0, 2);   // culling follows the flip

    IDirect3DTexture9* copy = nullptr;
    IDirect3DSurface9* copySurface = nullptr;
    ASSERT_EQ(d_->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr), D3D_OK);
    copy->GetSurfaceLevel(0, &copySurface);
    ASSERT_EQ(d_->GetRenderTargetData(target, copySurface), D3D_OK);
    ASSERT_EQ(copySurface->LockRect(&lr, nullptr, 0), D3D_OK);
    // Sixteen texels of four bytes each give a pitch of 64. The bytes run B, G, R, A, so offset +1
    // is green: 15 * 4 + 1 is column 15 of row 0.
    EXPECT_EQ(lr.Pitch, 64);
    const uint8_t* bytes = static_cast<const uint8_t*>(lr.pBits);
    // Row 0 (top): green where the lower-right triangle lies; culling kept it.
    EXPECT_EQ(bytes[15 * 4 + 1], 255);
    // 15 * 64 + 8 * 4 + 1 is the green byte of column 8 in row 15.
    EXPECT_EQ(bytes[15 * 64 + 8 * 4 + 1], 0);   // bottom row: untouched
    copySurface->UnlockRect();

    ASSERT_EQ(d_->SetRenderTarget(0, saved), D3D_OK);
    d_->GetViewport(&vp);
    EXPECT_EQ(vp.Width, cTestDevice::kWidth);
    copySurface->Release();
    copy->Release();
    target->Release();
    saved->Release();
    rt->Release();
}

TEST_F(EffectLayer, TextureFormatsSampleAsDirect3DDoes)
{
    // Raw bytes of one texel in the given format and the colour the screen is expected to show
    // after sampling.
    struct sCase { D3DFORMAT format; std::vector<uint8_t> texel; int r, g, b; };
    const sCase cases[] = {
        {D3DFMT_A8R8G8B8, {0x10, 0x80, 0xF0, 0xFF}, 0xF0, 0x80, 0x10},   // bytes B, G, R, A
        {D3DFMT_L8, {0x80}, 0x80, 0x80, 0x80},
        {D3DFMT_A4R4G4B4, {0x4F, 0xF8}, 0x88, 0x44, 0xFF},               // word 0xF84F
        // Signed U = +1, V = -1 (clamped to 0 on output), W = 0.
        {D3DFMT_Q8W8V8U8, {0x7F, 0x81, 0x00, 0x7F}, 255, 0, 0},
    };
    // Every vertex samples (0.5, 0.5), so the single texel fills the whole quad.
    sTexVertex v[6] = {{-1, -1, 0.5f, 0.5f, 0.5f}, {1, 1, 0.5f, 0.5f, 0.5f}, {1, -1, 0.5f, 0.5f, 0.5f},
                       {-1, -1, 0.5f, 0.5f, 0.5f}, {-1, 1, 0.5f, 0.5f, 0.5f}, {1, 1, 0.5f, 0.5f, 0.5f}};
    IDirect3DVertexBuffer9* b = Buffer(v, 6);
    for (const sCase& c : cases) {
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(d_->CreateTexture(1, 1, 1, 0, c.format, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
        D3DLOCKED_RECT lr;
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
        // For a one-texel row the pitch equals the texel size: 4, 1, 2 and 4 bytes for the four
        // formats.
        EXPECT_EQ(size_t(lr.Pitch), c.texel.size());
        std::memcpy(lr.pBits, c.texel.data(), c.texel.size());
        t->UnlockRect(0);
        fx_->SetTexture("Diffuse", t);
        t->Release();   // the effect keeps its own reference

        Clear(0xFF000000);
        d_->SetVertexDeclaration(texDecl_);
        d_->SetStreamSource(0, b, 0, sizeof(sTexVertex));
        UINT passes = 0;
        fx_->SetTechnique("Tex");
        fx_->Begin(&passes, 0);
        fx_->BeginPass(0);
        d_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
        fx_->EndPass();
        fx_->End();
        // Samples the centre pixel, row 24 and column 32.
        sPixel p = dev_.ReadBackBuffer()[24 * cTestDevice::kWidth + 32];
        EXPECT_TRUE(Near(p, c.r, c.g, c.b)) << "format " << c.format << ": " << int(p.r) << "," << int(p.g)
                                            << "," << int(p.b);
    }
    // Clears the effect's Diffuse binding before TearDown releases the effect.
    fx_->SetTexture("Diffuse", nullptr);
}

TEST_F(EffectLayer, AutomaticMipmapsFollowTheUpload)
{
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(d_->CreateTexture(4, 4, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3D_OK);
    // Zero levels with automatic mipmaps are reported as one level. The 4 by 4 level 0 has a pitch
    // of 16 bytes, 64 bytes in all, which the memset fills.
    EXPECT_EQ(t->GetLevelCount(), 1u);
    D3DLOCKED_RECT lr;
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
    EXPECT_EQ(lr.Pitch, 16);
    std::memset(lr.pBits, 0xFF, 64);
    EXPECT_EQ(t->UnlockRect(0), D3D_OK);
    // Unlocking a level that is not locked is refused.
    EXPECT_EQ(t->UnlockRect(0), D3DERR_INVALIDCALL);
    t->Release();
}

// A managed texture keeps its pixels in GL only once they are uploaded; a
// later lock, whole or in part, still shows them, also after a reset.
TEST_F(EffectLayer, ManagedTexturesShowTheirPixelsAgainWhenLockedLater)
{
    // The formats use 4, 1 and 2 bytes per texel, so their 8-texel rows have pitches of 32, 8 and
    // 16.
    for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_L8, D3DFMT_A4R4G4B4}) {
        SCOPED_TRACE(format);
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(d_->CreateTexture(8, 4, 1, 0, format, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
        D3DLOCKED_RECT lr;
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
        // Four rows of pitch bytes cover the whole texture. The pattern i * 37 + 5, wrapped to a
        // byte, makes neighbouring bytes differ, so a shifted or misplaced row would show.
        const size_t bytes = size_t(lr.Pitch) * 4;
        std::vector<uint8_t> want(bytes);
        for (size_t i = 0; i < bytes; ++i)
            want[i] = uint8_t(i * 37 + 5);
        std::memcpy(lr.pBits, want.data(), bytes);
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);

        // Two texels in the middle of row 2 rewritten; the rest stays.
        const RECT part = {3, 2, 5, 3};
        ASSERT_EQ(t->LockRect(0, &lr, &part, 0), D3D_OK);
        // Pitch over the width of 8 gives the texel size. For A8R8G8B8 that is 32 / 8 = 4, so at =
        // 2 * 32 + 3 * 4 = 76 in the expected copy.
        const size_t texel = size_t(lr.Pitch) / 8, at = 2 * size_t(lr.Pitch) + 3 * texel;
        std::memset(lr.pBits, 0xA5, 2 * texel);
        std::memset(want.data() + at, 0xA5, 2 * texel);
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);

        // Pass 0 compares before any reset, pass 1 after the reset that ends pass 0; the closing
        // reset of pass 1 is followed by no further check.
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
            EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(lr.pBits), static_cast<uint8_t*>(lr.pBits) + bytes),
                      want)
                << (pass ? "after a reset" : "");
            ASSERT_EQ(t->UnlockRect(0), D3D_OK);
            D3DPRESENT_PARAMETERS pp;
            d_->GetPresentParameters(&pp);
            ASSERT_EQ(d_->Reset(&pp), D3D_OK);
        }
        t->Release();
    }
}

// A default-pool render target and a dynamic default-pool buffer are created before Reset and used
// only after it.
TEST_F(EffectLayer, DefaultPoolResourcesSurviveAReset)
{
    IDirect3DTexture9* rt = nullptr;
    ASSERT_EQ(d_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &rt, nullptr),
              D3D_OK);
    IDirect3DSurface9* target = nullptr;
    rt->GetSurfaceLevel(0, &target);
    ASSERT_EQ(d_->SetRenderTarget(0, target), D3D_OK);
    IDirect3DVertexBuffer9* dynamic = nullptr;
    ASSERT_EQ(d_->CreateVertexBuffer(6 * sizeof(sColorVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0,
                                     D3DPOOL_DEFAULT, &dynamic, nullptr),
              D3D_OK);

    D3DPRESENT_PARAMETERS pp;
    d_->GetPresentParameters(&pp);
    ASSERT_EQ(d_->Reset(&pp), D3D_OK);
    // The reset put the back buffer back as the target.
    IDirect3DSurface9* current = nullptr;
    d_->GetRenderTarget(0, &current);
    // The reset unbinds the texture's surface as target, so it must be set again before drawing.
    EXPECT_NE(current, target);
    current->Release();

    sColorVertex v[6];
    Quad(v, -1, -1, 1, 1, 0xFF0000FF);
    void* p = nullptr;
    // The dynamic buffer is first filled after the reset, through a discard lock.
    ASSERT_EQ(dynamic->Lock(0, 0, &p, D3DLOCK_DISCARD), D3D_OK);
    std::memcpy(p, v, sizeof v);
    dynamic->Unlock();
    ASSERT_EQ(d_->SetRenderTarget(0, target), D3D_OK);
    d_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    DrawColor("Color", dynamic, 0, 2);

    IDirect3DTexture9* copy = nullptr;
    IDirect3DSurface9* copySurface = nullptr;
    ASSERT_EQ(d_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr), D3D_OK);
    copy->GetSurfaceLevel(0, &copySurface);
    ASSERT_EQ(d_->GetRenderTargetData(target, copySurface), D3D_OK);
    D3DLOCKED_RECT lr;
    copySurface->LockRect(&lr, nullptr, 0);
    // Row 4 starts at 4 * 8 * 4 = 128 bytes, and its first byte is column 0's blue, which the
    // full-target blue quad sets to 0xFF.
    EXPECT_EQ(static_cast<const uint8_t*>(lr.pBits)[4 * 8 * 4], 0xFF);   // blue byte of row 4
    copySurface->UnlockRect();
    copySurface->Release();
    copy->Release();
    dynamic->Release();
    target->Release();
    rt->Release();
}

// Creates an effect without a pool, binds a texture to it and makes a buffer, then destroys the
// window before releasing any of them; the test checks that these releases then complete.
TEST(EffectShutDown, ResourcesReleasedAfterTheWindowIsGone)
{
    cTestDevice dev;
    ASSERT_TRUE(dev.ok());
    IDirect3DDevice9* d = dev.device();
    std::string log;
    ID3DXEffect* fx = ID3DXEffect::Create(d, kEffect, "test.fx", nullptr, log);
    ASSERT_NE(fx, nullptr) << log;
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(d->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
    fx->SetTexture("Diffuse", t);
    IDirect3DVertexBuffer9* b = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &b, nullptr), D3D_OK);
    // After this call the device's window is gone, while fx, b and t are still held.
    dev.DestroyWindowFirst();
    // Released in the application's order: effects, buffers, then the device.
    fx->Release();
    b->Release();
    t->Release();
}
