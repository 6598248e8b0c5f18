#pragma once
// Private to the layer: the GL side of textures, surfaces, buffers and
// declarations, and the drawing half's per-device state. Game code uses the
// Direct3D classes of d3d9_resources.h only.
#include <SDL.h>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_resources.h"

namespace D3D9 {

// How a Direct3D format is kept in GL.
struct sFormatInfo
{
    D3DFORMAT format;
    uint32_t bytesPerTexel;
    uint32_t internalFormat;   // GL
    uint32_t glFormat;         // GL pixel format of the CPU bytes
    uint32_t glType;           // GL pixel type of the CPU bytes
    int32_t swizzle[4];        // GL swizzle, r g b a
};
// Null for a format the layer does not offer.
const sFormatInfo* FindFormat(D3DFORMAT format);

// Leaves new elements uninitialised: texel memory that is written whole
// before it is read need not be cleared first.
template <class T>
struct cUninitialisedAllocator : std::allocator<T>
{
    template <class U>
    struct rebind
    {
        typedef cUninitialisedAllocator<U> other;
    };
    cUninitialisedAllocator() = default;
    template <class U>
    cUninitialisedAllocator(const cUninitialisedAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }
};
typedef std::vector<uint8_t, cUninitialisedAllocator<uint8_t>> tTexels;

class cTexture : public IDirect3DTexture9
{
public:
    cTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
             const sFormatInfo& format, D3DPOOL pool);

    // GL objects (nothing for the system-memory pool); false when GL refused.
    bool CreateGL();
    void OnDeviceReset() override;
    void OnDeviceRelease() override;

    UINT LevelWidth(UINT level) const;
    UINT LevelHeight(UINT level) const;
    // Tightly packed CPU copy of a level, allocated on first use with its
    // bytes left as they come: the caller writes or fills all of them.
    tTexels& Shadow(UINT level);
    // The level's pixels into its CPU copy again, from GL, after Upload let
    // the copy go; false when there is nothing to read them from.
    bool ReadBack(UINT level);
    // Sends the CPU copy of a level to GL. A managed texture then lets the
    // copy go: GL keeps its pixels through a reset, and a later lock reads
    // them back.
    void Upload(UINT level);
    // Sends `texels` (the whole level, tightly packed) to GL, then makes
    // the automatic mip chain after level 0. The context is current.
    void Send(UINT level, const void* texels);
    // The same for rows [firstRow, firstRow + rows) of the level; the
    // automatic chain is made once the last row of level 0 is in.
    void Send(UINT level, UINT firstRow, UINT rows, const void* texels);

    UINT width_, height_, levels_;
    DWORD usage_;
    const sFormatInfo* format_;
    D3DPOOL pool_;
    uint32_t name_ = 0;          // GL texture
    uint32_t framebuffer_ = 0;   // render targets only
    std::vector<tTexels> shadow_;
    std::vector<uint8_t> locked_;   // by level
    std::vector<uint8_t> onlyingl_;   // by level: pixels uploaded, CPU copy gone
    // The level-0 surface handed out, kept so GetSurfaceLevel returns the
    // same object while someone holds it.
    IDirect3DSurface9* surface0_ = nullptr;

protected:
    ~cTexture() override;

private:
    void DeleteGL();
};

// A surface is a level of a texture, or the window's back buffer or depth
// buffer.
class cSurface : public IDirect3DSurface9
{
public:
    enum eKind { LEVEL, BACKBUFFER, DEPTHBUFFER };
    cSurface(IDirect3DDevice9* device, eKind kind, cTexture* texture, UINT level);

    eKind kind_;
    cTexture* texture_;   // referenced while the surface lives (LEVEL only)
    UINT level_;

protected:
    ~cSurface() override;
};

class cVertexBuffer : public IDirect3DVertexBuffer9
{
public:
    cVertexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, D3DPOOL pool);
    bool CreateGL();
    void OnDeviceReset() override;
    void OnDeviceRelease() override;

    UINT length_;
    DWORD usage_;
    D3DPOOL pool_;
    uint32_t name_ = 0;
    std::vector<uint8_t> shadow_;
    UINT lockbegin_ = 0, lockend_ = 0;   // union of open locks
    bool discard_ = false;
    int locks_ = 0;

protected:
    ~cVertexBuffer() override;
};

class cIndexBuffer : public IDirect3DIndexBuffer9
{
public:
    cIndexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    bool CreateGL();
    void OnDeviceReset() override;
    void OnDeviceRelease() override;
    UINT IndexSize() const { return format_ == D3DFMT_INDEX32 ? 4 : 2; }

    UINT length_;
    DWORD usage_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    uint32_t name_ = 0;
    std::vector<uint8_t> shadow_;
    UINT lockbegin_ = 0, lockend_ = 0;
    bool discard_ = false;
    int locks_ = 0;

protected:
    ~cIndexBuffer() override;
};

class cVertexDeclaration : public IDirect3DVertexDeclaration9
{
public:
    cVertexDeclaration(IDirect3DDevice9* device, const D3DVERTEXELEMENT9* elements, UINT count);
    std::vector<D3DVERTEXELEMENT9> elements_;   // without the end marker

protected:
    ~cVertexDeclaration() override;
};

// Per device: what is bound for drawing, the one vertex array object, and
// the back-buffer surfaces. Created on first use (Draw()).
class cDrawState : public cDeviceChild
{
public:
    explicit cDrawState(IDirect3DDevice9* device);
    void OnDeviceRelease() override;
    // Reset puts the back buffer and its depth buffer back in place.
    void OnDeviceReset() override;
    // Releases what a reset let go (not during the device's walk over its
    // children, where a release could delete the next child).
    void ReleaseDeferred();
    // Binds a sampler object to a texture unit unless it is bound already.
    void BindSampler(uint32_t unit, uint32_t sampler);

    // Resources being deleted: forget bindings to them.
    void Forget(const void* resource);
    // Sets up the vertex attributes for the bound declaration and stream 0.
    void BindAttributes();

    IDirect3DVertexDeclaration9* declaration = nullptr;
    IDirect3DVertexBuffer9* stream = nullptr;
    UINT streamOffset = 0;
    UINT streamStride = 0;
    IDirect3DIndexBuffer9* indices = nullptr;
    bool attributesDirty = true;
    uint32_t vao = 0;
    uint32_t scratch = 0;          // buffer for DrawPrimitiveUP
    uint32_t boundElements = 0;    // element buffer bound in the VAO
    uint32_t program = 0;          // the program an effect pass put in place
    IDirect3DSurface9* renderTarget = nullptr;   // null: the back buffer
    IDirect3DSurface9* depthStencil = nullptr;   // as set; null: none
    bool depthStencilSet = false;                // false: the automatic one
    cSurface* backBuffer = nullptr;
    cSurface* depthBuffer = nullptr;
    std::vector<IDirect3DSurface9*> deferred;
    static const uint32_t kUnknown = 0xFFFFFFFF;
    uint32_t samplers[cGLState::kTextureUnits];

protected:
    ~cDrawState() override;
};

// The drawing half's state of a device (created on first call).
cDrawState& Draw(IDirect3DDevice9* device);
// The same, or null when there is none yet (or the device is going away).
inline cDrawState* FindDraw(IDirect3DDevice9* device)
{
    return device ? static_cast<cDrawState*>(device->extension()) : nullptr;
}

// Makes the device's context current; false when no GL call can be made
// (no device, or the game window is gone and the device keeps no other).
inline bool UseContext(IDirect3DDevice9* device)
{
    if (!device || !device->ContextUsable())
        return false;
    device->MakeCurrent();
    // A GL call without a current context aborts inside libepoxy: better a
    // leaked name than a crash at shut-down.
    return SDL_GL_GetCurrentContext() != nullptr;
}

// Bytes the live textures of a device hold: in GL (every level of each
// texture made there) and in their CPU copies. For measurements.
struct sTextureBytes
{
    size_t gl = 0;
    size_t cpu = 0;
};
sTextureBytes TextureBytes(IDirect3DDevice9* device);

// GL texture of a Direct3D texture (0 for null or system memory).
uint32_t TextureName(IDirect3DTexture9* texture);

// Fills a whole level from `texels` (tightly packed, in the texture's
// format), as lock, copy and unlock would, but where GL holds the texture
// the texels go to it straight from the caller's memory, without a CPU copy
// of the level: a large texture costs no second full-size block. Refused
// (D3DERR_INVALIDCALL) for a level out of range, locked, or of a render
// target.
HRESULT WriteLevel(IDirect3DTexture9* texture, UINT level, const void* texels);
// The same for `rows` rows of a level from `firstRow` on (tightly packed);
// also refused for rows outside the level.
HRESULT WriteRows(IDirect3DTexture9* texture, UINT level, UINT firstRow, UINT rows, const void* texels);

} // namespace D3D9
