// Textures, surfaces, vertex and index buffers and vertex declarations over
// OpenGL. Locks hand out tightly packed CPU memory that is uploaded at
// unlock, so callers that assume pitch = width x bytes per texel are right.
#include <algorithm>
#include <cstring>
#include <set>
#include <epoxy/gl.h>

#include "platform/d3d9/d3d9_fault.h"
#include "platform/d3d9/d3d9_res.h"

namespace D3D9 {

// ---- Formats ----------------------------------------------------------------

namespace {

const sFormatInfo kFormats[] = {
    {D3DFMT_A8R8G8B8, 4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_X8R8G8B8, 4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    // The 16-bit word holds A in the top nibble, then R, G, B.
    {D3DFMT_A4R4G4B4, 2, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_R5G6B5, 2, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    // Direct3D samples luminance as (L, L, L, 1) and alpha-only as (0, 0, 0, A).
    {D3DFMT_L8, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}},
    {D3DFMT_A8, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}},
    // Signed bytes in memory order U, V, W, Q, sampled as (U, V, W, Q) in -1..1.
    {D3DFMT_Q8W8V8U8, 4, GL_RGBA8_SNORM, GL_RGBA, GL_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
};

// Every texture alive, for TextureBytes.
std::set<const cTexture*>& LiveTextures()
{
    // A function-local static, so the set exists before the first texture is inserted into it,
    // whatever the order in which files start up.
    static std::set<const cTexture*> live;
    return live;
}

// Whether the context makes textures of fixed shape in one call (GL 4.2,
// or the extension every current driver offers with 3.3).
bool ImmutableStorage()
{
    // The test runs once, at the first call, which CreateGL makes with a context current. Its
    // answer is kept for the rest of the process.
    static const bool has = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
    return has;
}

// Counts halvings of the larger side down to 1, plus one. For example, 256x64 goes 256, 128, …, 2,
// giving 9 levels, and 300 goes 300, 150, 75, 37, 18, 9, 4, 2, also giving 9.
UINT FullChain(UINT width, UINT height)
{
    UINT levels = 1;
    for (UINT size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

} // namespace

// A linear search over the small static table. The returned pointer stays valid for the whole
// program and is kept by every texture made with it.
const sFormatInfo* FindFormat(D3DFORMAT format)
{
    for (const sFormatInfo& f : kFormats)
        if (f.format == format)
            return &f;
    return nullptr;
}

// ---- Textures ---------------------------------------------------------------

cTexture::cTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                   const sFormatInfo& format, D3DPOOL pool)
    : IDirect3DTexture9(device), width_(width), height_(height), levels_(levels), usage_(usage),
      format_(&format), pool_(pool)
{
    // For example, 256x64 with levels 0 or 20 becomes 9 levels, and with 3 it stays 3.
    UINT full = FullChain(width, height);
    // Levels 0 asks for the full chain; an automatic chain is one level to
    // the caller (Direct3D reports 1) but all of them to GL.
    if (levels_ == 0 || levels_ > full)
        levels_ = full;
    if (usage_ & D3DUSAGE_AUTOGENMIPMAP)
        levels_ = full;
    // One empty CPU copy per level. Shadow allocates a level's bytes only on first use.
    shadow_.resize(levels_);
    locked_.assign(levels_, 0);
    onlyingl_.assign(levels_, 0);
    LiveTextures().insert(this);
}

cTexture::~cTexture()
{
    // The texture leaves the live set before its GL objects go, so TextureBytes never sees it half
    // destroyed.
    LiveTextures().erase(this);
    DeleteGL();
}

sTextureBytes TextureBytes(IDirect3DDevice9* device)
{
    sTextureBytes bytes;
    // Walks every live texture of every device, so the cost grows with all textures alive, not
    // just this device's.
    for (const cTexture* t : LiveTextures()) {
        if (t->device() != device)
            continue;
        for (UINT l = 0; l < t->levels_; ++l) {
            // GL bytes are computed from the level sizes: 256x64 in a 4-byte format gives 65536
            // for level 0. CPU bytes are the capacity of each copy, which is 0 once the copy was
            // swapped away.
            if (t->name_)
                bytes.gl += size_t(t->LevelWidth(l)) * t->LevelHeight(l) * t->format_->bytesPerTexel;
            bytes.cpu += t->shadow_[l].capacity();
        }
    }
    return bytes;
}

// The shift can reach 0 past the last real level, so it is held at 1: width 256 at level 9 gives
// 0, reported as 1.
UINT cTexture::LevelWidth(UINT level) const { return std::max(1u, width_ >> level); }
UINT cTexture::LevelHeight(UINT level) const { return std::max(1u, height_ >> level); }

tTexels& cTexture::Shadow(UINT level)
{
    tTexels& s = shadow_[level];
    // The byte count of a level: for example, level 1 of 256x64 in a 4-byte format is 128 x 32 x 4
    // = 16384.
    size_t bytes = size_t(LevelWidth(level)) * LevelHeight(level) * format_->bytesPerTexel;
    // With the uninitialised allocator a resize leaves new bytes as they are. A copy that already
    // has the right size is returned with its contents kept.
    if (s.size() != bytes)
        s.resize(bytes);
    return s;
}

bool cTexture::ReadBack(UINT level)
{
    IDirect3DDevice9* dev = device();
    // Without a GL texture or a usable context there is nothing to read, and the CPU copy stays as
    // Shadow left it.
    if (!name_ || !dev || !UseContext(dev))
        return false;
    tTexels& s = Shadow(level);
    dev->gl().BindTexture(0, GL_TEXTURE_2D, name_);
    // A pack alignment of 1 matches the tightly packed copy. At the default of 4, rows of a
    // 3-texel one-byte format would be padded past the buffer's size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, format_->glFormat, format_->glType, s.data());
    // The CPU copy again holds the level's pixels, so later locks use it without reading GL.
    onlyingl_[level] = 0;
    return true;
}

bool cTexture::CreateGL()
{
    // A system-memory texture lives in its CPU copies only, and counts as created.
    if (pool_ == D3DPOOL_SYSTEMMEM || !device())
        return true;
    IDirect3DDevice9* dev = device();
    // A false result here makes Finish in CreateTexture drop the new texture and return
    // D3DERR_OUTOFVIDEOMEMORY.
    if (!UseContext(dev))
        return false;
    glGenTextures(1, &name_);
    dev->gl().BindTexture(0, GL_TEXTURE_2D, name_);
    // Rows are tightly packed. For example, width 3 in a one-byte format is 3 bytes per row, which
    // the default alignment of 4 would misread.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (ImmutableStorage()) {
        // All levels in one allocation of exactly the levels asked for; a
        // level at a time, the driver would guess a full chain at level 0
        // (a third more storage to clear for a one-level texture) and check
        // the levels against each other at first use.
        glTexStorage2D(GL_TEXTURE_2D, GLsizei(levels_), format_->internalFormat, LevelWidth(0), LevelHeight(0));
        // Only levels that already have CPU copies are filled, for example when a reset remakes
        // the texture. The others are left to later uploads.
        for (UINT l = 0; l < levels_; ++l)
            if (!shadow_[l].empty())
                glTexSubImage2D(GL_TEXTURE_2D, l, 0, 0, LevelWidth(l), LevelHeight(l), format_->glFormat,
                                format_->glType, shadow_[l].data());
    } else {
        for (UINT l = 0; l < levels_; ++l) {
            // A null pointer asks GL for storage of the level without sending pixels.
            const void* data = shadow_[l].empty() ? nullptr : shadow_[l].data();
            glTexImage2D(GL_TEXTURE_2D, l, format_->internalFormat, LevelWidth(l), LevelHeight(l), 0,
                         format_->glFormat, format_->glType, data);
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // A texture with fewer levels than the full chain is complete only when the maximum level
    // stops at its last level, for example 2 for a 3-level texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels_ - 1);
    // These are the texture's own filters. A sampler object bound to the unit overrides them while
    // it is bound.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The swizzle turns the stored channels into Direct3D's sampling order, taken per format from
    // the table.
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format_->swizzle);
    if (usage_ & D3DUSAGE_RENDERTARGET) {
        glGenFramebuffers(1, &framebuffer_);
        // The previous framebuffer is restored through the shadow, so attaching the colour buffer
        // leaves the caller's binding as it was.
        uint32_t previous = dev->gl().Framebuffer();
        dev->gl().BindFramebuffer(framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, 0);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        dev->gl().BindFramebuffer(previous);
        // An incomplete framebuffer fails creation. Both names are still set and are deleted when
        // Finish drops the texture.
        if (!complete)
            return false;
    }
    // Only running out of memory counts as failure. glGetError also clears that error flag.
    return glGetError() != GL_OUT_OF_MEMORY;
}

void cTexture::DeleteGL()
{
    IDirect3DDevice9* dev = device();
    if (!dev)
        return;
    if (!name_ && !framebuffer_)
        return;
    // Without a context the names went with it.
    if (!UseContext(dev)) {
        name_ = framebuffer_ = 0;
        return;
    }
    if (framebuffer_) {
        // The shadow forgets the name before GL deletes it, because GL may hand the same name to a
        // new object, which must then be bound again.
        dev->gl().ForgetFramebuffer(framebuffer_);
        glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    if (name_) {
        dev->gl().ForgetTexture(name_);
        glDeleteTextures(1, &name_);
        name_ = 0;
    }
}

void cTexture::OnDeviceReset()
{
    // Default-pool contents are undefined after a reset, as in Direct3D; the
    // GL objects are made again so the texture stays usable.
    if (pool_ != D3DPOOL_DEFAULT)
        return;
    DeleteGL();
    // The result of CreateGL is not checked here, so a failed remake leaves the texture with name
    // 0, and Upload and Send skip it.
    CreateGL();
}

void cTexture::OnDeviceRelease()
{
    DeleteGL();
}

void cTexture::Upload(UINT level)
{
    if (!name_ || !device())
        return;
    IDirect3DDevice9* dev = device();
    if (!UseContext(dev))
        return;
    // The whole level is sent, whatever part of it was locked.
    Send(level, Shadow(level).data());
    if (pool_ == D3DPOOL_MANAGED) {
        // Swapping with an empty vector frees the memory, which clear would keep. onlyingl_ then
        // tells LockRect to read the level back.
        tTexels().swap(shadow_[level]);
        onlyingl_[level] = 1;
    }
}

void cTexture::Send(UINT level, const void* texels)
{
    Send(level, 0, LevelHeight(level), texels);
}

void cTexture::Send(UINT level, UINT firstRow, UINT rows, const void* texels)
{
    IDirect3DDevice9* dev = device();
    // Send does not make the context current itself, so the caller must already have done it, as
    // Upload and WriteRows do.
    dev->gl().BindTexture(0, GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, GLint(firstRow), LevelWidth(level), GLsizei(rows), format_->glFormat,
                    format_->glType, texels);
    // For example, with height 64 the chain is made after rows 48 to 63 (48 + 16 = 64), but not
    // after rows 0 to 47.
    if (level == 0 && firstRow + rows == LevelHeight(0) && (usage_ & D3DUSAGE_AUTOGENMIPMAP))
        glGenerateMipmap(GL_TEXTURE_2D);
}

HRESULT WriteLevel(IDirect3DTexture9* texture, UINT level, const void* texels)
{
    cTexture* t = static_cast<cTexture*>(texture);
    // The level is checked here before LevelHeight is used. Everything else is checked by
    // WriteRows.
    if (!t || level >= t->levels_)
        return D3DERR_INVALIDCALL;
    return WriteRows(texture, level, 0, t->LevelHeight(level), texels);
}

HRESULT WriteRows(IDirect3DTexture9* texture, UINT level, UINT firstRow, UINT rows, const void* texels)
{
    cTexture* t = static_cast<cTexture*>(texture);
    // firstRow is checked before the subtraction, so height minus firstRow cannot wrap. For
    // example, height 64 with firstRow 60 and rows 8 is refused, since 8 > 4.
    if (!t || !texels || level >= t->levels_ || t->locked_[level] ||
        (t->pool_ == D3DPOOL_DEFAULT && (t->usage_ & D3DUSAGE_RENDERTARGET)) || rows == 0 ||
        firstRow > t->LevelHeight(level) || rows > t->LevelHeight(level) - firstRow)
        return D3DERR_INVALIDCALL;
    const size_t pitch = size_t(t->LevelWidth(level)) * t->format_->bytesPerTexel;
    IDirect3DDevice9* dev = t->device();
    if (t->name_ && dev && UseContext(dev)) {
        // With no CPU copy the rows go to GL from the caller's memory, and the other rows keep
        // what GL holds.
        if (t->shadow_[level].empty()) {
            t->Send(level, firstRow, rows, texels);
        } else {
            // A CPU copy holds the other rows: the rows go into it, and
            // the whole level to GL.
            std::memcpy(t->shadow_[level].data() + firstRow * pitch, texels, rows * pitch);
            t->Send(level, t->shadow_[level].data());
            // The merged copy is dropped after the whole level is sent, so both paths end with the
            // level kept in GL only.
            tTexels().swap(t->shadow_[level]);
        }
        t->onlyingl_[level] = 1;
        return D3D_OK;
    }
    // No GL texture (system memory, or no context): the CPU copy is the
    // texture.
    tTexels& s = t->Shadow(level);
    std::memcpy(s.data() + firstRow * pitch, texels, rows * pitch);
    // The CPU copy holds the pixels, so a later lock does not read them back from GL.
    t->onlyingl_[level] = 0;
    return D3D_OK;
}

uint32_t TextureName(IDirect3DTexture9* texture)
{
    return texture ? static_cast<cTexture*>(texture)->name_ : 0;
}

} // namespace D3D9

using D3D9::cSurface;
using D3D9::cTexture;

DWORD IDirect3DTexture9::GetLevelCount()
{
    cTexture* t = static_cast<cTexture*>(this);
    // An automatic chain shows one level to the caller, although levels_ holds the full chain.
    return (t->usage_ & D3DUSAGE_AUTOGENMIPMAP) ? 1 : t->levels_;
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    cTexture* t = static_cast<cTexture*>(this);
    if (!desc || level >= t->levels_)
        return D3DERR_INVALIDCALL;
    desc->Format = t->format_->format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = t->usage_;
    desc->Pool = t->pool_;
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->MultiSampleQuality = 0;
    desc->Width = t->LevelWidth(level);
    desc->Height = t->LevelHeight(level);
    return D3D_OK;
}

HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
    cTexture* t = static_cast<cTexture*>(this);
    if (!surface || level >= t->levels_)
        return D3DERR_INVALIDCALL;
    // A failure code from FAULT::Take is handed to the caller before anything is made.
    HRESULT hr = D3D9::FAULT::Take("GetSurfaceLevel");
    if (FAILED(hr))
        return hr;
    // The texture does not hold a reference on surface0_. The surface's destructor clears the
    // pointer, so it is valid only while the caller's reference lives.
    if (level == 0 && t->surface0_) {
        t->surface0_->AddRef();
        *surface = t->surface0_;
        return D3D_OK;
    }
    // Levels above 0 get a new surface on each call. Each surface holds a reference on the
    // texture.
    cSurface* s = new cSurface(device(), cSurface::LEVEL, t, level);
    if (level == 0)
        t->surface0_ = s;
    *surface = s;
    return D3D_OK;
}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD /*flags*/)
{
    cTexture* t = static_cast<cTexture*>(this);
    // The lock flags are ignored. A second lock of an already locked level is not refused either.
    if (!lockedRect || level >= t->levels_)
        return D3DERR_INVALIDCALL;
    // A render target's pixels live on the GPU only; GetRenderTargetData
    // copies them out.
    if (t->pool_ == D3DPOOL_DEFAULT && (t->usage_ & D3DUSAGE_RENDERTARGET))
        return D3DERR_INVALIDCALL;
    HRESULT hr = D3D9::FAULT::Take("LockRect");
    if (FAILED(hr))
        return hr;
    UINT w = t->LevelWidth(level), h = t->LevelHeight(level);
    UINT bpp = t->format_->bytesPerTexel;
    size_t offset = 0;
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > LONG(w) || rect->bottom > LONG(h) ||
            rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        // For example, a rect at top 2, left 3 on a level 16 wide in a 4-byte format starts (2 x
        // 16 + 3) x 4 = 140 bytes in.
        offset = (size_t(rect->top) * w + rect->left) * bpp;
    }
    // A lock shows what the level holds: pixels that only GL keeps come
    // back first. A level never written starts cleared where a part of it is
    // locked (the rest is uploaded too); a whole lock is written whole.
    const bool fresh = t->shadow_[level].empty();
    D3D9::tTexels& s = t->Shadow(level);
    // Zeroing happens only for a fresh copy that no read-back filled, and only when the lock is
    // partial or the read-back of GL-only pixels failed. A whole lock of a level never written
    // keeps its bytes unset.
    if (fresh && !(t->onlyingl_[level] && t->ReadBack(level)) && (rect || t->onlyingl_[level]))
        std::fill(s.begin(), s.end(), uint8_t(0));
    // The pitch is always a full row of the level, so a sub-rect lock walks the whole copy from
    // pBits.
    lockedRect->Pitch = INT(w * bpp);
    lockedRect->pBits = s.data() + offset;
    t->locked_[level] = 1;
    return D3D_OK;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level)
{
    cTexture* t = static_cast<cTexture*>(this);
    if (level >= t->levels_ || !t->locked_[level])
        return D3DERR_INVALIDCALL;
    HRESULT hr = D3D9::FAULT::Take("UnlockRect");
    if (FAILED(hr))
        return hr;
    t->locked_[level] = 0;
    // Upload sends the whole level and, for a managed texture, frees the CPU copy again.
    t->Upload(level);
    return D3D_OK;
}

void IDirect3DTexture9::GenerateMipSubLevels()
{
    cTexture* t = static_cast<cTexture*>(this);
    if (!t->name_ || !device())
        return;
    if (!D3D9::UseContext(device()))
        return;
    // The texture is bound on unit 0 through the shadow, which also records that unit 0 is active.
    device()->gl().BindTexture(0, GL_TEXTURE_2D, t->name_);
    glGenerateMipmap(GL_TEXTURE_2D);
}

// ---- Surfaces ---------------------------------------------------------------

namespace D3D9 {

cSurface::cSurface(IDirect3DDevice9* device, eKind kind, cTexture* texture, UINT level)
    : IDirect3DSurface9(device), kind_(kind), texture_(texture), level_(level)
{
    // The surface keeps its texture alive, so a surface handed out alone (as in
    // CreateOffscreenPlainSurface) still has its pixels.
    if (texture_)
        texture_->AddRef();
}

cSurface::~cSurface()
{
    if (texture_) {
        // The cached pointer is cleared before Release, which may delete the texture and take
        // surface0_ with it.
        if (texture_->surface0_ == this)
            texture_->surface0_ = nullptr;
        texture_->Release();
    }
}

} // namespace D3D9

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* desc)
{
    cSurface* s = static_cast<cSurface*>(this);
    if (!desc)
        return D3DERR_INVALIDCALL;
    if (s->kind_ == cSurface::LEVEL)
        return s->texture_->GetLevelDesc(s->level_, desc);
    // Back buffer and depth buffer surfaces are described from the device. Fields not set below
    // stay zero.
    std::memset(desc, 0, sizeof(*desc));
    desc->Type = D3DRTYPE_SURFACE;
    desc->Pool = D3DPOOL_DEFAULT;
    if (IDirect3DDevice9* dev = device()) {
        desc->Width = dev->BackBufferWidth();
        desc->Height = dev->BackBufferHeight();
    }
    if (s->kind_ == cSurface::BACKBUFFER) {
        desc->Format = D3DFMT_X8R8G8B8;
        desc->Usage = D3DUSAGE_RENDERTARGET;
    } else {
        D3DPRESENT_PARAMETERS pp = {};
        if (device())
            device()->GetPresentParameters(&pp);
        // The depth surface reports the format asked for in the present parameters, or zero
        // without a device.
        desc->Format = pp.AutoDepthStencilFormat;
        desc->Usage = D3DUSAGE_DEPTHSTENCIL;
    }
    return D3D_OK;
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags)
{
    cSurface* s = static_cast<cSurface*>(this);
    // Only texture levels can be locked. Back buffer and depth buffer surfaces are refused.
    if (s->kind_ != cSurface::LEVEL)
        return D3DERR_INVALIDCALL;
    return s->texture_->LockRect(s->level_, lockedRect, rect, flags);
}

HRESULT IDirect3DSurface9::UnlockRect()
{
    cSurface* s = static_cast<cSurface*>(this);
    if (s->kind_ != cSurface::LEVEL)
        return D3DERR_INVALIDCALL;
    return s->texture_->UnlockRect(s->level_);
}

// ---- Vertex and index buffers -------------------------------------------

namespace D3D9 {

namespace {

// Buffer uploads use the copy-write target so that no vertex array object's
// element binding is disturbed.
uint32_t CreateBuffer(IDirect3DDevice9* dev, const std::vector<uint8_t>& data, bool dynamic)
{
    // Without a context the name is 0, which CreateGL reports as failure.
    if (!UseContext(dev))
        return 0;
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferData(GL_COPY_WRITE_BUFFER, data.size(), data.data(), dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    // The copy-write target is unbound again so no later call writes into this buffer by accident.
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (glGetError() == GL_OUT_OF_MEMORY) {
        glDeleteBuffers(1, &name);
        return 0;
    }
    return name;
}

void DeleteBuffer(IDirect3DDevice9* dev, uint32_t& name)
{
    if (!dev || !name)
        return;
    if (!UseContext(dev)) {
        name = 0;
        return;
    }
    // The shadow forgets the array-buffer binding before the name can be reused.
    dev->gl().ForgetBuffer(name);
    glDeleteBuffers(1, &name);
    name = 0;
}

void UploadRange(IDirect3DDevice9* dev, uint32_t name, const std::vector<uint8_t>& data, UINT begin, UINT end,
                 bool discard, bool dynamic)
{
    if (!dev || !name || !UseContext(dev))
        return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    // The whole shadow is sent, so discard always re-specifies the full length, whatever range was
    // locked.
    if (discard) {
        // New storage, so a draw still reading the old one does not stall
        // us, filled in the same call: storage made empty first would be
        // cleared by the driver only to be overwritten.
        glBufferData(GL_COPY_WRITE_BUFFER, data.size(), data.data(), dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    } else if (end > begin) {
        // When begin equals end, nothing is sent.
        glBufferSubData(GL_COPY_WRITE_BUFFER, begin, end - begin, data.data() + begin);
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

// Shared lock bookkeeping of vertex and index buffers. Size 0 locks from the
// offset to the end, as in Direct3D.
template <class tBuffer>
HRESULT LockBuffer(tBuffer* b, UINT offset, UINT size, void** data, DWORD flags)
{
    // For example, with length 100, offset 90 and size 20 is refused (20 > 10). Offset 100 with
    // size 0 is allowed and locks an empty range.
    if (!data || offset > b->length_ || (size && size > b->length_ - offset))
        return D3DERR_INVALIDCALL;
    HRESULT hr = FAULT::Take("Lock");
    if (FAILED(hr))
        return hr;
    UINT end = size ? offset + size : b->length_;
    // The first of nested locks resets the range and the discard flag. Later locks widen the
    // range: locks of 0 to 16 and 32 to 48 give 0 to 48.
    if (b->locks_++ == 0) {
        b->lockbegin_ = offset;
        b->lockend_ = end;
        b->discard_ = false;
    } else {
        b->lockbegin_ = std::min(b->lockbegin_, offset);
        b->lockend_ = std::max(b->lockend_, end);
    }
    // A single discarding lock in a nest makes the final upload re-specify the whole buffer.
    if (flags & D3DLOCK_DISCARD)
        b->discard_ = true;
    *data = b->shadow_.data() + offset;
    return D3D_OK;
}

template <class tBuffer>
HRESULT UnlockBuffer(tBuffer* b)
{
    if (b->locks_ == 0)
        return D3DERR_INVALIDCALL;
    // Only the last unlock uploads, and it sends the union of all locked ranges once.
    if (--b->locks_ > 0)
        return D3D_OK;
    UploadRange(b->device(), b->name_, b->shadow_, b->lockbegin_, b->lockend_, b->discard_,
                (b->usage_ & D3DUSAGE_DYNAMIC) != 0);
    return D3D_OK;
}

} // namespace

// The shadow starts zero-filled, so a buffer never locked uploads zeros.
cVertexBuffer::cVertexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, D3DPOOL pool)
    : IDirect3DVertexBuffer9(device), length_(length), usage_(usage), pool_(pool), shadow_(length, 0)
{
}

cVertexBuffer::~cVertexBuffer()
{
    // Draw bindings to this buffer are dropped first, so the drawing half never keeps a pointer to
    // a deleted buffer.
    if (cDrawState* draw = FindDraw(device()))
        draw->Forget(this);
    DeleteBuffer(device(), name_);
}

bool cVertexBuffer::CreateGL()
{
    if (pool_ == D3DPOOL_SYSTEMMEM || !device())
        return true;
    name_ = CreateBuffer(device(), shadow_, (usage_ & D3DUSAGE_DYNAMIC) != 0);
    return name_ != 0;
}

void cVertexBuffer::OnDeviceReset()
{
    if (pool_ != D3DPOOL_DEFAULT)
        return;
    DeleteBuffer(device(), name_);
    CreateGL();
    // The buffer now has a new GL name, which the vertex attribute setup must pick up at the next
    // draw.
    if (cDrawState* draw = FindDraw(device()))
        draw->attributesDirty = true;
}

void cVertexBuffer::OnDeviceRelease()
{
    DeleteBuffer(device(), name_);
}

cIndexBuffer::cIndexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : IDirect3DIndexBuffer9(device), length_(length), usage_(usage), format_(format), pool_(pool),
      shadow_(length, 0)
{
}

cIndexBuffer::~cIndexBuffer()
{
    if (cDrawState* draw = FindDraw(device()))
        draw->Forget(this);
    DeleteBuffer(device(), name_);
}

bool cIndexBuffer::CreateGL()
{
    if (pool_ == D3DPOOL_SYSTEMMEM || !device())
        return true;
    name_ = CreateBuffer(device(), shadow_, (usage_ & D3DUSAGE_DYNAMIC) != 0);
    return name_ != 0;
}

void cIndexBuffer::OnDeviceReset()
{
    if (pool_ != D3DPOOL_DEFAULT)
        return;
    DeleteBuffer(device(), name_);
    CreateGL();
}

void cIndexBuffer::OnDeviceRelease()
{
    DeleteBuffer(device(), name_);
}

// The count comes from CreateVertexDeclaration and excludes the end marker.
cVertexDeclaration::cVertexDeclaration(IDirect3DDevice9* device, const D3DVERTEXELEMENT9* elements, UINT count)
    : IDirect3DVertexDeclaration9(device), elements_(elements, elements + count)
{
}

cVertexDeclaration::~cVertexDeclaration()
{
    if (cDrawState* draw = FindDraw(device()))
        draw->Forget(this);
}

} // namespace D3D9

using D3D9::cIndexBuffer;
using D3D9::cVertexBuffer;
using D3D9::cVertexDeclaration;

HRESULT IDirect3DVertexBuffer9::Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD flags)
{
    return D3D9::LockBuffer(static_cast<cVertexBuffer*>(this), offsetToLock, sizeToLock, data, flags);
}

HRESULT IDirect3DVertexBuffer9::Unlock()
{
    return D3D9::UnlockBuffer(static_cast<cVertexBuffer*>(this));
}

HRESULT IDirect3DVertexBuffer9::GetDesc(D3DVERTEXBUFFER_DESC* desc)
{
    cVertexBuffer* b = static_cast<cVertexBuffer*>(this);
    if (!desc)
        return D3DERR_INVALIDCALL;
    desc->Format = D3DFMT_UNKNOWN;
    desc->Type = D3DRTYPE_VERTEXBUFFER;
    desc->Usage = b->usage_;
    desc->Pool = b->pool_;
    desc->Size = b->length_;
    desc->FVF = 0;
    return D3D_OK;
}

HRESULT IDirect3DIndexBuffer9::Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD flags)
{
    return D3D9::LockBuffer(static_cast<cIndexBuffer*>(this), offsetToLock, sizeToLock, data, flags);
}

HRESULT IDirect3DIndexBuffer9::Unlock()
{
    return D3D9::UnlockBuffer(static_cast<cIndexBuffer*>(this));
}

HRESULT IDirect3DIndexBuffer9::GetDesc(D3DINDEXBUFFER_DESC* desc)
{
    cIndexBuffer* b = static_cast<cIndexBuffer*>(this);
    if (!desc)
        return D3DERR_INVALIDCALL;
    desc->Format = b->format_;
    desc->Type = D3DRTYPE_INDEXBUFFER;
    desc->Usage = b->usage_;
    desc->Pool = b->pool_;
    desc->Size = b->length_;
    return D3D_OK;
}

HRESULT IDirect3DVertexDeclaration9::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* numElements)
{
    cVertexDeclaration* d = static_cast<cVertexDeclaration*>(this);
    if (!numElements)
        return D3DERR_INVALIDCALL;
    // The count includes the end marker. With null elements only the count is written, so a caller
    // can size its array first.
    UINT count = UINT(d->elements_.size()) + 1;   // with the end marker
    if (elements) {
        std::copy(d->elements_.begin(), d->elements_.end(), elements);
        elements[count - 1] = D3DVERTEXELEMENT9 D3DDECL_END();
    }
    *numElements = count;
    return D3D_OK;
}

// ---- Device: resource creation ---------------------------------------------

namespace {

// Any failure, including no context or an incomplete framebuffer, drops the object and reports
// D3DERR_OUTOFVIDEOMEMORY. The out pointer is left unset.
template <class tObject>
HRESULT Finish(tObject* object, bool created, tObject** out)
{
    if (!created) {
        object->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *out = object;
    return D3D_OK;
}

} // namespace

HRESULT IDirect3DDevice9::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DTexture9** texture, void* /*sharedHandle*/)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const D3D9::sFormatInfo* info = D3D9::FindFormat(format);
    // Sizes are limited to 1..16384 on each side, and any format missing from the table is
    // refused.
    if (!info || width == 0 || height == 0 || width > 16384 || height > 16384)
        return D3DERR_INVALIDCALL;
    // Render targets exist only in the default pool.
    if ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT)
        return D3DERR_INVALIDCALL;
    HRESULT hr = D3D9::FAULT::Take("CreateTexture");
    if (FAILED(hr))
        return hr;
    cTexture* t = new cTexture(this, width, height, levels, usage, *info, pool);
    IDirect3DTexture9* result = nullptr;
    // The result is written back whatever happens, so a failed creation leaves the caller's
    // pointer null.
    hr = Finish<IDirect3DTexture9>(t, t->CreateGL(), &result);
    *texture = result;
    return hr;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT length, DWORD usage, DWORD /*fvf*/, D3DPOOL pool,
                                             IDirect3DVertexBuffer9** buffer, void* /*sharedHandle*/)
{
    if (!buffer || length == 0)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    HRESULT hr = D3D9::FAULT::Take("CreateVertexBuffer");
    if (FAILED(hr))
        return hr;
    cVertexBuffer* b = new cVertexBuffer(this, length, usage, pool);
    IDirect3DVertexBuffer9* result = nullptr;
    hr = Finish<IDirect3DVertexBuffer9>(b, b->CreateGL(), &result);
    *buffer = result;
    return hr;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DIndexBuffer9** buffer, void* /*sharedHandle*/)
{
    if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    HRESULT hr = D3D9::FAULT::Take("CreateIndexBuffer");
    if (FAILED(hr))
        return hr;
    cIndexBuffer* b = new cIndexBuffer(this, length, usage, format, pool);
    IDirect3DIndexBuffer9* result = nullptr;
    hr = Finish<IDirect3DIndexBuffer9>(b, b->CreateGL(), &result);
    *buffer = result;
    return hr;
}

HRESULT IDirect3DDevice9::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                                  IDirect3DVertexDeclaration9** declaration)
{
    if (!elements || !declaration)
        return D3DERR_INVALIDCALL;
    // A declaration longer than this has lost its end marker.
    const UINT kMaxElements = 64;
    UINT count = 0;
    // Stream 0xFF is the end marker that D3DDECL_END places.
    while (count < kMaxElements && elements[count].Stream != 0xFF)
        ++count;
    // No marker among the first 64 elements means the array is not terminated.
    if (count == kMaxElements)
        return D3DERR_INVALIDCALL;
    HRESULT hr = D3D9::FAULT::Take("CreateVertexDeclaration");
    if (FAILED(hr))
        return hr;
    *declaration = new cVertexDeclaration(this, elements, count);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                      IDirect3DSurface9** surface, void* /*sharedHandle*/)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (pool != D3DPOOL_SYSTEMMEM && pool != D3DPOOL_SCRATCH)
        return D3DERR_NOTAVAILABLE;
    // A one-level system-memory texture carries the pixels.
    IDirect3DTexture9* t = nullptr;
    // Scratch and system-memory surfaces both become system-memory textures, which have no GL
    // objects.
    HRESULT hr = CreateTexture(width, height, 1, 0, format, D3DPOOL_SYSTEMMEM, &t, nullptr);
    if (FAILED(hr))
        return hr;
    hr = t->GetSurfaceLevel(0, surface);
    // The surface holds its own reference on the texture, so the texture lives on after this
    // Release.
    t->Release();
    return hr;
}

// Stand-alone colour and depth surfaces are not used by the game; textures
// with D3DUSAGE_RENDERTARGET are its render targets.
HRESULT IDirect3DDevice9::CreateRenderTarget(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, DWORD, BOOL,
                                             IDirect3DSurface9** surface, void*)
{
    if (surface)
        *surface = nullptr;
    // Always unavailable, with the out pointer set to null when one is given.
    return D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3DDevice9::CreateDepthStencilSurface(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, DWORD, BOOL,
                                                    IDirect3DSurface9** surface, void*)
{
    if (surface)
        *surface = nullptr;
    // Always unavailable. The automatic depth buffer is the only depth surface.
    return D3DERR_NOTAVAILABLE;
}
