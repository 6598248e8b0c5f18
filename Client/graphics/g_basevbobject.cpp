/*
 * Keeps an object's vertices in a CPU array and copies them into its range of the manager's shared
 * buffer for its kind. SetVertexCount sizes the array from format_, so format_ must be set before
 * it is called. Resize keeps the manager's byte total for dynamic objects in step with the new
 * size. Upload writes the array at offset_, which the manager assigns.
 */
#include "Client/graphics/g_basevbobject.h"

#include <algorithm>
#include <cstring>

#include "Client/graphics/g_render.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_d3dcheck.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"

namespace GRAPHICS {

namespace {

cVertexBufferManager* Manager()
{
    return PROCESSING::g_resource ? PROCESSING::g_resource->vertexbuffers_.get() : nullptr;
}

bool Rendering()
{
    return PROCESSING::g_resource && PROCESSING::g_resource->render_ && PROCESSING::g_resource->render_->rendering_;
}

} // namespace

cBaseVBObject::cBaseVBObject()
    : format_(kFormatNone), count_(0), stride_(0), alpha_(1), depth_(1), textured_(0), trianglelist_(1), changed_(1),
      drawn_(0), offset_(0), kind_(KIND_STATIC)
{
}

cBaseVBObject::~cBaseVBObject()
{
}

void cBaseVBObject::SetVertexCount(DWORD count)
{
    count_ = count;
    stride_ = VertexStride(format_);
    // These flags are only ever set here, never cleared, so changing format_ later keeps earlier
    // flags.
    if (format_ == VERTEX_P)
        alpha_ = 0;
    if (format_ == VERTEX_T || format_ == VERTEX_DT || format_ == VERTEX_NT)
        textured_ = 1;
    vertices_.assign(size_t(count_) * stride_, 0);
}

void cBaseVBObject::Resize(DWORD newCount)
{
    if (kind_ != KIND_DYNAMIC) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Attempt to resize static buffer");
        return;
    }
    if (Rendering()) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Attempt to resize while rendering");
        return;
    }
    if (cVertexBufferManager* m = Manager()) {
        // The min keeps the unsigned total from wrapping below zero when it is already smaller
        // than this object's bytes.
        m->used_[kind_] -= std::min(m->used_[kind_], stride_ * count_);
        m->used_[kind_] += stride_ * newCount;
    }
    vertices_.resize(size_t(newCount) * stride_, 0);
    count_ = newCount;
    changed_ = 1;
}

bool cBaseVBObject::Upload()
{
    if (count_ == 0)
        return true;
    cVertexBufferManager* m = Manager();
    IDirect3DVertexBuffer9* buffer = m ? m->GetVertexBuffer(kind_) : nullptr;
    if (!buffer)
        return true;
    // Until the next repacking places it, an object that did not fit has no
    // range of its own: writing would overrun the buffer or a neighbour.
    if (offset_ > m->capacity_[kind_] || Bytes() > m->capacity_[kind_] - offset_) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Vertex buffer write out of range");
        return true;
    }
    DWORD flags = 0;
    // While drawn_ is zero, a dynamic object locks with D3DLOCK_NOOVERWRITE.
    if (kind_ == KIND_DYNAMIC && !drawn_)
        flags = D3DLOCK_NOOVERWRITE;
    void* data = nullptr;
    if (FAILED(buffer->Lock(offset_, Bytes(), &data, flags)))
        return true;
    std::memcpy(data, vertices_.data(), Bytes());
    buffer->Unlock();
    return true;
}

void cBaseVBObject::SetStreamSource(UINT stream)
{
    cVertexBufferManager* m = Manager();
    // Unlike the other methods, this one reads g_resource and its renderer without checking them.
    IDirect3DDevice9* device = PROCESSING::g_resource->render_->device_;
    D3DCheck(device->SetStreamSource(stream, m ? m->GetVertexBuffer(kind_) : nullptr, offset_, stride_));
}

void cBaseVBObject::SetVertexDeclaration()
{
    if (cVertexBufferManager* m = Manager())
        m->SetVertexDeclaration(format_);
}

} // namespace GRAPHICS
