#pragma once
// Shadow of the OpenGL state the layer sets. Every setter compares with the
// last value it sent and calls GL only on a change, so a frame that sets the
// same state again costs no driver calls. All GL state changes of the layer
// (device and drawing half) go through here; code that must touch GL directly
// calls Invalidate() afterwards.
//
// Types are plain integers so that game code including the device header
// does not see GL headers (GLenum and GLuint are 32-bit unsigned).
#include <cstdint>

namespace D3D9 {

class cGLState
{
public:
    cGLState();

    // Forget every shadowed value (a new context, or GL touched behind our
    // back): the next setter of each kind calls GL.
    void Invalidate();
    // Put the whole device default state in place (platform conventions):
    // depth test on with less-or-equal, depth write on, blending off with
    // src-alpha/inv-src-alpha, cull counter-clockwise faces, scissor off,
    // all colour channels written.
    void ApplyDefaults();

    void DepthTest(bool on);
    void DepthFunc(uint32_t glFunc);
    void DepthMask(bool on);
    void ColorMask(bool r, bool g, bool b, bool a);
    void Blend(bool on);
    void BlendFunc(uint32_t glSrc, uint32_t glDst);
    void BlendEquation(uint32_t glEquation);
    void Scissor(bool on);
    void ScissorRect(int x, int y, int w, int h);
    // Culling in Direct3D terms: 1 none, 2 clockwise, 3 counter-clockwise
    // (the screen winding of the faces removed).
    void CullMode(uint32_t d3dCull);
    // Drawing into a texture flips y (so texture rows come out in Direct3D
    // order), which reverses the screen winding: culling follows it.
    void FlipY(bool flipped);
    bool FlipY() const { return flipped_; }
    float FlipYSign() const { return flipped_ ? -1.0f : 1.0f; }

    // Viewport in GL window coordinates (origin bottom-left); depth range 0..1
    // maps Direct3D's MinZ..MaxZ.
    void Viewport(int x, int y, int w, int h);
    void DepthRange(float zn, float zf);

    // Direct3D's Clear ignores the write masks and the scissor test; GL's
    // honours them. BeginClear turns all masks on and scissor off, EndClear
    // puts back what was set before.
    void BeginClear();
    void EndClear();

    void ClearColor(float r, float g, float b, float a);
    void ClearDepth(float z);
    void ClearStencil(int s);

    void BindFramebuffer(uint32_t name);   // draw and read
    uint32_t Framebuffer() const { return framebuffer_; }
    void UseProgram(uint32_t name);
    void BindVertexArray(uint32_t name);
    void BindArrayBuffer(uint32_t name);
    void ActiveTexture(uint32_t unit);     // 0-based unit
    void BindTexture(uint32_t unit, uint32_t glTarget, uint32_t name);

    // A GL object was deleted: GL unbinds it, so must the shadow (names are
    // reused by GL).
    void ForgetTexture(uint32_t name);
    void ForgetBuffer(uint32_t name);
    void ForgetProgram(uint32_t name);
    void ForgetVertexArray(uint32_t name);
    void ForgetFramebuffer(uint32_t name);

    // Number of GL calls the shadow let through since construction (for
    // checks that unchanged state is not sent again).
    uint64_t CallsSent() const { return calls_; }

    static const int kTextureUnits = 16;

private:
    // Tri-state booleans: -1 unknown.
    int depthtest_, depthmask_, blend_, scissor_, cullface_;
    int colormask_;   // 4 bits, -1 unknown
    int64_t depthfunc_, blendsrc_, blenddst_, blendeq_, frontface_;
    bool flipped_;
    uint32_t cullmode_;
    int vp_[4];
    bool vpknown_;
    int sc_[4];
    bool scknown_;
    float dr_[2];
    bool drknown_;
    float cc_[4];
    bool ccknown_;
    float cd_;
    bool cdknown_;
    int cs_;
    bool csknown_;
    uint32_t framebuffer_;
    bool fbknown_;
    int64_t program_, vao_, arraybuffer_, activeunit_;
    int64_t textures_[kTextureUnits];
    uint32_t texturetargets_[kTextureUnits];
    uint64_t calls_;
    int saveddepthmask_, savedcolormask_, savedscissor_;

    void ApplyCull();
};

} // namespace D3D9
