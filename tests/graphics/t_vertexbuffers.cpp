// The shared vertex buffers: packing, growth, misuse, technique names, the
// quad writers, and quads drawn in screen units.
#include <gtest/gtest.h>

#include <cstring>

#include "t_gfxapp.h"

using namespace GRAPHICS;
using GFXTEST::cGfxApp;
using GFXTEST::sPixel;

namespace {

// One frame of the renderer without the scheduler: vertex buffers packed,
// the scene cleared to black, the screen-unit projection.
class cFrame
{
public:
    explicit cFrame(cGfxApp& app) : app_(app)
    {
        app_.render().BeginRender();
        app_.device()->BeginScene();
        app_.device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        app_.render().SetOrthographic();
    }
    ~cFrame()
    {
        app_.render().EndRender();
        app_.device()->EndScene();
    }

private:
    cGfxApp& app_;
};

bool Near(sPixel p, int r, int g, int b)
{
    return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
}

// Back-buffer pixel at screen units (x, y): the window is 64 wide, so a
// screen unit is 64 pixels both ways.
sPixel At(cGfxApp& app, const std::vector<sPixel>& px, float x, float y)
{
    return app.testdevice().At(px, UINT(x * 64), UINT(y * 64));
}

} // namespace

TEST(VertexBuffers, PackingGrowthAndRelease)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    cVertexBufferManager& m = app.vertexbuffers();
    boost::shared_ptr<cStandardVBObject> a = m.AddObject(false, VERTEX_D, 6);   // 96 bytes
    boost::shared_ptr<cStandardVBObject> b = m.AddObject(false, VERTEX_T, 3);   // 60 bytes
    boost::shared_ptr<cStandardVBObject> d = m.AddObject(true, VERTEX_P, 10);   // 120 bytes
    EXPECT_EQ(m.GetVertexBuffer(0), nullptr);
    EXPECT_EQ(m.used_[0], 156u);

    // The first frame start makes each buffer its total + 512 bytes.
    m.BeginFrame();
    EXPECT_EQ(m.capacity_[0], 156u + 512u);
    EXPECT_EQ(m.capacity_[1], 120u + 512u);
    EXPECT_EQ(a->offset_, 0u);
    EXPECT_EQ(b->offset_, 96u);
    EXPECT_EQ(a->changed_, 0);

    // Added while drawing: logged, placed at once at the end of the used area
    // when it fits, by an immediate repacking when it does not.
    app.render().rendering_ = 1;
    boost::shared_ptr<cStandardVBObject> fits = m.AddObject(false, VERTEX_P, 2);
    EXPECT_EQ(fits->offset_, 156u);
    boost::shared_ptr<cStandardVBObject> big = m.AddObject(false, VERTEX_DT, 100);   // 2400 bytes
    EXPECT_EQ(m.capacity_[0], 156u + 24u + 2400u + 512u);
    EXPECT_EQ(big->offset_, 180u);
    app.render().rendering_ = 0;
    EXPECT_EQ(app.LogCount("Object add at rendertime"), 2);

    // Released objects leave the dynamic buffer at the next frame, the
    // static one only at its next rebuild.
    d.reset();
    a.reset();
    m.BeginFrame();
    EXPECT_EQ(m.used_[1], 0u);
    EXPECT_EQ(m.used_[0], 180u + 2400u);
    m.RebuildBuffer(0);
    EXPECT_EQ(m.used_[0], 60u + 24u + 2400u);
    EXPECT_EQ(b->offset_, 0u);
    EXPECT_EQ(fits->offset_, 60u);

    // Before a device reset the dynamic buffer goes; the next frame makes it
    // again for the objects still alive.
    boost::shared_ptr<cStandardVBObject> live = m.AddObject(true, VERTEX_P, 4);
    m.BeginFrame();
    m.ReleaseDynamicBuffer();
    EXPECT_EQ(m.GetVertexBuffer(1), nullptr);
    EXPECT_EQ(m.capacity_[1], 0u);
    m.BeginFrame();
    EXPECT_NE(m.GetVertexBuffer(1), nullptr);
    EXPECT_EQ(m.capacity_[1], 48u + 512u);
}

TEST(VertexBuffers, ABufferThatGrowsAgainGrowsByHalfAtLeast)
{
    // Made at its need + 512; outgrown by a little, it grows by half its
    // size; outgrown by much, to the need + 512 again.
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    cVertexBufferManager& m = app.vertexbuffers();
    boost::shared_ptr<cStandardVBObject> d = m.AddObject(true, VERTEX_DT, 400);   // 9600 bytes
    m.BeginFrame();
    EXPECT_EQ(m.capacity_[1], 9600u + 512u);
    d->Resize(430);   // 10320 bytes
    m.BeginFrame();
    EXPECT_EQ(m.capacity_[1], (9600u + 512u) * 3 / 2);
    d->Resize(2000);   // 48000 bytes
    m.BeginFrame();
    EXPECT_EQ(m.capacity_[1], 48000u + 512u);
    EXPECT_EQ(m.used_[1], 48000u);
}

TEST(VertexBuffers, MisuseIsLoggedAndChangesNothing)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    cVertexBufferManager& m = app.vertexbuffers();
    boost::shared_ptr<cStandardVBObject> s = m.AddObject(false, VERTEX_T, 6);
    boost::shared_ptr<cStandardVBObject> d = m.AddObject(true, VERTEX_T, 6);
    s->Resize(12);
    EXPECT_EQ(s->count_, 6u);
    app.render().rendering_ = 1;
    d->Resize(12);
    app.render().rendering_ = 0;
    EXPECT_EQ(d->count_, 6u);
    EXPECT_EQ(app.LogCount("Attempt to resize static buffer"), 1);
    EXPECT_EQ(app.LogCount("Attempt to resize while rendering"), 1);
    d->Resize(12);
    EXPECT_EQ(d->count_, 12u);
    EXPECT_EQ(m.used_[1], 240u);

    // Quad writers past the end or on another format write nothing.
    std::vector<BYTE> before = s->vertices_;
    s->changed_ = 0;
    s->SetTexturedQuad(1, 0, 0, 1, 1, 0);
    s->SetColoredQuad(0, 0, 0, 1, 1, 0xFFFFFFFF, 0);
    s->SetTexturedQuad(0xFFFFFFFF, 0, 0, 1, 1, 0);
    EXPECT_EQ(s->vertices_, before);
    EXPECT_EQ(s->changed_, 0);
    EXPECT_EQ(app.LogCount("do not fit"), 3);

    // Format 5 belongs to the models; unknown formats are refused.
    EXPECT_EQ(m.AddObject(false, VERTEX_NBT, 3), nullptr);
    EXPECT_EQ(m.AddObject(false, 255, 3), nullptr);

    // A vertex count changed behind the manager's back: the buffer grows
    // before the copy and the mismatch is logged.
    m.BeginFrame();
    s->SetVertexCount(600);
    m.RebuildBuffer(0);
    EXPECT_EQ(app.LogCount("Vertex buffer overflow"), 1);
    EXPECT_GE(m.capacity_[0], 600u * 20u);
}

TEST(VertexBuffers, FlagsAndTechniqueNames)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    struct sCase { DWORD format; BYTE alpha, depth; const char* name; };
    const sCase cases[] = {
        {VERTEX_P, 1, 1, "Gui"},   // format 0 clears the alpha flag
        {VERTEX_P, 1, 0, "GuiNoDepth"},
        {VERTEX_D, 1, 1, "GuiColorAlpha"},
        {VERTEX_D, 0, 1, "GuiColor"},
        {VERTEX_T, 1, 1, "GuiTexAlpha"},
        {VERTEX_DT, 1, 0, "GuiTexColorAlphaNoDepth"},
        {VERTEX_NT, 0, 0, "GuiTexNoDepth"},
    };
    for (const sCase& c : cases) {
        boost::shared_ptr<cStandardVBObject> o = app.vertexbuffers().AddObject(false, c.format, 6);
        if (c.format != VERTEX_P)
            o->alpha_ = c.alpha;
        o->depth_ = c.depth;
        EXPECT_EQ(o->TechniqueName(), c.name);
        EXPECT_EQ(o->stride_, VertexStride(c.format));
    }
}

TEST(VertexBuffers, TexturedQuadWritesTheSixCorners)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    boost::shared_ptr<cStandardVBObject> o = app.vertexbuffers().AddObject(false, VERTEX_T, 6);
    o->changed_ = 0;
    o->SetTexturedQuad(0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
    EXPECT_EQ(o->changed_, 1);
    const cVertex_T expected[6] = {
        {0.1f, 0.4f, 0.5f, 0.01f, 0.99f}, {0.3f, 0.2f, 0.5f, 0.99f, 0.01f}, {0.3f, 0.4f, 0.5f, 0.99f, 0.99f},
        {0.1f, 0.4f, 0.5f, 0.01f, 0.99f}, {0.1f, 0.2f, 0.5f, 0.01f, 0.01f}, {0.3f, 0.2f, 0.5f, 0.99f, 0.01f},
    };
    const cVertex_T* v = reinterpret_cast<const cVertex_T*>(o->GetVertexData());
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(v[i].z, expected[i].z) << i;
        EXPECT_FLOAT_EQ(v[i].tu, expected[i].tu) << i;
        EXPECT_FLOAT_EQ(v[i].tv, expected[i].tv) << i;
    }
}

TEST(VertexBuffers, QuadsLandWhereScreenUnitsSay)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    app.WriteTexture("hud3.tga", 2, 2, 0xFF00FF00);
    cVertexBufferManager& m = app.vertexbuffers();
    // Static and dynamic objects side by side.
    boost::shared_ptr<cStandardVBObject> colored = m.AddObject(false, VERTEX_D, 6);
    colored->SetColoredQuad(0, 0.0f, 0.0f, 0.25f, 0.25f, 0xFFFF0000, 0.5f);
    boost::shared_ptr<cStandardVBObject> textured = m.AddObject(true, VERTEX_T, 6);
    textured->texturekind_ = 1;
    textured->textureindex_ = 3;
    textured->SetTexturedQuad(0, 0.5f, 0.5f, 1.0f, 0.75f, 0.5f);
    boost::shared_ptr<cStandardVBObject> blended = m.AddObject(true, VERTEX_D, 6);
    blended->SetColoredQuad(0, 0.125f, 0.125f, 0.375f, 0.375f, 0x800000FF, 0.4f);
    {
        cFrame frame(app);
        colored->Render(nullptr);
        textured->Render(nullptr);
        blended->Render(nullptr);
    }
    EXPECT_EQ(app.resource().quit_, 0) << app.resource().errortext_;
    std::vector<sPixel> px = app.testdevice().ReadBackBuffer();
    EXPECT_TRUE(Near(At(app, px, 0.05f, 0.05f), 255, 0, 0));     // red only
    EXPECT_TRUE(Near(At(app, px, 0.2f, 0.2f), 127, 0, 128));     // half blue over red
    EXPECT_TRUE(Near(At(app, px, 0.3f, 0.3f), 0, 0, 128));       // half blue over black
    EXPECT_TRUE(Near(At(app, px, 0.75f, 0.6f), 0, 255, 0));      // the texture
    EXPECT_TRUE(Near(At(app, px, 0.75f, 0.4f), 0, 0, 0));
    EXPECT_TRUE(Near(At(app, px, 0.45f, 0.6f), 0, 0, 0));
}

TEST(VertexBuffers, LineListsDrawHalfTheirCountInLines)
{
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    boost::shared_ptr<cStandardVBObject> lines = app.vertexbuffers().AddObject(true, VERTEX_D, 7);
    lines->trianglelist_ = 0;
    cVertex_D* v = reinterpret_cast<cVertex_D*>(lines->GetVertexData());
    // Three horizontal lines at y = 0.1, 0.3, 0.5, and a seventh vertex that
    // must not be drawn.
    for (int i = 0; i < 3; ++i) {
        float y = 0.1f + 0.2f * i + 1.0f / 128;
        v[2 * i] = {0.0f, y, 0.5f, 0xFFFFFFFF};
        v[2 * i + 1] = {1.0f, y, 0.5f, 0xFFFFFFFF};
    }
    v[6] = {0.0f, 0.7f, 0.5f, 0xFFFFFFFF};
    lines->changed_ = 1;
    {
        cFrame frame(app);
        lines->Render(nullptr);
    }
    std::vector<sPixel> px = app.testdevice().ReadBackBuffer();
    int lit = 0;
    for (UINT y = 0; y < GFXTEST::cTestDevice::kHeight; ++y)
        lit += px[y * GFXTEST::cTestDevice::kWidth + 32].r > 128;
    EXPECT_EQ(lit, 3);
}

TEST(VertexBuffers, EveryFrameStartsWithNothingDrawnRepackedOrNot)
{
    // Drawn in one frame; the next frame changes nothing, so the dynamic
    // buffer is left as it is, yet its objects start that frame undrawn: a
    // change made later in the frame uploads without waiting for the draws
    // before it, as after a repacking.
    cGfxApp app;
    ASSERT_TRUE(app.ok());
    cVertexBufferManager& m = app.vertexbuffers();
    boost::shared_ptr<cStandardVBObject> a = m.AddObject(true, VERTEX_D, 6);
    boost::shared_ptr<cStandardVBObject> b = m.AddObject(true, VERTEX_D, 6);
    a->SetColoredQuad(0, 0.0f, 0.0f, 0.25f, 0.25f, 0xFFFF0000, 0.5f);
    b->SetColoredQuad(0, 0.5f, 0.5f, 0.75f, 0.75f, 0xFF00FF00, 0.5f);
    {
        cFrame frame(app);
        a->Render(nullptr);
        b->Render(nullptr);
    }
    EXPECT_EQ(a->drawn_, 1);
    EXPECT_TRUE(m.Packed(cBaseVBObject::KIND_DYNAMIC));
    IDirect3DVertexBuffer9* buffer = m.GetVertexBuffer(cBaseVBObject::KIND_DYNAMIC);
    {
        cFrame frame(app);
        EXPECT_EQ(a->drawn_, 0);
        EXPECT_EQ(b->drawn_, 0);
        EXPECT_EQ(m.GetVertexBuffer(cBaseVBObject::KIND_DYNAMIC), buffer);
        a->Render(nullptr);
        // Moved after the other was drawn: still its own range, uploaded at
        // its draw.
        b->SetColoredQuad(0, 0.5f, 0.0f, 0.75f, 0.25f, 0xFF00FF00, 0.5f);
        b->Render(nullptr);
    }
    std::vector<sPixel> px = app.testdevice().ReadBackBuffer();
    EXPECT_TRUE(Near(At(app, px, 0.1f, 0.1f), 255, 0, 0));
    EXPECT_TRUE(Near(At(app, px, 0.6f, 0.1f), 0, 255, 0));
    EXPECT_TRUE(Near(At(app, px, 0.6f, 0.6f), 0, 0, 0));
}
