#pragma once
// IDirect3D9 (adapters, modes, capabilities, device creation) and
// IDirect3DDevice9 over SDL2 and an OpenGL 3.3 core context (libepoxy).
//
// Methods are plain member functions returning Direct3D's HRESULTs. Objects
// are reference counted; Release of the last reference deletes.
//
// Conventions kept by the layer (one place each):
//  - matrices are row-major with row vectors; shaders receive them
//    untransposed, so GLSL `M * v` is Direct3D's `v x M`;
//  - clip depth 0..1, remapped by the shaders' d3dClip();
//  - drawing into a texture flips y (FlipYSign() -1) so that texture rows come
//    out in Direct3D order; the window is not flipped (+1);
//  - default state: depth test less-or-equal, depth write on, no blending,
//    counter-clockwise faces culled, point filtering, wrap addressing;
//  - Clear ignores the write masks and the scissor test, like Direct3D;
//  - binding a render target sets the viewport to the whole target.
#include "platform/d3d9/d3d9_child.h"
#include "platform/d3d9/d3d9_glstate.h"
#include "platform/d3d9/d3d9_types.h"

struct SDL_Window;

// Initialises SDL video; null when that fails. `sdkVersion` is the value the
// game was built with (32, possibly with the debug bit 0x80000000).
IDirect3D9* Direct3DCreate9(UINT sdkVersion);

class IDirect3D9
{
public:
    ULONG AddRef();
    ULONG Release();

    // Adapters are SDL's displays.
    UINT GetAdapterCount();
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier);
    // Modes of the adapter in SDL's order; only D3DFMT_X8R8G8B8 is offered. A
    // refresh rate SDL does not know is reported as 60.
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format);
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode);
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode);
    // Pixel shader 2.0, hardware T&L and stream offsets when an OpenGL 3.3
    // core context can be made (tried once, with a hidden window).
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps);
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DDevice9** device);

private:
    friend IDirect3D9* Direct3DCreate9(UINT);
    IDirect3D9();
    ~IDirect3D9();
    IDirect3D9(const IDirect3D9&) = delete;
    IDirect3D9& operator=(const IDirect3D9&) = delete;

    ULONG refs_;
    int glprobe_;   // -1 not tried, 0 no 3.3 core context, 1 fine
};

class IDirect3DDevice9
{
public:
    ULONG AddRef();
    // The last Release frees the GL objects of every live child (they become
    // orphans that only free memory), then the context.
    ULONG Release();

    // ---- device (d3d9_device.cpp) ----
    // D3D_OK, D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET.
    HRESULT TestCooperativeLevel();
    // Re-applies the present parameters (size, windowed or full screen), puts
    // the default state back and lets default-pool children rebuild their GL
    // objects.
    HRESULT Reset(D3DPRESENT_PARAMETERS* presentationParameters);
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride, const void* dirtyRegion);
    HRESULT GetDeviceCaps(D3DCAPS9* caps);
    HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode);
    HRESULT GetDirect3D(IDirect3D9** d3d);
    HRESULT GetPresentParameters(D3DPRESENT_PARAMETERS* presentationParameters);
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value);
    // Stored only (there is no fixed-function pipeline); effects read them.
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix);
    // Y counts from the top of the current target, as in Direct3D.
    HRESULT SetViewport(const D3DVIEWPORT9* viewport);
    HRESULT GetViewport(D3DVIEWPORT9* viewport);
    UINT GetAvailableTextureMem();

    // ---- resources and drawing (d3d9_resources.cpp, d3d9_draw.cpp) ----
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, void* sharedHandle);
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               void* sharedHandle);
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, void* sharedHandle);
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration);
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, void* sharedHandle);
    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                               DWORD multiSampleQuality, BOOL lockable, IDirect3DSurface9** surface,
                               void* sharedHandle);
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                      DWORD multiSampleQuality, BOOL discard, IDirect3DSurface9** surface,
                                      void* sharedHandle);
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration);
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration);
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offsetInBytes, UINT stride);
    HRESULT SetIndices(IDirect3DIndexBuffer9* indices);
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture);
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT numVertices,
                                 UINT startIndex, UINT primitiveCount);
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData, UINT stride);
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface);
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface);
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface);
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface);
    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface);
    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destSurface);

    // ---- for the layer itself (not Direct3D) ----
    D3D9::cGLState& gl() { return gl_; }
    SDL_Window* window() const { return sdlwindow_; }
    // Makes the device's context current on its window (cheap when it is).
    // Once the game window is gone, on a small hidden window made for that,
    // so that objects can still free their GL names. False when neither
    // works: then no GL call may be made.
    bool MakeCurrent();
    // Whether GL calls can still be made: the game window exists, or the
    // small hidden window the device keeps for releasing its objects after
    // the game window has gone (the application destroys the window before
    // the renderer).
    bool ContextUsable();
    bool WindowAlive() const;
    // Size of the back buffer and of the current render target.
    UINT BackBufferWidth() const { return pp_.BackBufferWidth; }
    UINT BackBufferHeight() const { return pp_.BackBufferHeight; }
    UINT TargetWidth() const { return targetwidth_; }
    UINT TargetHeight() const { return targetheight_; }
    // Binds a framebuffer as the drawing target: framebuffer 0 is the back
    // buffer (not flipped); any other is drawn flipped. Sets the viewport to
    // the whole target, as Direct3D's SetRenderTarget does.
    void BindTarget(uint32_t framebuffer, UINT width, UINT height);
    bool InScene() const { return inscene_ != 0; }
    // One object the drawing half keeps per device (its bindings, VAO,
    // scratch buffers). Owned by the device, deleted after OnDeviceRelease.
    D3D9::cDeviceChild* extension() const { return extension_; }
    void SetExtension(D3D9::cDeviceChild* extension);
    // Live children (for tests and leak reports).
    UINT ChildCount() const;

private:
    friend class IDirect3D9;
    friend class D3D9::cDeviceChild;
    IDirect3DDevice9(IDirect3D9* d3d, HWND window, SDL_Window* sdlwindow, void* context,
                     const D3DPRESENT_PARAMETERS& pp);
    ~IDirect3DDevice9();
    IDirect3DDevice9(const IDirect3DDevice9&) = delete;
    IDirect3DDevice9& operator=(const IDirect3DDevice9&) = delete;

    void Register(D3D9::cDeviceChild* child);
    void Unregister(D3D9::cDeviceChild* child);
    void ApplyDefaultState();
    void ApplyViewport();
    void ApplyRenderState(D3DRENDERSTATETYPE state, DWORD value);
    // Window size and full screen from the present parameters.
    HRESULT ApplyPresentParameters(const D3DPRESENT_PARAMETERS& pp);

    ULONG refs_;
    IDirect3D9* d3d_;
    HWND hwnd_;
    SDL_Window* sdlwindow_;
    void* context_;
    void* fallback_;   // hidden SDL window, a surface for the context once the game window is gone
    bool fallbackfailed_;
    bool onfallback_;   // the context was last made current on the fallback
    bool glloaded_;   // holds a reference on SDL's GL library
    int surfaceattributes_[7];   // buffer sizes of the game window's surface, for the fallback
    D3DPRESENT_PARAMETERS pp_;
    int inscene_;
    int lost_;   // 0 fine, 1 lost, 2 ready for a reset
    D3D9::cGLState gl_;
    D3D9::cDeviceChild* children_;
    D3D9::cDeviceChild* extension_;
    UINT targetwidth_;
    UINT targetheight_;
    D3DVIEWPORT9 viewport_;
    static const int kRenderStates = 256;
    DWORD renderstates_[kRenderStates];
    D3DMATRIX world_;
    D3DMATRIX view_;
    D3DMATRIX projection_;
};
