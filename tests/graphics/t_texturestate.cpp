// The texture cache against a temporary data/texture, texture objects and
// render-target textures.
#include <gtest/gtest.h>

#include <cstring>

#include "Client/graphics/g_rendertargettexture.h"
#include "Client/graphics/g_textureobject.h"
#include "t_gfxapp.h"

using namespace GRAPHICS;
using GFXTEST::cGfxApp;

namespace {

// Returns 0 rather than an uninitialised width if GetLevelDesc leaves the zeroed description
// unwritten.
UINT Width(IDirect3DTexture9* t)
{
    D3DSURFACE_DESC d = {};
    t->GetLevelDesc(0, &d);
    return d.Width;
}

} // namespace

// Kind 5 with index 0 resolves to skybox0.tga and kind 3 with index 12 to planet12.tga. A cached
// texture outlives its file. Only ReleaseTexture makes the next GetTexture read the disk again.
TEST(TextureState, LoadsOnceAndReloadsAfterRelease)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    app.WriteTexture("skybox0.tga", 4, 2, 0xFF00FF00);
    IDirect3DTexture9* t = app.textures().GetTexture(5, 0);
    ASSERT_NE(t, nullptr) << app.Log();
    EXPECT_EQ(Width(t), 4u);
    // The second request does not look at the disk again.
    app.RemoveFile("skybox0.tga");
    // The same pointer comes back even though the file is gone, so this request was served from
    // the cache.
    EXPECT_EQ(app.textures().GetTexture(5, 0), t);

    app.WriteTexture("planet12.tga", 4, 4, 0xFF0000FF);
    ASSERT_NE(app.textures().GetTexture(3, 12), nullptr);
    // The file is rewritten at 8 x 8 while the 4 x 4 texture is still cached. A width of 8
    // afterwards therefore shows that the release forced a fresh load.
    app.WriteTexture("planet12.tga", 8, 8, 0xFF0000FF);
    app.textures().ReleaseTexture(3, 12);
    IDirect3DTexture9* again = app.textures().GetTexture(3, 12);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Width(again), 8u);
    EXPECT_EQ(app.resource().quit_, 0);
}

// Each case builds its own app, so quit_, the error text and the remembered failure of one case
// cannot leak into the next.
TEST(TextureState, FileErrorsSetTheErrorTextAndQuit)
{
    struct sCase { DWORD kind, index; const char* file; const char* bytes; const char* error; };
    const sCase cases[] = {
        {1, 7, nullptr, nullptr, "Unable to open texture file: hud7"},
        {1, 2, "hud2.png", "not an image", "Unable to load texture file: hud2"},
        {7, 0, nullptr, nullptr, "Invalid texturetype"},
        {0xFFFFFFFF, 0, nullptr, nullptr, "Invalid texturetype"},
    };
    for (const sCase& c : cases) {
        cGfxApp app;
        ASSERT_TRUE(app.ok());
        if (c.file)
            app.WriteFile(c.file, c.bytes);
        EXPECT_EQ(app.textures().GetTexture(c.kind, c.index), nullptr);
        EXPECT_EQ(app.resource().errortext_, c.error);
        EXPECT_EQ(app.resource().quit_, 1);
        // A failure is remembered: no second attempt, no second message.
        app.resource().errortext_.clear();
        EXPECT_EQ(app.textures().GetTexture(c.kind, c.index), nullptr);
        // Silence on the repeated call is checked only for kinds below 7. For the invalid kinds 7
        // and 0xFFFFFFFF, only the null result is checked.
        if (c.kind < 7) {
            EXPECT_EQ(app.resource().errortext_, "");
        }
    }
}

TEST(TextureState, IndexesBeyondTheTableAreRefusedWithoutQuitting)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    // Negative 16-bit indexes of vertex objects arrive as huge numbers.
    for (DWORD index : {32u, DWORD(int(short(-1)))}) {
        EXPECT_EQ(app.textures().GetTexture(1, index), nullptr);
        app.textures().ReleaseTexture(1, index);
    }
    EXPECT_EQ(app.resource().quit_, 0);
    // Four calls are made (two gets, two releases), but exactly two "out of range" lines are
    // expected in all.
    EXPECT_EQ(app.LogCount("out of range"), 2);
}

// The cache is built directly with a format rather than taken from the app. The same 2 x 2 file
// 0xFF10FF88 is checked in each format's byte layout.
TEST(TextureState, LoadsInTheFormatOfTheTextureBitsSetting)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    app.WriteTexture("hud4.tga", 2, 2, 0xFF10FF88);
    struct sCase { D3DFORMAT format; std::vector<uint8_t> texel; };
    const sCase cases[] = {
        {D3DFMT_A8R8G8B8, {0x88, 0xFF, 0x10, 0xFF}},   // bytes B, G, R, A
        {D3DFMT_A4R4G4B4, {0xF8, 0xF1}},               // word 0xF1F8
    };
    for (const sCase& c : cases) {
        cTextureState cache(c.format);
        IDirect3DTexture9* t = cache.GetTexture(1, 4);
        ASSERT_NE(t, nullptr) << app.Log();
        D3DSURFACE_DESC desc;
        t->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Format, c.format);
        D3DLOCKED_RECT r;
        ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
        // The pitch is the tight row size: 2 texels times 4 bytes gives 8, or times 2 bytes gives
        // 4.
        EXPECT_EQ(size_t(r.Pitch), 2 * c.texel.size());
        EXPECT_EQ(std::memcmp(r.pBits, c.texel.data(), c.texel.size()), 0) << "format " << c.format;
        t->UnlockRect(0);
    }
}

TEST(TextureState, PicksAnImageDeterministically)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    app.WriteFile("hud1.txt", "notes");
    app.WriteTexture("HUD1.tga", 2, 2, 0xFFFFFFFF);
    app.WriteTexture("hud10.tga", 2, 2, 0xFFFFFFFF);
    // The match ignores case. It skips hud1.txt, which is not an image, and hud10.tga, whose name
    // only starts with hud1.
    EXPECT_EQ(cTextureState::FindTextureFile("hud1"), "HUD1.tga");
    EXPECT_NE(app.textures().GetTexture(1, 1), nullptr);
    // An empty string means no file matched. Only hud1 files and hud10.tga were written, so hud3
    // finds nothing.
    EXPECT_EQ(cTextureState::FindTextureFile("hud3"), "");
}

TEST(TextureObject, LocksTightRowsAndSharesCopies)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    cTextureObject a(4, 2, D3DFMT_L8, 1);
    void* bits = nullptr;
    a.Lock(&bits);
    // 8 bytes cover the 4 x 2 L8 image only because Lock hands back rows with no padding.
    std::memset(bits, 0x80, 8);
    a.Unlock();

    cTextureObject b(a);
    EXPECT_EQ(b.texture_, a.texture_);
    EXPECT_EQ(b.width_, 4u);
    cTextureObject c(2, 2, D3DFMT_A8R8G8B8, 0);
    IDirect3DTexture9* old = c.texture_;
    old->AddRef();
    c = a;   // releases its own texture, shares a's
    EXPECT_EQ(c.texture_, a.texture_);
    EXPECT_EQ(old->Release(), 0u);
    // AddRef returns the new count: one reference each for a, b and c, plus this call.
    EXPECT_EQ(a.texture_->AddRef(), 4u);   // a, b, c and this one
    a.texture_->Release();
}

TEST(RenderTargetTexture, DrawsIntoItselfAndReadsBackTopRowFirst)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    cRenderTargetTexture target(8, 8, D3DFMT_A8R8G8B8);
    boost::shared_ptr<cStandardVBObject> quad = app.vertexbuffers().AddObject(false, VERTEX_D, 6);
    // The top quarter of an ortho (0, 1, 0, 1) projection.
    quad->SetColoredQuad(0, 0.0f, 0.0f, 1.0f, 0.25f, 0xFFFF0000, 0.5f);
    MATH::cMatrix proj;
    proj.SetOrthographic(0, 1, 0, 1, 0, 1);

    IDirect3DSurface9* before = nullptr;
    app.device()->GetRenderTarget(0, &before);
    target.BeginRender();
    EXPECT_EQ(app.render().rendering_, 1);
    quad->Render(&proj);
    target.EndRender();
    EXPECT_EQ(app.render().rendering_, 0);
    IDirect3DSurface9* after = nullptr;
    app.device()->GetRenderTarget(0, &after);
    // EndRender must restore the device's own render target and a viewport of the test device's
    // width, not the 8 x 8 one.
    EXPECT_EQ(after, before);
    D3DVIEWPORT9 vp;
    app.device()->GetViewport(&vp);
    EXPECT_EQ(vp.Width, GFXTEST::cTestDevice::kWidth);
    after->Release();
    before->Release();

    // Locking twice keeps one copy; rows come out top first.
    void* bits = nullptr;
    target.Lock(&bits);
    target.Lock(&bits);
    const uint8_t* p = static_cast<const uint8_t*>(bits);
    EXPECT_EQ(p[2], 0xFF);              // row 0: red (bytes B, G, R, A)
    // Each row is 8 texels of 4 bytes, so row n starts at n * 32 and byte 2 is its red.
    EXPECT_EQ(p[1 * 32 + 2], 0xFF);     // row 1
    EXPECT_EQ(p[2 * 32 + 2], 0x00);     // row 2: cleared
    EXPECT_EQ(p[7 * 32 + 2], 0x00);
    // Unlock lets the copy go: the reference taken here is the last one.
    IDirect3DTexture9* copy = target.readback_;
    ASSERT_NE(copy, nullptr);
    copy->AddRef();
    target.Unlock();
    EXPECT_EQ(target.readback_, nullptr);
    // A count of 0 shows that Unlock dropped the target's only other reference to the readback
    // copy.
    EXPECT_EQ(copy->Release(), 0u);

    // The next read makes a copy of its own.
    target.Lock(&bits);
    EXPECT_EQ(static_cast<const uint8_t*>(bits)[2], 0xFF);
    target.Unlock();
}
