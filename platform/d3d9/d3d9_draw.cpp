// The drawing half of the device: declarations and streams bound to one
// vertex array object at the fixed attribute locations, draw calls, render
// targets and read-backs.
#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>

#include "platform/d3d9/d3d9_fault.h"
#include "platform/d3d9/d3d9_res.h"
#include "platform/d3dx9/d3dx_glprogram.h"

namespace D3D9 {

namespace {

// GL attribute location of a declaration element; -1 for usages no shader
// of ours reads.
int AttribLocation(const D3DVERTEXELEMENT9& e)
{
    // Position, normal, colour and texture coordinates map only at UsageIndex 0 (TEXCOORD1 returns
    // -1 and is skipped); tangent and binormal map at any index.
    switch (e.Usage) {
    case D3DDECLUSAGE_POSITION: return e.UsageIndex == 0 ? D3DX::ATTRIB_POSITION : -1;
    case D3DDECLUSAGE_NORMAL: return e.UsageIndex == 0 ? D3DX::ATTRIB_NORMAL : -1;
    case D3DDECLUSAGE_COLOR: return e.UsageIndex == 0 ? D3DX::ATTRIB_COLOR : -1;
    case D3DDECLUSAGE_TEXCOORD: return e.UsageIndex == 0 ? D3DX::ATTRIB_TEXCOORD0 : -1;
    case D3DDECLUSAGE_TANGENT: return D3DX::ATTRIB_TANGENT;
    case D3DDECLUSAGE_BINORMAL: return D3DX::ATTRIB_BINORMAL;
    default: return -1;
    }
}

// used[] in SetAttribPointers is indexed by location, so this must stay above every location
// AttribLocation returns.
const int kAttribCount = 6;

// The MaxPrimitiveCount our caps report. Larger counts are refused as
// Direct3D refuses them; they would also wrap the vertex count below into a
// small, wrong draw.
const UINT kMaxPrimitives = 0xFFFFF;

// GL vertex count of a primitive count; 0 for types we do not draw and for
// counts beyond kMaxPrimitives.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives, GLenum& mode)
{
    // The limit keeps the multiplications in 32 bits: 0xFFFFF triangles need 1,048,575 × 3 =
    // 3,145,725 vertices, while a count near 0x60000000 times 3 would wrap.
    if (primitives > kMaxPrimitives)
        return 0;
    switch (type) {
    case D3DPT_POINTLIST: mode = GL_POINTS; return primitives;
    case D3DPT_LINELIST: mode = GL_LINES; return primitives * 2;
    // Strips and fans share vertices: 2 line-strip segments need 3 vertices, and 2 strip or fan
    // triangles need 4.
    case D3DPT_LINESTRIP: mode = GL_LINE_STRIP; return primitives + 1;
    case D3DPT_TRIANGLELIST: mode = GL_TRIANGLES; return primitives * 3;
    case D3DPT_TRIANGLESTRIP: mode = GL_TRIANGLE_STRIP; return primitives + 2;
    case D3DPT_TRIANGLEFAN: mode = GL_TRIANGLE_FAN; return primitives + 2;
    // Unsupported types return 0 and leave `mode` untouched; callers treat a count of 0 as an
    // invalid call.
    default: return 0;
    }
}

void SetAttribPointers(cDrawState& s, IDirect3DDevice9* dev, uint32_t buffer, UINT offset, UINT stride)
{
    // The VAO is bound first so the pointers and enables below are recorded in it, and the array
    // buffer next so each pointer captures that buffer.
    dev->gl().BindVertexArray(s.vao);
    dev->gl().BindArrayBuffer(buffer);
    bool used[kAttribCount] = {};
    const cVertexDeclaration* d = static_cast<const cVertexDeclaration*>(s.declaration);
    for (const D3DVERTEXELEMENT9& e : d->elements_) {
        int loc = AttribLocation(e);
        // Only stream 0 is drawn from, and usages with no location are ignored.
        if (e.Stream != 0 || loc < 0)
            continue;
        // With a buffer bound, the "pointer" is a byte offset into it: stream offset 64 plus
        // element offset 12 reads from byte 76.
        const void* at = reinterpret_cast<const void*>(uintptr_t(offset) + e.Offset);
        if (e.Type == D3DDECLTYPE_D3DCOLOR) {
            // Bytes B, G, R, A in memory: GL's BGRA size reads them as RGBA.
            glVertexAttribPointer(loc, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at);
        } else if (e.Type == D3DDECLTYPE_UBYTE4) {
            // UBYTE4 is passed unnormalised, so values arrive as 0 to 255.
            glVertexAttribPointer(loc, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, at);
        } else if (e.Type <= D3DDECLTYPE_FLOAT4) {
            // FLOAT1 to FLOAT4 are types 0 to 3, so Type + 1 is the component count: FLOAT3 gives
            // 3.
            glVertexAttribPointer(loc, e.Type + 1, GL_FLOAT, GL_FALSE, stride, at);
        } else {
            // Other types are skipped, and their location is disabled below.
            continue;
        }
        used[loc] = true;
    }
    // Absent inputs read GL's constant (0, 0, 0, 1).
    for (int loc = 0; loc < kAttribCount; ++loc) {
        // Every location is explicitly enabled or disabled, so arrays left on by a previous
        // declaration in the shared VAO do not linger.
        if (used[loc])
            glEnableVertexAttribArray(loc);
        else
            glDisableVertexAttribArray(loc);
    }
}

// A buffer GL can draw from (system-memory buffers have no GL buffer, and
// GL would then read from a client address).
bool Drawable(IDirect3DVertexBuffer9* buffer)
{
    return buffer && static_cast<cVertexBuffer*>(buffer)->name_ != 0;
}

// Why a draw cannot run, or D3D_OK.
HRESULT CheckDrawable(cDrawState& s)
{
    if (!s.declaration || !s.program)
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

} // namespace

cDrawState::cDrawState(IDirect3DDevice9* device) : cDeviceChild(device)
{
    // Without a usable context no GL names are generated here.
    if (UseContext(device)) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &scratch);
    }
    // The implicit back-buffer and depth surfaces belong to this state; the getters hand them out
    // with an added reference, and the destructor drops this one.
    backBuffer = new cSurface(device, cSurface::BACKBUFFER, nullptr, 0);
    depthBuffer = new cSurface(device, cSurface::DEPTHBUFFER, nullptr, 0);
    // kUnknown differs from every real sampler name, so the first BindSampler on each unit always
    // issues the GL call.
    for (uint32_t& s : samplers)
        s = kUnknown;
}

void cDrawState::OnDeviceReset()
{
    // Targets held at reset are not released here; they are queued and released at the next Draw()
    // call.
    if (renderTarget)
        deferred.push_back(renderTarget);
    if (depthStencil)
        deferred.push_back(depthStencil);
    renderTarget = nullptr;
    depthStencil = nullptr;
    // Clearing this makes GetDepthStencilSurface return the implicit depth buffer again.
    depthStencilSet = false;
    attributesDirty = true;
    for (uint32_t& s : samplers)
        s = kUnknown;
}

void cDrawState::ReleaseDeferred()
{
    if (deferred.empty())
        return;
    // The queue is swapped out before releasing, so a Release that queues again adds to the fresh
    // vector, not the one being walked.
    std::vector<IDirect3DSurface9*> list;
    list.swap(deferred);
    for (IDirect3DSurface9* s : list)
        s->Release();
}

void cDrawState::BindSampler(uint32_t unit, uint32_t sampler)
{
    // Out-of-range units are ignored, and rebinding the same sampler skips the GL call.
    if (unit >= uint32_t(cGLState::kTextureUnits) || samplers[unit] == sampler)
        return;
    glBindSampler(unit, sampler);
    samplers[unit] = sampler;
}

cDrawState::~cDrawState()
{
    // By now the device has released (or is releasing) us: the GL names are
    // gone; the surfaces we hold free only memory.
    ReleaseDeferred();
    if (renderTarget)
        renderTarget->Release();
    if (depthStencil)
        depthStencil->Release();
    backBuffer->Release();
    depthBuffer->Release();
}

void cDrawState::OnDeviceRelease()
{
    IDirect3DDevice9* dev = device();
    // Without a current context the GL objects cannot be deleted, so only the names are dropped.
    if (!UseContext(dev)) {
        vao = scratch = 0;
        return;
    }
    // The state cache forgets these names before deletion, so a cached binding never refers to a
    // name GL may reuse.
    dev->gl().ForgetVertexArray(vao);
    dev->gl().ForgetBuffer(scratch);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &scratch);
    vao = scratch = 0;
    for (uint32_t& s : samplers)
        s = kUnknown;
}

// A resource being destroyed is cleared from every slot it occupies, so no later draw reads it;
// attribute pointers are rebuilt in any case.
void cDrawState::Forget(const void* resource)
{
    if (resource == declaration)
        declaration = nullptr;
    if (resource == stream)
        stream = nullptr;
    if (resource == indices) {
        indices = nullptr;
        // Clearing the cached element binding makes the next indexed draw bind its buffer again.
        boundElements = 0;
    }
    attributesDirty = true;
}

void cDrawState::BindAttributes()
{
    IDirect3DDevice9* dev = device();
    // Something else may have bound another VAO since, so ours is rebound even when its pointers
    // are current.
    if (!attributesDirty) {
        dev->gl().BindVertexArray(vao);
        return;
    }
    uint32_t buffer = stream ? static_cast<cVertexBuffer*>(stream)->name_ : 0;
    SetAttribPointers(*this, dev, buffer, streamOffset, streamStride);
    attributesDirty = false;
}

cDrawState& Draw(IDirect3DDevice9* device)
{
    // The draw state is created on first use and kept as the device's extension object.
    if (!device->extension())
        device->SetExtension(new cDrawState(device));
    cDrawState& s = *static_cast<cDrawState*>(device->extension());
    // Each entry point that goes through Draw() first releases the targets queued by a reset.
    s.ReleaseDeferred();
    return s;
}

} // namespace D3D9

using D3D9::cDrawState;
using D3D9::cSurface;
using D3D9::cTexture;

HRESULT IDirect3DDevice9::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
    HRESULT hr = D3D9::FAULT::Take("SetVertexDeclaration");
    if (FAILED(hr))
        return hr;
    cDrawState& s = D3D9::Draw(this);
    // Only a real change marks the attributes dirty, so setting the same declaration again keeps
    // the cached pointers.
    if (s.declaration != declaration) {
        s.declaration = declaration;
        s.attributesDirty = true;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration)
{
    if (!declaration)
        return D3DERR_INVALIDCALL;
    *declaration = D3D9::Draw(this).declaration;
    // The caller receives its own reference, as COM getters do.
    if (*declaration)
        (*declaration)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offsetInBytes,
                                          UINT stride)
{
    // One stream is all the game's declarations use.
    if (stream != 0)
        return D3DERR_INVALIDCALL;
    HRESULT hr = D3D9::FAULT::Take("SetStreamSource");
    if (FAILED(hr))
        return hr;
    cDrawState& s = D3D9::Draw(this);
    // Any change to buffer, offset or stride invalidates the pointers recorded in the VAO.
    if (s.stream != buffer || s.streamOffset != offsetInBytes || s.streamStride != stride) {
        s.stream = buffer;
        s.streamOffset = offsetInBytes;
        s.streamStride = stride;
        s.attributesDirty = true;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* indices)
{
    // There is no fault check here; the element buffer is rebound at draw time only when its GL
    // name differs from boundElements.
    D3D9::Draw(this).indices = indices;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DTexture9* texture)
{
    if (stage >= DWORD(D3D9::cGLState::kTextureUnits))
        return D3DERR_INVALIDCALL;
    if (!D3D9::UseContext(this))
        return D3DERR_INVALIDCALL;
    gl().BindTexture(stage, GL_TEXTURE_2D, D3D9::TextureName(texture));
    return D3D_OK;
}

// Effects bind GL sampler objects built from their own declarations, which
// override anything set here.
HRESULT IDirect3DDevice9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE, DWORD)
{
    return sampler < DWORD(D3D9::cGLState::kTextureUnits) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    GLenum mode = GL_TRIANGLES;
    UINT count = D3D9::VertexCount(type, primitiveCount, mode);
    // The zero-count check comes after VertexCount, so zero primitives succeed without drawing
    // even with nothing bound or with an unsupported type.
    if (primitiveCount == 0)
        return D3D_OK;
    cDrawState& s = D3D9::Draw(this);
    HRESULT hr = D3D9::CheckDrawable(s);
    if (FAILED(hr) || count == 0 || !D3D9::Drawable(s.stream) || s.streamStride == 0)
        return D3DERR_INVALIDCALL;
    // Reading past the bound buffer is undefined in GL: refuse it here.
    UINT length = static_cast<D3D9::cVertexBuffer*>(s.stream)->length_;
    // Example: a 1000-byte buffer at offset 40 with stride 32 holds (960 / 32) = 30 vertices; the
    // test below is written as a subtraction so startVertex + count cannot overflow.
    UINT available = s.streamOffset < length ? (length - s.streamOffset) / s.streamStride : 0;
    if (startVertex > available || count > available - startVertex)
        return D3DERR_INVALIDCALL;
    // The fault is taken only after validation, so an injected result never hides an invalid call.
    hr = D3D9::FAULT::Take("DrawPrimitive");
    if (FAILED(hr))
        return hr;
    if (!D3D9::UseContext(this))
        return D3DERR_INVALIDCALL;
    s.BindAttributes();
    glDrawArrays(mode, startVertex, count);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT /*minVertexIndex*/,
                                               UINT /*numVertices*/, UINT startIndex, UINT primitiveCount)
{
    GLenum mode = GL_TRIANGLES;
    UINT count = D3D9::VertexCount(type, primitiveCount, mode);
    if (primitiveCount == 0)
        return D3D_OK;
    cDrawState& s = D3D9::Draw(this);
    HRESULT hr = D3D9::CheckDrawable(s);
    if (FAILED(hr) || count == 0 || !D3D9::Drawable(s.stream) || !s.indices || s.streamStride == 0)
        return D3DERR_INVALIDCALL;
    D3D9::cIndexBuffer* ib = static_cast<D3D9::cIndexBuffer*>(s.indices);
    if (!ib->name_)
        return D3DERR_INVALIDCALL;
    UINT size = ib->IndexSize();
    // Index sizes are 2 or 4 bytes: a 600-byte 16-bit buffer holds 300 indices.
    UINT available = ib->length_ / size;
    if (startIndex > available || count > available - startIndex)
        return D3DERR_INVALIDCALL;
    hr = D3D9::FAULT::Take("DrawIndexedPrimitive");
    if (FAILED(hr))
        return hr;
    if (!D3D9::UseContext(this))
        return D3DERR_INVALIDCALL;
    s.BindAttributes();
    // The element-array binding is stored in the bound VAO; caching its name avoids rebinding it
    // on every draw.
    if (s.boundElements != ib->name_) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->name_);
        s.boundElements = ib->name_;
    }
    // The last pointer argument is a byte offset into the element buffer (startIndex × size), and
    // baseVertexIndex is added to every index.
    glDrawElementsBaseVertex(mode, count, size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(uintptr_t(startIndex) * size), baseVertexIndex);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                                          UINT stride)
{
    GLenum mode = GL_TRIANGLES;
    UINT count = D3D9::VertexCount(type, primitiveCount, mode);
    if (primitiveCount == 0)
        return D3D_OK;
    cDrawState& s = D3D9::Draw(this);
    if (FAILED(D3D9::CheckDrawable(s)) || count == 0 || !vertexData || stride == 0)
        return D3DERR_INVALIDCALL;
    if (!D3D9::UseContext(this))
        return D3DERR_INVALIDCALL;
    // The scratch buffer is refilled on every call with count × stride bytes from vertexData: 2
    // triangles at stride 24 copy 6 × 24 = 144 bytes. The cast widens before multiplying.
    gl().BindArrayBuffer(s.scratch);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * stride, vertexData, GL_STREAM_DRAW);
    // Pointers go straight to the scratch buffer here, bypassing BindAttributes and its stream.
    D3D9::SetAttribPointers(s, this, s.scratch, 0, stride);
    glDrawArrays(mode, 0, count);
    // As in Direct3D, the stream source is unset afterwards.
    s.stream = nullptr;
    // Marking the attributes dirty makes the next draw rebuild the pointers from the (now empty)
    // stream instead of the scratch buffer.
    s.attributesDirty = true;
    return D3D_OK;
}

// ---- Render targets ---------------------------------------------------------

HRESULT IDirect3DDevice9::SetRenderTarget(DWORD index, IDirect3DSurface9* surface)
{
    if (index != 0 || !surface)
        return D3DERR_INVALIDCALL;
    cDrawState& s = D3D9::Draw(this);
    cSurface* target = static_cast<cSurface*>(surface);
    // A texture surface can be a target only if it is level 0 of a texture that has a framebuffer.
    if (target->kind_ == cSurface::LEVEL && (target->level_ != 0 || !target->texture_->framebuffer_))
        return D3DERR_INVALIDCALL;
    if (target->kind_ == cSurface::DEPTHBUFFER)
        return D3DERR_INVALIDCALL;
    HRESULT hr = D3D9::FAULT::Take("SetRenderTarget");
    if (FAILED(hr))
        return hr;
    if (!D3D9::UseContext(this))
        return D3DERR_INVALIDCALL;
    // The back buffer is framebuffer 0, the window's default framebuffer.
    if (target->kind_ == cSurface::BACKBUFFER)
        BindTarget(0, BackBufferWidth(), BackBufferHeight());
    else
        BindTarget(target->texture_->framebuffer_, target->texture_->width_, target->texture_->height_);
    // Like Direct3D, the device holds a texture target while it is set.
    IDirect3DSurface9* keep = target->kind_ == cSurface::BACKBUFFER ? nullptr : surface;
    if (keep)
        keep->AddRef();
    if (s.renderTarget)
        s.renderTarget->Release();
    s.renderTarget = keep;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTarget(DWORD index, IDirect3DSurface9** surface)
{
    if (index != 0 || !surface)
        return D3DERR_INVALIDCALL;
    cDrawState& s = D3D9::Draw(this);
    *surface = s.renderTarget ? s.renderTarget : s.backBuffer;
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** surface)
{
    if (swapChain != 0 || index != 0 || !surface)
        return D3DERR_INVALIDCALL;
    *surface = D3D9::Draw(this).backBuffer;
    (*surface)->AddRef();
    return D3D_OK;
}

// Texture targets have no depth buffer: drawing into one passes every depth
// test, as Direct3D does without a depth-stencil surface. The surface set
// here is remembered so it can be read back and restored.
HRESULT IDirect3DDevice9::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
    // Null is accepted: it records that no depth-stencil surface is set, and
    // GetDepthStencilSurface then returns D3DERR_NOTFOUND.
    if (surface && static_cast<cSurface*>(surface)->kind_ != cSurface::DEPTHBUFFER)
        return D3DERR_INVALIDCALL;
    HRESULT hr = D3D9::FAULT::Take("SetDepthStencilSurface");
    if (FAILED(hr))
        return hr;
    cDrawState& s = D3D9::Draw(this);
    // AddRef comes before Release, so setting the current surface again does not free it.
    if (surface)
        surface->AddRef();
    if (s.depthStencil)
        s.depthStencil->Release();
    s.depthStencil = surface;
    s.depthStencilSet = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDepthStencilSurface(IDirect3DSurface9** surface)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    cDrawState& s = D3D9::Draw(this);
    *surface = s.depthStencilSet ? s.depthStencil : s.depthBuffer;
    // This is reached only after a null surface was explicitly set.
    if (!*surface)
        return D3DERR_NOTFOUND;
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destSurface)
{
    if (!renderTarget || !destSurface)
        return D3DERR_INVALIDCALL;
    cSurface* src = static_cast<cSurface*>(renderTarget);
    cSurface* dst = static_cast<cSurface*>(destSurface);
    // The destination must be one level of a system-memory texture, whose shadow copy receives the
    // pixels.
    if (dst->kind_ != cSurface::LEVEL || dst->texture_->pool_ != D3DPOOL_SYSTEMMEM)
        return D3DERR_INVALIDCALL;
    cTexture* out = dst->texture_;
    UINT w = out->LevelWidth(dst->level_), h = out->LevelHeight(dst->level_);
    uint32_t framebuffer = 0;
    bool flipped = false;
    if (src->kind_ == cSurface::LEVEL) {
        cTexture* in = src->texture_;
        // A texture source must be level 0 with a framebuffer and match the destination level's
        // format and exact size.
        if (!in->framebuffer_ || src->level_ != 0 || in->format_ != out->format_ || in->width_ != w ||
            in->height_ != h)
            return D3DERR_INVALIDCALL;
        framebuffer = in->framebuffer_;
        flipped = true;
    } else if (src->kind_ == cSurface::BACKBUFFER) {
        if (w != BackBufferWidth() || h != BackBufferHeight())
            return D3DERR_INVALIDCALL;
    } else {
        return D3DERR_INVALIDCALL;
    }
    HRESULT hr = D3D9::FAULT::Take("GetRenderTargetData");
    if (FAILED(hr))
        return hr;
    if (!D3D9::UseContext(this))
        return D3DERR_INVALIDCALL;
    D3D9::tTexels& pixels = out->Shadow(dst->level_);
    // The previous framebuffer is restored after reading, so later draws still go to the current
    // target.
    uint32_t previous = gl().Framebuffer();
    gl().BindFramebuffer(framebuffer);
    // An alignment of 1 packs rows tightly, matching the pitch of w × bytesPerTexel used below; a
    // width of 3 in a 3-byte format gives 9-byte rows with no padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, out->format_->glFormat, out->format_->glType, pixels.data());
    gl().BindFramebuffer(previous);
    // Texture targets are drawn upside down, so GL's bottom row is already
    // Direct3D's top row; the window is not, so its rows are turned round.
    if (!flipped) {
        size_t pitch = size_t(w) * out->format_->bytesPerTexel;
        // Rows are swapped from both ends inward: h = 4 swaps 0↔3 and 1↔2, and an odd height
        // leaves the middle row in place.
        for (UINT y = 0; y < h / 2; ++y)
            std::swap_ranges(pixels.begin() + y * pitch, pixels.begin() + (y + 1) * pitch,
                             pixels.begin() + (h - 1 - y) * pitch);
    }
    return D3D_OK;
}
