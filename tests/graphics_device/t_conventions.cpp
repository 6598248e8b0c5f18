// The drawing conventions of the device layer, checked by drawing and
// reading back pixels on the offscreen driver.
#include <gtest/gtest.h>
#include <epoxy/gl.h>

#include "Shared/math/m_matrix.h"
#include "t_devicefixture.h"

using namespace DEVTEST;

namespace {

// Passed as the matrix to cDrawer so vertices already given in clip space reach the rasteriser
// unchanged.
const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
// Two clockwise triangles covering the whole target at clip depth z (w = 1).
void FullQuad(float z, float out[24])
{
    // Each vertex is x, y, z, w; the triangles (-1,-1),(1,1),(1,-1) and (-1,-1),(-1,1),(1,1) are
    // both clockwise with y up (the cross product of the first two edges is -4 for each), so
    // culling counter-clockwise faces still draws them.
    const float q[24] = { -1, -1, z, 1, 1, 1, z, 1, 1, -1, z, 1, -1, -1, z, 1, -1, 1, z, 1, 1, 1, z, 1 };
    for (int i = 0; i < 24; ++i)
        out[i] = q[i];
}
// Counter-clockwise on screen (y up in clip space is up on screen).
const float kCounterClockwise[12] = { -1, -1, 0.5f, 1, 1, -1, 0.5f, 1, 0, 1, 0.5f, 1 };
// Same three corners as kCounterClockwise with the last two swapped; both triangles cover the
// clip-space centre, the pixel at kWidth / 2, kHeight / 2.
const float kClockwise[12] = { -1, -1, 0.5f, 1, 0, 1, 0.5f, 1, 1, -1, 0.5f, 1 };

// Only red, green and blue are compared, so whatever alpha the target stores plays no part in any
// check.
bool IsColour(sRGBA p, uint8_t r, uint8_t g, uint8_t b)
{
    return p.r == r && p.g == g && p.b == b;
}

class cConventions : public ::testing::Test
{
protected:
    // Each test starts with the device current and inside a scene; an ASSERT failure here skips
    // the test body.
    void SetUp() override
    {
        ASSERT_TRUE(dev.ok());
        dev->MakeCurrent();
        ASSERT_EQ(D3D_OK, dev->BeginScene());
    }
    // The scene may already be closed, for example when the Reset assertion fails right after
    // EndScene, so EndScene is called only while one is open.
    void TearDown() override
    {
        if (dev.ok() && dev->InScene())
            dev->EndScene();
    }
    cDevice dev;
};

} // namespace

TEST_F(cConventions, ClearTakesArgbColours)
{
    // ARGB order: 0x80 is alpha, then red 0xFF, green 0x40, blue 0x20, and the read-back must show
    // those three channels unswapped.
    ASSERT_EQ(D3D_OK, dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80FF4020, 1.0f, 0));
    EXPECT_TRUE(IsColour(ReadGL(5, 5), 0xFF, 0x40, 0x20));
}

TEST_F(cConventions, ClearIgnoresWriteMasksAndScissorAndRestoresThem)
{
    // Depth writes off, colour writes masked and a 1x1 scissor: the clear must still fill the far
    // corner with green and depth 0.25, then leave all three settings as they were.
    dev->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    dev->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    dev->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    dev->gl().ScissorRect(0, 0, 1, 1);
    ASSERT_EQ(D3D_OK, dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 0.25f, 0));
    EXPECT_TRUE(IsColour(ReadGL(kWidth - 1, kHeight - 1), 0, 0xFF, 0));
    EXPECT_NEAR(0.25f, ReadDepthGL(kWidth - 1, kHeight - 1), 1e-3f);

    // Started opposite to the expected results, so a query that writes nothing makes the checks
    // fail.
    GLboolean depthmask = GL_TRUE;
    GLboolean colourmask[4] = { GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE };
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthmask);
    glGetBooleanv(GL_COLOR_WRITEMASK, colourmask);
    EXPECT_FALSE(depthmask);
    EXPECT_FALSE(colourmask[0] || colourmask[1] || colourmask[2] || colourmask[3]);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(cConventions, ViewportRowsCountFromTheTopOfTheWindow)
{
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // X, Y, Width, Height, MinZ, MaxZ: the top half in Direct3D rows, which is GL rows kHeight / 2
    // up to kHeight - 1, since GL counts rows from the bottom.
    D3DVIEWPORT9 top = { 0, 0, kWidth, kHeight / 2, 0.0f, 1.0f };
    ASSERT_EQ(D3D_OK, dev->SetViewport(&top));
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    // GL's last row is the top of the window.
    EXPECT_TRUE(IsColour(ReadGL(3, kHeight - 1), 0xFF, 0, 0));
    EXPECT_TRUE(IsColour(ReadGL(3, 0), 0, 0, 0));

    // Clearing a rectangle uses the same rows.
    D3DVIEWPORT9 all = { 0, 0, kWidth, kHeight, 0.0f, 1.0f };
    dev->SetViewport(&all);
    // x1, y1, x2, y2: only Direct3D row kHeight - 1, the bottom of the window, which GL reads as
    // row 0; GL row 1 must stay black.
    D3DRECT bottomrow = { 0, LONG(kHeight) - 1, LONG(kWidth), LONG(kHeight) };
    dev->Clear(1, &bottomrow, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    EXPECT_TRUE(IsColour(ReadGL(3, 0), 0, 0, 0xFF));
    EXPECT_TRUE(IsColour(ReadGL(3, 1), 0, 0, 0));
}

TEST_F(cConventions, DepthRunsZeroToOneWithLessOrEqual)
{
    cDrawer draw(dev.get());
    float quad[24];
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // On the far plane: passes against a cleared depth of 1 only with <=.
    FullQuad(1.0f, quad);
    // Depth 1 against a cleared depth of 1 passes only because the comparison is less-or-equal.
    draw.Draw(quad, 6, kIdentity, 0xFF00FF00);
    EXPECT_TRUE(IsColour(ReadGL(10, 10), 0, 0xFF, 0));

    // Clip z 0 is the near end of the depth range, z = w/2 the middle.
    FullQuad(0.0f, quad);
    // A stored depth of 0 means clip z 0 to 1 maps straight onto the depth range; mapping from -1
    // to 1 would store 0.5.
    draw.Draw(quad, 6, kIdentity, 0xFFFF0000);
    EXPECT_NEAR(0.0f, ReadDepthGL(10, 10), 1e-3f);
    FullQuad(0.5f, quad);
    // Depth 0.5 is not less than or equal to the 0 already stored, so the red quad stays.
    draw.Draw(quad, 6, kIdentity, 0xFF0000FF);
    EXPECT_TRUE(IsColour(ReadGL(10, 10), 0xFF, 0, 0));   // hidden behind the near quad

    // Only depth is cleared, so the blue quad now passes and stores 0.5 while the colour test
    // above is unaffected.
    dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    draw.Draw(quad, 6, kIdentity, 0xFF0000FF);
    EXPECT_NEAR(0.5f, ReadDepthGL(10, 10), 1e-3f);
}

TEST_F(cConventions, RowVectorMatricesUploadUntransposed)
{
    cDrawer draw(dev.get());
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    const float small[24] = { -0.1f, -0.1f, 0.5f, 1, 0.1f, 0.1f, 0.5f, 1, 0.1f, -0.1f, 0.5f, 1,
                              -0.1f, -0.1f, 0.5f, 1, -0.1f, 0.1f, 0.5f, 1, 0.1f, 0.1f, 0.5f, 1 };
    MATH::cMatrix m;
    // The square is 0.2 wide around the origin; moved by 0.5 in clip x it is centred at pixel (0.5
    // + 1) / 2 * kWidth = kWidth * 3 / 4, and the window centre stays black.
    m.SetTranslation(MATH::cVector3(0.5f, 0.0f, 0.0f));   // row 3
    draw.Draw(small, 6, m.m, 0xFFFFFFFF);
    EXPECT_TRUE(IsColour(ReadGL(kWidth * 3 / 4, kHeight / 2), 0xFF, 0xFF, 0xFF));
    EXPECT_TRUE(IsColour(ReadGL(kWidth / 2, kHeight / 2), 0, 0, 0));
}

TEST_F(cConventions, CounterClockwiseFacesAreCulledInWindowAndTarget)
{
    cDrawer draw(dev.get());
    // A texture target of the back buffer's size, drawn flipped.
    GLuint texture = 0, fbo = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    dev->gl().ForgetTexture(texture);
    glGenFramebuffers(1, &fbo);

    // Pass 0 draws to the window, pass 1 to the texture; the framebuffer has only a colour
    // attachment, so pass 1 clears colour alone.
    for (int target = 0; target < 2; ++target) {
        SCOPED_TRACE(target ? "texture target" : "window");
        if (target) {
            dev->gl().BindFramebuffer(fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
            dev->BindTarget(fbo, kWidth, kHeight);
            // Drawing into the texture flips y, which reverses the on-screen winding; the culling
            // results below must still match the window's.
            EXPECT_EQ(-1.0f, dev->gl().FlipYSign());
        }
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | (target ? 0 : D3DCLEAR_ZBUFFER), 0xFF000000, 1.0f, 0);
        // The counter-clockwise red triangle is culled, leaving the centre black, while the
        // clockwise green one is drawn.
        draw.Draw(kCounterClockwise, 3, kIdentity, 0xFFFF0000);
        EXPECT_TRUE(IsColour(ReadGL(kWidth / 2, kHeight / 2), 0, 0, 0));
        draw.Draw(kClockwise, 3, kIdentity, 0xFF00FF00);
        EXPECT_TRUE(IsColour(ReadGL(kWidth / 2, kHeight / 2), 0, 0xFF, 0));
    }
    // The window becomes the target again before the framebuffer and texture are deleted.
    dev->BindTarget(0, kWidth, kHeight);
    dev->gl().ForgetFramebuffer(fbo);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
}

TEST_F(cConventions, TextureTargetRowsComeOutInDirect3DOrder)
{
    cDrawer draw(dev.get());
    GLuint texture = 0, fbo = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    dev->gl().ForgetTexture(texture);
    glGenFramebuffers(1, &fbo);
    dev->gl().BindFramebuffer(fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    dev->BindTarget(fbo, kWidth, kHeight);

    D3DVIEWPORT9 vp;
    // Binding a target sets the viewport to its full size.
    dev->GetViewport(&vp);
    EXPECT_EQ(kWidth, vp.Width);
    EXPECT_EQ(kHeight, vp.Height);

    // The top of a Direct3D image is the first row in memory.
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // The top four Direct3D rows land in GL rows 0 to 3 of the texture, the reverse of the window
    // test above.
    D3DVIEWPORT9 top = { 0, 0, kWidth, 4, 0.0f, 1.0f };
    dev->SetViewport(&top);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    EXPECT_TRUE(IsColour(ReadGL(1, 0), 0xFF, 0, 0));
    EXPECT_TRUE(IsColour(ReadGL(1, kHeight - 1), 0, 0, 0));

    // So is geometry in the upper half of clip space.
    D3DVIEWPORT9 all = { 0, 0, kWidth, kHeight, 0.0f, 1.0f };
    dev->SetViewport(&all);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // Corners (-1,0.2), (1,1), (1,0.2) fill the upper right of clip space; culling is turned off
    // so only where it lands is tested, near GL row 1 at the right edge.
    const float upper[12] = { -1, 0.2f, 0.5f, 1, 1, 1, 0.5f, 1, 1, 0.2f, 0.5f, 1 };   // clockwise
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    draw.Draw(upper, 3, kIdentity, 0xFF00FF00);
    EXPECT_TRUE(IsColour(ReadGL(kWidth - 2, 1), 0, 0xFF, 0));
    EXPECT_TRUE(IsColour(ReadGL(kWidth - 2, kHeight - 2), 0, 0, 0));

    dev->BindTarget(0, kWidth, kHeight);
    dev->gl().ForgetFramebuffer(fbo);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
}

TEST_F(cConventions, DefaultStateIsInPlaceAfterCreationAndReset)
{
    // Pass 0 checks the state after creation, changes four render states and resets; pass 1
    // expects the same defaults again, Direct3D counter-clockwise culling showing in GL as front
    // face GL_CW with culling on.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "after reset" : "after creation");
        GLint func = 0, front = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &func);
        glGetIntegerv(GL_FRONT_FACE, &front);
        GLboolean depthmask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthmask);
        EXPECT_EQ(GL_LEQUAL, func);
        EXPECT_EQ(GL_CW, front);
        EXPECT_TRUE(depthmask);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        DWORD value = 0;
        dev->GetRenderState(D3DRS_ZFUNC, &value);
        EXPECT_EQ(DWORD(D3DCMP_LESSEQUAL), value);
        dev->GetRenderState(D3DRS_CULLMODE, &value);
        EXPECT_EQ(DWORD(D3DCULL_CCW), value);
        if (pass == 0) {
            dev->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
            dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            dev->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
            dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            // The scene is closed for Reset and reopened after it, so TearDown finds a scene to
            // end.
            dev->EndScene();
            D3DPRESENT_PARAMETERS pp = WindowedParameters(dev.window());
            ASSERT_EQ(D3D_OK, dev->Reset(&pp));
            dev->BeginScene();
        }
    }
}

TEST_F(cConventions, UnchangedStateIsNotSentAgain)
{
    D3D9::cGLState& gl = dev->gl();
    // The first call brings the cached state into line with the defaults, so the second must send
    // no GL calls.
    gl.ApplyDefaults();
    uint64_t before = gl.CallsSent();
    gl.ApplyDefaults();
    EXPECT_EQ(before, gl.CallsSent());

    // The first clear may send clear colour and depth values; an identical clear and setting ZFUNC
    // to its current value must send nothing.
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
    before = gl.CallsSent();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
    dev->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    EXPECT_EQ(before, gl.CallsSent());

    // A real change of the depth function sends exactly one call.
    dev->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    EXPECT_EQ(before + 1, gl.CallsSent());
}
