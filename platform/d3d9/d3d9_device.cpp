// IDirect3DDevice9: context, present parameters, scene bookkeeping, clear,
// present, render states and viewport. Resource creation and drawing are in
// d3d9_resources.cpp and d3d9_draw.cpp.
#include "platform/d3d9/d3d9_device.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <algorithm>
#include <cstring>

#include "platform/d3d9/d3d9_fault.h"
#include "platform/d3d9/d3d9_internal.h"
#include "platform/win32/w32_window.h"

namespace D3D9 {

// ---- cDeviceChild ---------------------------------------------------------

cDeviceChild::cDeviceChild(IDirect3DDevice9* device)
    : refs_(1), device_(nullptr), prev_(nullptr), next_(nullptr)
{
    // Register sets device_, prev_ and next_; with a null device they stay null and the child is
    // an orphan.
    if (device)
        device->Register(this);
}

cDeviceChild::~cDeviceChild()
{
    // Orphans, and children the device already unlinked when it was released, skip unregistering.
    if (device_)
        device_->Unregister(this);
}

ULONG cDeviceChild::Release()
{
    // The count returned is the one after the decrement; the object is not touched after delete.
    ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

// ---- helpers ------------------------------------------------------------

bool ProbeGL33(int* maxTextureSize)
{
    // The caller's current window and context are saved so they can be restored after the probe.
    SDL_Window* oldwindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext oldcontext = SDL_GL_GetCurrentContext();
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    bool ok = false;
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) {
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context) {
            int major = 0, minor = 0;
            SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
            SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
            // Reads back the version the context really has: 4.0 or 3.3 passes, 3.2 fails.
            ok = major > 3 || (major == 3 && minor >= 3);
            // maxTextureSize is written only when the probe passes and a pointer is given;
            // otherwise the caller's value stays as it was.
            if (ok && maxTextureSize) {
                GLint size = 0;
                glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
                *maxTextureSize = size;
            }
            // Unbinds before deleting, so no context stays current on a window about to be
            // destroyed.
            SDL_GL_MakeCurrent(window, nullptr);
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    // Without an earlier context, nothing is made current again.
    if (oldcontext)
        SDL_GL_MakeCurrent(oldwindow, oldcontext);
    // The probe reset SDL's attributes; this sets SetWindowAttributes' set again, so a window made
    // next does not inherit the probe's.
    SetWindowAttributes();
    return ok;
}

HRESULT ValidatePresentParameters(const D3DPRESENT_PARAMETERS& pp)
{
    // With an automatic depth buffer, only D16, D24X8 and D24S8 pass; the format is not checked
    // when the buffer is off.
    if (pp.EnableAutoDepthStencil && pp.AutoDepthStencilFormat != D3DFMT_D16 &&
        pp.AutoDepthStencilFormat != D3DFMT_D24X8 && pp.AutoDepthStencilFormat != D3DFMT_D24S8)
        return D3DERR_INVALIDCALL;
    // Up to three back buffers, and no multisampling.
    if (pp.BackBufferCount > 3 || pp.MultiSampleType != D3DMULTISAMPLE_NONE)
        return D3DERR_INVALIDCALL;
    // Size limits bind only in full screen; a windowed size of 0 is filled in later by Reset from
    // the window.
    if (!pp.Windowed && (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0 ||
                         pp.BackBufferWidth > W32_MAX_WINDOW_SIZE || pp.BackBufferHeight > W32_MAX_WINDOW_SIZE))
        return D3DERR_INVALIDCALL;
    // D3DFMT_UNKNOWN passes here; Reset turns it into X8R8G8B8.
    if (pp.BackBufferFormat != D3DFMT_UNKNOWN && pp.BackBufferFormat != D3DFMT_X8R8G8B8 &&
        pp.BackBufferFormat != D3DFMT_A8R8G8B8)
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

void SetWindowAttributes()
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// With buffers false, only the version and profile are set and the buffer sizes keep SDL's reset
// defaults.
void SetContextAttributes(const D3DPRESENT_PARAMETERS& pp, bool buffers)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    if (!buffers)
        return;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Alpha bits only for A8R8G8B8; X8R8G8B8 and UNKNOWN get none.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, pp.BackBufferFormat == D3DFMT_A8R8G8B8 ? 8 : 0);
    int depth = 0, stencil = 0;
    if (pp.EnableAutoDepthStencil) {
        // D16 gives 16 depth bits and any other format 24. Only D24S8 adds 8 stencil bits. With no
        // automatic depth buffer both stay 0.
        depth = pp.AutoDepthStencilFormat == D3DFMT_D16 ? 16 : 24;
        stencil = pp.AutoDepthStencilFormat == D3DFMT_D24S8 ? 8 : 0;
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

} // namespace D3D9

namespace {

const D3DMATRIX kIdentity = { { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } } };

// Unknown compare values fall back to always-pass.
GLenum GLCompare(DWORD d3d)
{
    switch (d3d) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// Values outside the listed factors become GL_ONE.
GLenum GLBlend(DWORD d3d)
{
    switch (d3d) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

// ADD and any unknown operation become GL_FUNC_ADD.
GLenum GLBlendOp(DWORD d3d)
{
    switch (d3d) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

} // namespace

// ---- IDirect3DDevice9 -----------------------------------------------------

IDirect3DDevice9::IDirect3DDevice9(IDirect3D9* d3d, HWND window, SDL_Window* sdlwindow, void* context,
                                   const D3DPRESENT_PARAMETERS& pp)
    : refs_(1), d3d_(d3d), hwnd_(window), sdlwindow_(sdlwindow), context_(context), fallback_(nullptr),
      fallbackfailed_(false), onfallback_(false), pp_(pp), inscene_(0),
      lost_(0), children_(nullptr), extension_(nullptr), targetwidth_(pp.BackBufferWidth),
      targetheight_(pp.BackBufferHeight)
{
    // The device holds a reference on its Direct3D object for its whole life; the destructor
    // releases it last.
    d3d_->AddRef();
    // SDL unloads the GL library (on EGL: terminates the display, killing
    // every context) when its last GL window goes. The device keeps a
    // reference so that it can still free its objects after the game window.
    glloaded_ = SDL_GL_LoadLibrary(nullptr) == 0;
    // Zeroed until ApplyDefaultState binds the back buffer and sets the full viewport.
    std::memset(&viewport_, 0, sizeof viewport_);
    // The context is current on the game window here.
    for (int i = 0; i < 7; ++i)
        surfaceattributes_[i] = 0;
    // These surface sizes are kept so that MakeCurrent can later make a fallback window with the
    // same configuration. Their indexes must match its names array.
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &surfaceattributes_[0]);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &surfaceattributes_[1]);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &surfaceattributes_[2]);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &surfaceattributes_[3]);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &surfaceattributes_[4]);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &surfaceattributes_[5]);
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &surfaceattributes_[6]);
    // Needs pp_ and the fields above: it makes the context current and binds the back buffer at
    // pp_'s size.
    ApplyDefaultState();
}

IDirect3DDevice9::~IDirect3DDevice9()
{
    // The game window may already be gone (it is released before the
    // renderer); the context is then made current on the small hidden
    // window kept for that. Without one no GL call is made, and deleting the
    // context frees its objects.
    bool usable = ContextUsable();
    // The drawing half's state goes last: resources may still refer to it.
    D3D9::cDeviceChild* extension = extension_;
    // Cleared first so SetExtension cannot release it during teardown; the loop below skips it by
    // pointer.
    extension_ = nullptr;
    // Each pass takes the first child that is not the extension, lets it drop its GL names and
    // unlinks it. The loop ends when only the extension, or nothing, is left. Unlinking nulls the
    // child's device_, so its later Release only frees memory.
    for (;;) {
        D3D9::cDeviceChild* child = children_;
        while (child && child == extension)
            child = child->next_;
        if (!child)
            break;
        // A child may release others here; always restart from the head.
        if (usable)
            child->OnDeviceRelease();
        Unregister(child);
    }
    // device_ is null if the extension was never registered or was already unlinked; then only the
    // release below remains.
    if (extension && extension->device_) {
        if (usable)
            extension->OnDeviceRelease();
        Unregister(extension);
    }
    // Drops the reference the device took over in SetExtension.
    if (extension)
        extension->Release();
    // Unbinds from whichever surface the context is on: the game window if it is alive, else the
    // fallback.
    if (usable)
        SDL_GL_MakeCurrent(WindowAlive() ? sdlwindow_ : static_cast<SDL_Window*>(fallback_), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (fallback_)
        SDL_DestroyWindow(static_cast<SDL_Window*>(fallback_));
    // Balances the SDL_GL_LoadLibrary of the constructor, after the context is gone.
    if (glloaded_)
        SDL_GL_UnloadLibrary();
    d3d_->Release();
}

ULONG IDirect3DDevice9::AddRef()
{
    return ++refs_;
}

ULONG IDirect3DDevice9::Release()
{
    // Deletes at zero; the count returned is the one after the decrement.
    ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

// Pushes at the head of a doubly linked list in constant time, so the newest child is visited
// first by the destructor and by Reset.
void IDirect3DDevice9::Register(D3D9::cDeviceChild* child)
{
    child->device_ = this;
    child->prev_ = nullptr;
    child->next_ = children_;
    if (children_)
        children_->prev_ = child;
    children_ = child;
}

void IDirect3DDevice9::Unregister(D3D9::cDeviceChild* child)
{
    // Only the head has a null prev_ and is children_. An already unlinked child has both links
    // null and children_ elsewhere, so unlinking it again changes only its own fields.
    if (child->prev_)
        child->prev_->next_ = child->next_;
    else if (children_ == child)
        children_ = child->next_;
    if (child->next_)
        child->next_->prev_ = child->prev_;
    child->prev_ = child->next_ = nullptr;
    child->device_ = nullptr;
}

// Walks the whole list, one step per child.
UINT IDirect3DDevice9::ChildCount() const
{
    UINT n = 0;
    for (const D3D9::cDeviceChild* c = children_; c; c = c->next_)
        ++n;
    return n;
}

void IDirect3DDevice9::SetExtension(D3D9::cDeviceChild* extension)
{
    // Setting the same pointer again keeps its reference; a different one releases the old. The
    // new one's reference is taken over, not added.
    if (extension_ && extension_ != extension)
        extension_->Release();
    extension_ = extension;
}

bool IDirect3DDevice9::WindowAlive() const
{
    // Alive only while the handle still maps to the very SDL window the device was made on; a
    // destroyed or reused handle fails.
    return hwnd_ && W32_GetSDLWindow(hwnd_) == sdlwindow_;
}

bool IDirect3DDevice9::ContextUsable()
{
    return MakeCurrent();
}

bool IDirect3DDevice9::MakeCurrent()
{
    // SDL drops the current context when its window is destroyed, so the
    // context alone tells whether ours is current.
    SDL_GLContext context = static_cast<SDL_GLContext>(context_);
    // Already current means there is nothing to switch and no shadow state to drop.
    if (SDL_GL_GetCurrentContext() == context)
        return true;
    if (WindowAlive()) {
        // Back on the game window, so Present need not look the window up.
        onfallback_ = false;
        return SDL_GL_MakeCurrent(sdlwindow_, context) == 0;
    }
    onfallback_ = true;
    // Made only now: a new GL window changes the configuration SDL gives
    // later contexts, which must not happen while the game window lives.
    if (!fallback_ && !fallbackfailed_) {
        // Order must match the surfaceattributes_ indexes filled in the constructor.
        const SDL_GLattr names[7] = { SDL_GL_RED_SIZE,   SDL_GL_GREEN_SIZE,   SDL_GL_BLUE_SIZE,  SDL_GL_ALPHA_SIZE,
                                      SDL_GL_DEPTH_SIZE, SDL_GL_STENCIL_SIZE, SDL_GL_DOUBLEBUFFER };
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        for (int i = 0; i < 7; ++i)
            SDL_GL_SetAttribute(names[i], surfaceattributes_[i]);
        fallback_ = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // A failure is remembered in fallbackfailed_, so later calls return false without trying
        // to make another window.
        if (!fallback_ || SDL_GL_MakeCurrent(static_cast<SDL_Window*>(fallback_), context) != 0) {
            if (fallback_)
                SDL_DestroyWindow(static_cast<SDL_Window*>(fallback_));
            fallback_ = nullptr;
            fallbackfailed_ = true;
        }
        // Our shadow no longer describes what is bound on this surface.
        gl_.Invalidate();
        return fallback_ != nullptr;
    }
    // Later calls reuse the single fallback window.
    return fallback_ && SDL_GL_MakeCurrent(static_cast<SDL_Window*>(fallback_), context) == 0;
}

void IDirect3DDevice9::ApplyDefaultState()
{
    MakeCurrent();
    // Every render state not listed below is 0.
    std::memset(renderstates_, 0, sizeof renderstates_);
    renderstates_[D3DRS_ZENABLE] = D3DZB_TRUE;
    renderstates_[D3DRS_FILLMODE] = D3DFILL_SOLID;
    renderstates_[D3DRS_ZWRITEENABLE] = TRUE;
    renderstates_[D3DRS_ALPHATESTENABLE] = FALSE;
    renderstates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderstates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderstates_[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderstates_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    renderstates_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    renderstates_[D3DRS_ALPHABLENDENABLE] = FALSE;
    // 0xF writes all four channels.
    renderstates_[D3DRS_COLORWRITEENABLE] = 0xF;
    renderstates_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    renderstates_[D3DRS_SCISSORTESTENABLE] = FALSE;
    world_ = view_ = projection_ = kIdentity;
    // The shadow is forgotten first, so the defaults do not rely on what it last recorded.
    gl_.Invalidate();
    gl_.ApplyDefaults();
    gl_.BlendFunc(GL_ONE, GL_ZERO);
    gl_.DepthRange(0.0f, 1.0f);
    // Binding framebuffer 0 also resets the viewport to the whole back buffer.
    BindTarget(0, pp_.BackBufferWidth, pp_.BackBufferHeight);
}

void IDirect3DDevice9::BindTarget(uint32_t framebuffer, UINT width, UINT height)
{
    gl_.BindFramebuffer(framebuffer);
    // Texture targets (any non-zero framebuffer) are drawn flipped; the window is not.
    gl_.FlipY(framebuffer != 0);
    targetwidth_ = width;
    targetheight_ = height;
    viewport_.X = 0;
    viewport_.Y = 0;
    viewport_.Width = width;
    viewport_.Height = height;
    viewport_.MinZ = 0.0f;
    viewport_.MaxZ = 1.0f;
    ApplyViewport();
}

// Direct3D counts viewport rows from the top. The window is not flipped, so
// its top is GL's last row; a texture target is drawn flipped, so its top is
// GL's row 0.
void IDirect3DDevice9::ApplyViewport()
{
    // In a 600-row window, a viewport at Y 100 with height 200 starts at GL row 600 - 100 - 200 =
    // 300. On a flipped texture target it starts at row 100.
    int y = gl_.FlipY() ? int(viewport_.Y) : int(targetheight_) - int(viewport_.Y) - int(viewport_.Height);
    gl_.Viewport(int(viewport_.X), y, int(viewport_.Width), int(viewport_.Height));
    gl_.DepthRange(viewport_.MinZ, viewport_.MaxZ);
}

HRESULT IDirect3DDevice9::ApplyPresentParameters(const D3DPRESENT_PARAMETERS& pp)
{
    // Needs the game window; once it is gone, no parameters can be applied.
    if (!WindowAlive())
        return D3DERR_INVALIDCALL;
    if (pp.Windowed) {
        if (SDL_GetWindowFlags(sdlwindow_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
            SDL_SetWindowFullscreen(sdlwindow_, 0);
        int w = 0, h = 0;
        SDL_GetWindowSize(sdlwindow_, &w, &h);
        // Resized only when the size differs.
        if (UINT(w) != pp.BackBufferWidth || UINT(h) != pp.BackBufferHeight)
            SDL_SetWindowSize(sdlwindow_, int(pp.BackBufferWidth), int(pp.BackBufferHeight));
    } else {
        SDL_DisplayMode mode;
        std::memset(&mode, 0, sizeof mode);
        mode.format = SDL_PIXELFORMAT_RGB888;
        mode.w = int(pp.BackBufferWidth);
        mode.h = int(pp.BackBufferHeight);
        mode.refresh_rate = int(pp.FullScreen_RefreshRateInHz);
        SDL_DisplayMode closest;
        int display = SDL_GetWindowDisplayIndex(sdlwindow_);
        // Takes the closest mode the display offers if there is one, else the requested mode as it
        // stands. A negative display index falls back to display 0.
        if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &mode, &closest))
            mode = closest;
        SDL_SetWindowDisplayMode(sdlwindow_, &mode);
        if (SDL_SetWindowFullscreen(sdlwindow_, SDL_WINDOW_FULLSCREEN) != 0)
            return D3DERR_NOTAVAILABLE;
    }
    MakeCurrent();
    // Immediate presentation turns off swap wait; every other interval waits for one vertical
    // blank.
    SDL_GL_SetSwapInterval(pp.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    // Stored before ApplyDefaultState, which binds the back buffer at the new size.
    pp_ = pp;
    ApplyDefaultState();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::TestCooperativeLevel()
{
    // An injected result wins over the real check.
    HRESULT injected = D3D9::FAULT::CooperativeLevel();
    if (injected != D3D_OK)
        return injected;
    // A full-screen window that is minimised has lost its display; once it
    // is back the device must be reset.
    if (!pp_.Windowed && WindowAlive()) {
        // lost_ goes to 1 while the window is minimised (DEVICELOST) and to 2 once it is restored
        // (DEVICENOTRESET). It stays at 2 until Reset sets 0. Minimise then restore gives
        // DEVICELOST, then DEVICENOTRESET on every call until Reset.
        bool minimised = (SDL_GetWindowFlags(sdlwindow_) & SDL_WINDOW_MINIMIZED) != 0;
        if (minimised)
            lost_ = 1;
        else if (lost_)
            lost_ = 2;
    }
    if (lost_ == 1)
        return D3DERR_DEVICELOST;
    if (lost_ == 2)
        return D3DERR_DEVICENOTRESET;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* pp)
{
    if (!pp)
        return D3DERR_INVALIDCALL;
    HRESULT fault = D3D9::FAULT::Take("Reset");
    if (fault != D3D_OK)
        return fault;
    // Refused between BeginScene and EndScene.
    if (inscene_)
        return D3DERR_INVALIDCALL;
    // Checked before anything is filled in, so an invalid call leaves the caller's structure
    // untouched.
    HRESULT valid = D3D9::ValidatePresentParameters(*pp);
    if (valid != D3D_OK)
        return valid;
    // A windowed size of 0 takes the window's current size. This value and the defaults below are
    // written back into the caller's structure.
    if (pp->Windowed && (pp->BackBufferWidth == 0 || pp->BackBufferHeight == 0) && WindowAlive()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(sdlwindow_, &w, &h);
        if (pp->BackBufferWidth == 0)
            pp->BackBufferWidth = UINT(w);
        if (pp->BackBufferHeight == 0)
            pp->BackBufferHeight = UINT(h);
    }
    if (pp->BackBufferFormat == D3DFMT_UNKNOWN)
        pp->BackBufferFormat = D3DFMT_X8R8G8B8;
    if (pp->BackBufferCount == 0)
        pp->BackBufferCount = 1;
    HRESULT applied = ApplyPresentParameters(*pp);
    if (applied != D3D_OK)
        return applied;
    // Children rebuild their default-pool GL objects only after the new parameters are in force.
    for (D3D9::cDeviceChild* c = children_; c; c = c->next_)
        c->OnDeviceReset();
    // Children may have bound objects of their own.
    gl_.Invalidate();
    ApplyDefaultState();
    // Clears both lost states.
    lost_ = 0;
    D3D9::FAULT::DeviceReset();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene()
{
    HRESULT fault = D3D9::FAULT::Take("BeginScene");
    if (fault != D3D_OK)
        return fault;
    // Nested BeginScene is refused; inscene_ is a flag, not a count.
    if (inscene_)
        return D3DERR_INVALIDCALL;
    inscene_ = 1;
    // The context is made current once per scene, so calls inside the scene can skip it.
    MakeCurrent();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene()
{
    HRESULT fault = D3D9::FAULT::Take("EndScene");
    if (fault != D3D_OK)
        return fault;
    if (!inscene_)
        return D3DERR_INVALIDCALL;
    inscene_ = 0;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                                DWORD stencil)
{
    HRESULT fault = D3D9::FAULT::Take("Clear");
    if (fault != D3D_OK)
        return fault;
    // At least one of target, depth or stencil must be asked for, and a non-zero count needs
    // rectangles.
    if ((count > 0 && !rects) || (flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) == 0)
        return D3DERR_INVALIDCALL;
    // The back buffer's depth and stencil are what the present parameters
    // asked for; render targets of the layer are drawn without depth.
    bool depth = gl_.Framebuffer() == 0 && pp_.EnableAutoDepthStencil;
    bool hasstencil = depth && pp_.AutoDepthStencilFormat == D3DFMT_D24S8;
    if (((flags & D3DCLEAR_ZBUFFER) && !depth && gl_.Framebuffer() == 0) ||
        ((flags & D3DCLEAR_STENCIL) && !hasstencil && gl_.Framebuffer() == 0))
        return D3DERR_INVALIDCALL;
    // BeginScene made the context current; nothing switches it inside a scene.
    if (!inscene_)
        MakeCurrent();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        // D3DCOLOR is ARGB, with red in bits 16-23, green in 8-15, blue in 0-7 and alpha in 24-31.
        // 0xFF804000 gives (1.0, 0.502, 0.0, 1.0).
        gl_.ClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                       ((color >> 24) & 0xFF) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        // Depth outside [0, 1] is clamped: 1.5 clears to 1.
        gl_.ClearDepth(std::clamp(z, 0.0f, 1.0f));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        gl_.ClearStencil(int(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    gl_.BeginClear();
    // Direct3D clears the viewport (or the given rectangles inside it).
    auto scissorTo = [this](LONG x1, LONG y1, LONG x2, LONG y2) {
        // Rectangles are clipped to the viewport. A 400x300 viewport at the origin and a rectangle
        // (350,250)-(500,400) clear (350,250)-(400,300). An empty intersection clears nothing.
        x1 = std::max<LONG>(x1, LONG(viewport_.X));
        y1 = std::max<LONG>(y1, LONG(viewport_.Y));
        x2 = std::min<LONG>(x2, LONG(viewport_.X + viewport_.Width));
        y2 = std::min<LONG>(y2, LONG(viewport_.Y + viewport_.Height));
        if (x2 <= x1 || y2 <= y1)
            return false;
        // In the window, GL's row comes from the bottom edge: target height 600 and y2 300 start
        // at row 300.
        int gly = gl_.FlipY() ? int(y1) : int(targetheight_) - int(y2);
        gl_.Scissor(true);
        gl_.ScissorRect(int(x1), gly, int(x2 - x1), int(y2 - y1));
        return true;
    };
    if (count == 0) {
        // A viewport covering the whole target is cleared without a scissor.
        bool whole = viewport_.X == 0 && viewport_.Y == 0 && viewport_.Width == targetwidth_ &&
                     viewport_.Height == targetheight_;
        if (whole || scissorTo(0, 0, LONG(targetwidth_), LONG(targetheight_)))
            glClear(mask);
    } else {
        for (DWORD i = 0; i < count; ++i)
            if (scissorTo(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2))
                glClear(mask);
    }
    gl_.EndClear();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Present(const RECT* /*sourceRect*/, const RECT* /*destRect*/, HWND /*override*/,
                                  const void* /*dirtyRegion*/)
{
    HRESULT fault = D3D9::FAULT::Take("Present");
    if (fault != D3D_OK)
        return fault;
    // Lost, whether injected or from a minimised full-screen window, means the present fails.
    if (D3D9::FAULT::DeviceLost() || lost_)
        return D3DERR_DEVICELOST;
    if (inscene_)
        return D3DERR_INVALIDCALL;
    // Our context current on the game window means the window lives (SDL
    // drops the context when the window is destroyed); only otherwise look
    // the window up.
    if (SDL_GL_GetCurrentContext() != context_ || onfallback_) {
        // The window is looked up only when the context may be on the fallback or not current at
        // all.
        if (!WindowAlive())
            return D3DERR_INVALIDCALL;
        MakeCurrent();
    }
    // Source, destination, window override and dirty region are ignored; the whole back buffer is
    // swapped.
    SDL_GL_SwapWindow(sdlwindow_);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDeviceCaps(D3DCAPS9* caps)
{
    // Answers for the default adapter's HAL device through the Direct3D object.
    return d3d_->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, caps);
}

HRESULT IDirect3DDevice9::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode)
{
    if (swapChain != 0 || !mode)
        return D3DERR_INVALIDCALL;
    mode->Width = pp_.BackBufferWidth;
    mode->Height = pp_.BackBufferHeight;
    // A refresh rate of 0, as in windowed mode, is reported as 60.
    mode->RefreshRate = pp_.FullScreen_RefreshRateInHz ? pp_.FullScreen_RefreshRateInHz : 60;
    mode->Format = D3DFMT_X8R8G8B8;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDirect3D(IDirect3D9** d3d)
{
    if (!d3d)
        return D3DERR_INVALIDCALL;
    // The caller gets its own reference and must release it.
    d3d_->AddRef();
    *d3d = d3d_;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetPresentParameters(D3DPRESENT_PARAMETERS* pp)
{
    if (!pp)
        return D3DERR_INVALIDCALL;
    *pp = pp_;
    return D3D_OK;
}

void IDirect3DDevice9::ApplyRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    switch (state) {
    case D3DRS_ZENABLE: gl_.DepthTest(value != D3DZB_FALSE); break;
    case D3DRS_ZWRITEENABLE: gl_.DepthMask(value != 0); break;
    case D3DRS_ZFUNC: gl_.DepthFunc(GLCompare(value)); break;
    case D3DRS_CULLMODE: gl_.CullMode(value); break;
    case D3DRS_ALPHABLENDENABLE: gl_.Blend(value != 0); break;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
        // A change to either factor issues both again from the stored states, which SetRenderState
        // has already updated.
        gl_.BlendFunc(GLBlend(renderstates_[D3DRS_SRCBLEND]), GLBlend(renderstates_[D3DRS_DESTBLEND]));
        break;
    case D3DRS_BLENDOP: gl_.BlendEquation(GLBlendOp(value)); break;
    // Bits 1, 2, 4 and 8 enable red, green, blue and alpha: 0x7 writes colour but not alpha.
    case D3DRS_COLORWRITEENABLE: gl_.ColorMask(value & 1, value & 2, value & 4, value & 8); break;
    case D3DRS_SCISSORTESTENABLE: gl_.Scissor(value != 0); break;
    default: break;   // stored only
    }
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // The unsigned compare also turns away negative values.
    if (DWORD(state) >= DWORD(kRenderStates))
        return D3DERR_INVALIDCALL;
    // Stored before it is applied, so the blend case of ApplyRenderState reads the new value.
    renderstates_[state] = value;
    MakeCurrent();
    ApplyRenderState(state, value);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    if (!value || DWORD(state) >= DWORD(kRenderStates))
        return D3DERR_INVALIDCALL;
    *value = renderstates_[state];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    if (!matrix)
        return D3DERR_INVALIDCALL;
    switch (state) {
    // Only stored; no GL call is made here.
    case D3DTS_WORLD: world_ = *matrix; return D3D_OK;
    case D3DTS_VIEW: view_ = *matrix; return D3D_OK;
    case D3DTS_PROJECTION: projection_ = *matrix; return D3D_OK;
    default: return D3DERR_INVALIDCALL;
    }
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix)
{
    if (!matrix)
        return D3DERR_INVALIDCALL;
    switch (state) {
    case D3DTS_WORLD: *matrix = world_; return D3D_OK;
    case D3DTS_VIEW: *matrix = view_; return D3D_OK;
    case D3DTS_PROJECTION: *matrix = projection_; return D3D_OK;
    default: return D3DERR_INVALIDCALL;
    }
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* viewport)
{
    // The viewport must be non-empty and lie inside the current target, with 64-bit sums so X +
    // Width cannot wrap. Its depths must satisfy 0 <= MinZ <= MaxZ <= 1, and the negated test also
    // turns away NaN depths.
    if (!viewport || viewport->Width == 0 || viewport->Height == 0 ||
        UINT64(viewport->X) + viewport->Width > targetwidth_ || UINT64(viewport->Y) + viewport->Height > targetheight_ ||
        !(viewport->MinZ >= 0.0f && viewport->MaxZ <= 1.0f && viewport->MinZ <= viewport->MaxZ))
        return D3DERR_INVALIDCALL;
    viewport_ = *viewport;
    MakeCurrent();
    ApplyViewport();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* viewport)
{
    if (!viewport)
        return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

UINT IDirect3DDevice9::GetAvailableTextureMem()
{
    // A fixed 256 MiB, whatever the GPU has.
    return 256u * 1024u * 1024u;
}
