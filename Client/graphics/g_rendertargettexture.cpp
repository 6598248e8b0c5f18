/*
 * A texture that can be drawn into and read back. BeginRender saves the device's current render
 * target and depth surface, points the device at the texture's top level with no depth surface,
 * and clears it; EndRender restores both and ends the scene. Lock copies the texture's contents
 * into a system-memory texture and returns that copy's bits; Unlock releases the copy. Both
 * BeginRender and EndRender, and Lock and Unlock, are meant to be called in pairs.
 */
#include "Client/graphics/g_rendertargettexture.h"

#include "Client/graphics/g_render.h"
#include "Client/processing/p_d3dcheck.h"
#include "Client/processing/p_resource.h"

namespace GRAPHICS {

namespace {

// Nulls the pointer after releasing, so a later release of the same field does nothing.
void ReleaseSurface(IDirect3DSurface9*& s)
{
    if (s)
        s->Release();
    s = nullptr;
}

} // namespace

cRenderTargetTexture::cRenderTargetTexture(UINT width, UINT height, D3DFORMAT format)
    : cTextureObject(width, height, format), savedtarget_(nullptr), saveddepth_(nullptr), readback_(nullptr)
{
    // Direct3D 9 render-target textures must live in the default pool, with a single level here.
    IDirect3DDevice9* device = RenderDevice();
    D3DCheck(device ? device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT,
                                            &texture_, nullptr)
                    : D3DERR_INVALIDCALL);
}

// Saved surfaces are still held here only when EndRender was never called after BeginRender.
cRenderTargetTexture::~cRenderTargetTexture()
{
    ReleaseSurface(savedtarget_);
    ReleaseSurface(saveddepth_);
    if (readback_)
        readback_->Release();
}

void cRenderTargetTexture::BeginRender()
{
    IDirect3DDevice9* device = RenderDevice();
    D3DCheck(device ? device->BeginScene() : D3DERR_INVALIDCALL);
    // A second BeginRender without EndRender must not lose the first saves.
    ReleaseSurface(savedtarget_);
    ReleaseSurface(saveddepth_);
    D3DCheck(device->GetDepthStencilSurface(&saveddepth_));
    D3DCheck(device->GetRenderTarget(0, &savedtarget_));
    IDirect3DSurface9* own = nullptr;
    D3DCheck(texture_->GetSurfaceLevel(0, &own));
    // No depth surface while drawing into the texture; the clear below therefore clears only the
    // target.
    D3DCheck(device->SetDepthStencilSurface(nullptr));
    HRESULT hr = device->SetRenderTarget(0, own);
    // The device keeps its own reference while the surface is its target. Releasing before
    // checking hr drops this one on failure too.
    own->Release();
    D3DCheck(hr);
    // Marks the renderer as drawing and starts the vertex buffers' frame, as a screen frame would.
    PROCESSING::g_resource->render_->BeginRender();
    D3DCheck(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0));
}

void cRenderTargetTexture::EndRender()
{
    IDirect3DDevice9* device = RenderDevice();
    PROCESSING::g_resource->render_->EndRender();
    if (!device)
        return;
    // Both restores are tried, and both saved surfaces released, before either result is checked.
    HRESULT depth = saveddepth_ ? device->SetDepthStencilSurface(saveddepth_) : D3D_OK;
    HRESULT target = savedtarget_ ? device->SetRenderTarget(0, savedtarget_) : D3D_OK;
    ReleaseSurface(savedtarget_);
    ReleaseSurface(saveddepth_);
    D3DCheck(depth);
    D3DCheck(target);
    D3DCheck(device->EndScene());
}

void cRenderTargetTexture::Lock(void** bits)
{
    IDirect3DDevice9* device = RenderDevice();
    // A second Lock without Unlock reads into the copy it already has.
    if (readback_ && readback_->device() != device) {
        readback_->Release();
        readback_ = nullptr;
    }
    // Made once and reused by later Locks until Unlock releases it.
    if (!readback_)
        D3DCheck(device ? device->CreateTexture(width_, height_, 1, 0, format_, D3DPOOL_SYSTEMMEM, &readback_,
                                                nullptr)
                        : D3DERR_INVALIDCALL);
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* copy = nullptr;
    D3DCheck(texture_->GetSurfaceLevel(0, &target));
    // In Direct3D 9 a default-pool render target cannot be locked, so its contents are copied into
    // the system-memory texture first.
    HRESULT hr = readback_->GetSurfaceLevel(0, &copy);
    if (SUCCEEDED(hr))
        hr = device->GetRenderTargetData(target, copy);
    target->Release();
    if (copy)
        copy->Release();
    D3DCheck(hr);
    D3DLOCKED_RECT r;
    D3DCheck(readback_->LockRect(0, &r, nullptr, 0));
    *bits = r.pBits;
}

// Releases the copy instead of unlocking it; the pointer Lock returned is not valid afterwards.
void cRenderTargetTexture::Unlock()
{
    if (readback_)
        readback_->Release();
    readback_ = nullptr;
}

} // namespace GRAPHICS
