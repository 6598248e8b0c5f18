/*
 * Keeps a shadow copy of the GL state this layer sets and forwards each setter to GL only when the
 * value differs from the one last sent, counting every call it lets through in calls_. Fields
 * start as -1 or with a "known" flag cleared, so after construction or Invalidate the first setter
 * of each kind always reaches GL. CullMode and FlipY both feed ApplyCull, which turns the Direct3D
 * cull mode and the y flip into GL enable, cull-face and front-face state. BeginClear and EndClear
 * bracket a clear by saving, overriding and then restoring the masks and scissor through the same
 * setters. The Forget methods drop shadowed names of deleted objects so that a reused name is
 * bound again.
 */
#include "platform/d3d9/d3d9_glstate.h"

#include <epoxy/gl.h>

namespace D3D9 {

// The saved values start at -1, so an EndClear with no BeginClear before it restores nothing.
cGLState::cGLState() : calls_(0), saveddepthmask_(-1), savedcolormask_(-1), savedscissor_(-1)
{
    Invalidate();
}

void cGLState::Invalidate()
{
    // -1 never equals int(on), which is 0 or 1, so the next call of each boolean setter always
    // goes through.
    depthtest_ = depthmask_ = blend_ = scissor_ = cullface_ = -1;
    colormask_ = -1;
    depthfunc_ = blendsrc_ = blenddst_ = blendeq_ = frontface_ = -1;
    flipped_ = false;
    // The shadowed cull mode goes back to 3, the mode ApplyDefaults sets, while cullface_ and
    // frontface_ stay unknown until ApplyCull runs.
    cullmode_ = 3;
    vpknown_ = scknown_ = drknown_ = ccknown_ = cdknown_ = csknown_ = fbknown_ = false;
    framebuffer_ = 0;
    // The int64_t fields use -1 because no 32-bit GL name or enum widened to int64_t can equal it.
    program_ = vao_ = arraybuffer_ = activeunit_ = -1;
    for (int i = 0; i < kTextureUnits; ++i) {
        textures_[i] = -1;
        // A target of 0 means the unit holds no binding that BindTexture would have to clear.
        texturetargets_[i] = 0;
    }
}

// Run right after Invalidate, every one of these calls reaches GL, because nothing is known yet.
void cGLState::ApplyDefaults()
{
    DepthTest(true);
    DepthFunc(GL_LEQUAL);
    DepthMask(true);
    ColorMask(true, true, true, true);
    Blend(false);
    BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    BlendEquation(GL_FUNC_ADD);
    Scissor(false);
    CullMode(3);
}

static void Enable(uint32_t cap, bool on)
{
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

void cGLState::DepthTest(bool on)
{
    // After Invalidate depthtest_ is -1, so DepthTest(false) still sends glDisable.
    if (depthtest_ == int(on))
        return;
    depthtest_ = on;
    Enable(GL_DEPTH_TEST, on);
    ++calls_;
}

void cGLState::DepthFunc(uint32_t glFunc)
{
    if (depthfunc_ == int64_t(glFunc))
        return;
    depthfunc_ = glFunc;
    glDepthFunc(glFunc);
    ++calls_;
}

void cGLState::DepthMask(bool on)
{
    if (depthmask_ == int(on))
        return;
    depthmask_ = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    ++calls_;
}

void cGLState::ColorMask(bool r, bool g, bool b, bool a)
{
    // Each channel gets its own bit: for example, r, g and b on with a off gives 1|2|4 = 7.
    int bits = (r ? 1 : 0) | (g ? 2 : 0) | (b ? 4 : 0) | (a ? 8 : 0);
    if (colormask_ == bits)
        return;
    colormask_ = bits;
    glColorMask(r, g, b, a);
    ++calls_;
}

void cGLState::Blend(bool on)
{
    if (blend_ == int(on))
        return;
    blend_ = on;
    Enable(GL_BLEND, on);
    ++calls_;
}

void cGLState::BlendFunc(uint32_t glSrc, uint32_t glDst)
{
    // A change of either factor sends both, since glBlendFunc always sets the pair.
    if (blendsrc_ == int64_t(glSrc) && blenddst_ == int64_t(glDst))
        return;
    blendsrc_ = glSrc;
    blenddst_ = glDst;
    glBlendFunc(glSrc, glDst);
    ++calls_;
}

void cGLState::BlendEquation(uint32_t glEquation)
{
    if (blendeq_ == int64_t(glEquation))
        return;
    blendeq_ = glEquation;
    glBlendEquation(glEquation);
    ++calls_;
}

void cGLState::Scissor(bool on)
{
    if (scissor_ == int(on))
        return;
    scissor_ = on;
    Enable(GL_SCISSOR_TEST, on);
    ++calls_;
}

void cGLState::ScissorRect(int x, int y, int w, int h)
{
    // The first call after Invalidate always goes through because scknown_ is false, whatever sc_
    // holds.
    if (scknown_ && sc_[0] == x && sc_[1] == y && sc_[2] == w && sc_[3] == h)
        return;
    scknown_ = true;
    sc_[0] = x;
    sc_[1] = y;
    sc_[2] = w;
    sc_[3] = h;
    glScissor(x, y, w, h);
    ++calls_;
}

void cGLState::CullMode(uint32_t d3dCull)
{
    cullmode_ = d3dCull;
    ApplyCull();
}

void cGLState::FlipY(bool flipped)
{
    flipped_ = flipped;
    ApplyCull();
}

// Direct3D names the screen winding of the faces it removes. We always cull
// GL's back faces and choose which winding counts as front: culling
// counter-clockwise faces means clockwise ones are front. A flipped target
// mirrors y, which mirrors every winding on screen.
void cGLState::ApplyCull()
{
    // Modes 2 and 3 cull, while 1 and any other value turn culling off.
    bool on = cullmode_ == 2 || cullmode_ == 3;
    // glCullFace(GL_BACK) is sent only when culling turns on. Since nothing else here changes the
    // cull face, GL_BACK stays in place while culling is on.
    if (cullface_ != int(on)) {
        cullface_ = on;
        Enable(GL_CULL_FACE, on);
        if (on)
            glCullFace(GL_BACK);
        ++calls_;
    }
    // With culling off the front-face winding does not matter, so it is left alone and sent the
    // next time culling turns on.
    if (!on)
        return;
    // For example, mode 3 unflipped gives true, so clockwise faces are front and GL removes
    // counter-clockwise ones. The same mode on a flipped target gives false, so counter-clockwise
    // faces become front.
    bool cwFront = (cullmode_ == 3) != flipped_;
    int64_t face = cwFront ? GL_CW : GL_CCW;
    if (frontface_ == face)
        return;
    frontface_ = face;
    glFrontFace(uint32_t(face));
    ++calls_;
}

void cGLState::Viewport(int x, int y, int w, int h)
{
    if (vpknown_ && vp_[0] == x && vp_[1] == y && vp_[2] == w && vp_[3] == h)
        return;
    vpknown_ = true;
    vp_[0] = x;
    vp_[1] = y;
    vp_[2] = w;
    vp_[3] = h;
    glViewport(x, y, w, h);
    ++calls_;
}

void cGLState::DepthRange(float zn, float zf)
{
    // The comparison is exact on the floats, so any change to a bound, however small, is sent.
    if (drknown_ && dr_[0] == zn && dr_[1] == zf)
        return;
    drknown_ = true;
    dr_[0] = zn;
    dr_[1] = zf;
    glDepthRange(zn, zf);
    ++calls_;
}

// An unknown field is saved as -1, which EndClear skips. A second BeginClear before EndClear
// overwrites the saved values with the clear's own.
void cGLState::BeginClear()
{
    saveddepthmask_ = depthmask_;
    savedcolormask_ = colormask_;
    savedscissor_ = scissor_;
    DepthMask(true);
    ColorMask(true, true, true, true);
    Scissor(false);
}

// The restore goes through the setters, so the shadow stays right and only values that differ from
// the clear state reach GL.
void cGLState::EndClear()
{
    if (saveddepthmask_ >= 0)
        DepthMask(saveddepthmask_ != 0);
    // Each bit test gives a nonzero int, which converts to true: a saved 7 restores r, g and b on
    // and a off.
    if (savedcolormask_ >= 0)
        ColorMask(savedcolormask_ & 1, savedcolormask_ & 2, savedcolormask_ & 4, savedcolormask_ & 8);
    if (savedscissor_ >= 0)
        Scissor(savedscissor_ != 0);
}

void cGLState::ClearColor(float r, float g, float b, float a)
{
    if (ccknown_ && cc_[0] == r && cc_[1] == g && cc_[2] == b && cc_[3] == a)
        return;
    ccknown_ = true;
    cc_[0] = r;
    cc_[1] = g;
    cc_[2] = b;
    cc_[3] = a;
    glClearColor(r, g, b, a);
    ++calls_;
}

void cGLState::ClearDepth(float z)
{
    if (cdknown_ && cd_ == z)
        return;
    cdknown_ = true;
    cd_ = z;
    glClearDepth(z);
    ++calls_;
}

void cGLState::ClearStencil(int s)
{
    if (csknown_ && cs_ == s)
        return;
    csknown_ = true;
    cs_ = s;
    glClearStencil(s);
    ++calls_;
}

// A known flag is used here instead of -1, because 0 is a real binding (the window's framebuffer).
void cGLState::BindFramebuffer(uint32_t name)
{
    if (fbknown_ && framebuffer_ == name)
        return;
    fbknown_ = true;
    framebuffer_ = name;
    glBindFramebuffer(GL_FRAMEBUFFER, name);
    ++calls_;
}

void cGLState::UseProgram(uint32_t name)
{
    if (program_ == int64_t(name))
        return;
    program_ = name;
    glUseProgram(name);
    ++calls_;
}

void cGLState::BindVertexArray(uint32_t name)
{
    if (vao_ == int64_t(name))
        return;
    vao_ = name;
    glBindVertexArray(name);
    ++calls_;
}

void cGLState::BindArrayBuffer(uint32_t name)
{
    if (arraybuffer_ == int64_t(name))
        return;
    arraybuffer_ = name;
    glBindBuffer(GL_ARRAY_BUFFER, name);
    ++calls_;
}

void cGLState::ActiveTexture(uint32_t unit)
{
    if (activeunit_ == int64_t(unit))
        return;
    activeunit_ = unit;
    // The unit is 0-based, so unit 3 becomes GL_TEXTURE3.
    glActiveTexture(GL_TEXTURE0 + unit);
    ++calls_;
}

void cGLState::BindTexture(uint32_t unit, uint32_t glTarget, uint32_t name)
{
    // Units past the shadow arrays are never recorded, so every bind to them reaches GL. The
    // active unit is still shadowed.
    if (unit >= uint32_t(kTextureUnits)) {
        ActiveTexture(unit);
        glBindTexture(glTarget, name);
        ++calls_;
        return;
    }
    if (textures_[unit] == int64_t(name) && texturetargets_[unit] == glTarget)
        return;
    ActiveTexture(unit);
    // A unit holds one binding per target; unbind the old target's texture
    // so that a sampler of the other type never sees a stale one.
    if (texturetargets_[unit] != 0 && texturetargets_[unit] != glTarget && textures_[unit] > 0)
        glBindTexture(texturetargets_[unit], 0);
    textures_[unit] = name;
    texturetargets_[unit] = glTarget;
    glBindTexture(glTarget, name);
    ++calls_;
}

void cGLState::ForgetTexture(uint32_t name)
{
    // Only the texture slot is forgotten and the unit's target is kept, so the next bind of any
    // name to that unit reaches GL.
    for (int i = 0; i < kTextureUnits; ++i)
        if (textures_[i] == int64_t(name))
            textures_[i] = -1;
}

void cGLState::ForgetBuffer(uint32_t name)
{
    if (arraybuffer_ == int64_t(name))
        arraybuffer_ = -1;
}

void cGLState::ForgetProgram(uint32_t name)
{
    if (program_ == int64_t(name))
        program_ = -1;
}

void cGLState::ForgetVertexArray(uint32_t name)
{
    if (vao_ == int64_t(name))
        vao_ = -1;
}

void cGLState::ForgetFramebuffer(uint32_t name)
{
    // Clearing the flag, not only the name, makes the next BindFramebuffer call GL even for name
    // 0.
    if (fbknown_ && framebuffer_ == name) {
        fbknown_ = false;
        framebuffer_ = 0;
    }
}

} // namespace D3D9
