#include "Client/graphics/g_vertexbuffermanager.h"

#include <algorithm>
#include <cstring>

#include "Client/graphics/g_render.h"
#include "Client/processing/p_d3dcheck.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"

namespace GRAPHICS {

namespace {

#define ELEMENT(offset, type, usage) {0, offset, D3DDECLTYPE_##type, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_##usage, 0}

const D3DVERTEXELEMENT9 kFormat0[] = {ELEMENT(0, FLOAT3, POSITION), D3DDECL_END()};
const D3DVERTEXELEMENT9 kFormat1[] = {ELEMENT(0, FLOAT3, POSITION), ELEMENT(12, D3DCOLOR, COLOR), D3DDECL_END()};
const D3DVERTEXELEMENT9 kFormat2[] = {ELEMENT(0, FLOAT3, POSITION), ELEMENT(12, FLOAT2, TEXCOORD), D3DDECL_END()};
const D3DVERTEXELEMENT9 kFormat3[] = {ELEMENT(0, FLOAT3, POSITION), ELEMENT(12, D3DCOLOR, COLOR),
                                      ELEMENT(16, FLOAT2, TEXCOORD), D3DDECL_END()};
const D3DVERTEXELEMENT9 kFormat4[] = {ELEMENT(0, FLOAT3, POSITION), ELEMENT(12, FLOAT3, NORMAL),
                                      ELEMENT(24, FLOAT2, TEXCOORD), D3DDECL_END()};
const D3DVERTEXELEMENT9 kFormat5[] = {ELEMENT(0, FLOAT3, POSITION), ELEMENT(12, FLOAT3, NORMAL),
                                      ELEMENT(24, FLOAT3, TANGENT),  ELEMENT(36, FLOAT3, BINORMAL),
                                      ELEMENT(48, FLOAT2, TEXCOORD), D3DDECL_END()};
#undef ELEMENT

const D3DVERTEXELEMENT9* const kDeclarations[VERTEX_FORMATS] = {kFormat0, kFormat1, kFormat2,
                                                                kFormat3, kFormat4, kFormat5};

// Managed vertex-buffer objects use formats 0-4; format 5 belongs to the
// models, which keep their own buffers.
const DWORD kObjectFormats = 5;

IDirect3DDevice9* Device()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    return res && res->render_ ? res->render_->device_ : nullptr;
}

bool Rendering()
{
    PROCESSING::cResource* res = PROCESSING::g_resource;
    return res && res->render_ && res->render_->rendering_;
}

} // namespace

cVertexBufferManager::cVertexBufferManager()
{
    IDirect3DDevice9* device = Device();
    for (DWORD f = 0; f < VERTEX_FORMATS; ++f) {
        declarations_[f] = nullptr;
        if (device)
            device->CreateVertexDeclaration(kDeclarations[f], &declarations_[f]);
    }
    for (DWORD k = 0; k < 2; ++k) {
        buffers_[k] = nullptr;
        capacity_[k] = 0;
        used_[k] = 0;
    }
}

cVertexBufferManager::~cVertexBufferManager()
{
    for (DWORD k = 0; k < 2; ++k) {
        objects_[k].clear();
        if (buffers_[k])
            buffers_[k]->Release();
    }
    for (IDirect3DVertexDeclaration9* d : declarations_)
        if (d)
            d->Release();
}

boost::shared_ptr<cStandardVBObject> cVertexBufferManager::AddObject(bool dynamic, DWORD format, DWORD count)
{
    if (format >= kObjectFormats) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Vertex format " + std::to_string(format) + " is not for vertex objects");
        return boost::shared_ptr<cStandardVBObject>();
    }
    bool rendering = Rendering();
    if (rendering)
        PROCESSING::LogLine(__FILE__, __LINE__, "Object add at rendertime");
    DWORD kind = dynamic ? cBaseVBObject::KIND_DYNAMIC : cBaseVBObject::KIND_STATIC;
    boost::shared_ptr<cStandardVBObject> object(new cStandardVBObject());
    object->format_ = format;
    object->kind_ = kind;
    object->SetVertexCount(count);
    objects_[kind].push_back({object, object.get()});
    DWORD size = object->Bytes();
    if (used_[kind] + size > capacity_[kind]) {
        used_[kind] += size;
        if (rendering)
            RebuildBuffer(kind);
    } else {
        object->offset_ = used_[kind];
        used_[kind] += size;
    }
    return object;
}

void cVertexBufferManager::SetVertexDeclaration(DWORD format)
{
    IDirect3DDevice9* device = Device();
    D3DCheck(device && format < VERTEX_FORMATS ? device->SetVertexDeclaration(declarations_[format])
                                               : D3DERR_INVALIDCALL);
}

void cVertexBufferManager::PurgeExpired(DWORD kind)
{
    PurgeAndTotal(kind);
}

DWORD cVertexBufferManager::PurgeAndTotal(DWORD kind)
{
    // One pass that closes the gaps in place, keeping the order.
    std::vector<sEntry>& objects = objects_[kind];
    DWORD total = 0;
    size_t kept = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].owner.expired())
            continue;
        total += objects[i].object->Bytes();
        if (kept != i)
            objects[kept] = std::move(objects[i]);
        ++kept;
    }
    objects.resize(kept);
    return total;
}

void cVertexBufferManager::RebuildBuffer(DWORD kind)
{
    // The live total is what gets copied. A used size out of step with it
    // (a vertex count changed behind the manager's back) is reported, and
    // the buffer grows before anything is copied.
    DWORD live = PurgeAndTotal(kind);
    if (live > used_[kind])
        PROCESSING::LogLine(__FILE__, __LINE__, "Vertex buffer overflow");
    used_[kind] = live;
    if (capacity_[kind] < used_[kind] || (!buffers_[kind] && used_[kind] > 0)) {
        // A buffer that has to grow again grows by half at least: a sector
        // filling up over many frames (ships arriving, exhaust building up)
        // makes a new buffer only a few times, not at every new high.
        const DWORD grown = buffers_[kind] ? capacity_[kind] + capacity_[kind] / 2 : 0;
        if (buffers_[kind])
            buffers_[kind]->Release();
        buffers_[kind] = nullptr;
        capacity_[kind] = 0;
        IDirect3DDevice9* device = Device();
        DWORD capacity = std::max(used_[kind] + kMargin, grown);
        DWORD usage = kind == cBaseVBObject::KIND_DYNAMIC ? D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY : D3DUSAGE_WRITEONLY;
        D3DPOOL pool = kind == cBaseVBObject::KIND_DYNAMIC ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
        D3DCheck(device ? device->CreateVertexBuffer(capacity, usage, 0, pool, &buffers_[kind], nullptr)
                        : D3DERR_INVALIDCALL);
        capacity_[kind] = capacity;
    }
    if (used_[kind] == 0)
        return;
    void* data = nullptr;
    DWORD flags = kind == cBaseVBObject::KIND_DYNAMIC ? D3DLOCK_DISCARD : 0;
    if (FAILED(buffers_[kind]->Lock(0, 0, &data, flags)))
        return;
    BYTE* bytes = static_cast<BYTE*>(data);
    DWORD offset = 0;
    for (const sEntry& e : objects_[kind]) {
        cBaseVBObject* o = e.object;   // all live: purged above
        if (o->Bytes())   // an empty object has no vertex data to copy from
            std::memcpy(bytes + offset, o->vertices_.data(), o->Bytes());
        o->changed_ = 0;
        o->drawn_ = 0;
        o->offset_ = offset;
        offset += o->Bytes();
    }
    used_[kind] = offset;
    buffers_[kind]->Unlock();
}

void cVertexBufferManager::UpdateStaticBuffer()
{
    IDirect3DVertexBuffer9* buffer = buffers_[cBaseVBObject::KIND_STATIC];
    if (!buffer)
        return;
    void* data = nullptr;
    if (FAILED(buffer->Lock(0, 0, &data, 0)))
        return;
    BYTE* bytes = static_cast<BYTE*>(data);
    DWORD capacity = capacity_[cBaseVBObject::KIND_STATIC];
    for (const sEntry& e : objects_[cBaseVBObject::KIND_STATIC]) {
        if (e.owner.expired() || !e.object->changed_)
            continue;
        const cBaseVBObject* o = e.object;
        if (o->offset_ > capacity || o->Bytes() > capacity - o->offset_) {
            PROCESSING::LogLine(__FILE__, __LINE__, "Vertex buffer overflow");
            continue;
        }
        std::memcpy(bytes + o->offset_, o->vertices_.data(), o->Bytes());
    }
    buffer->Unlock();
}

void cVertexBufferManager::BeginFrame()
{
    const DWORD s = cBaseVBObject::KIND_STATIC;
    if (capacity_[s] < used_[s]) {
        RebuildBuffer(s);
    } else {
        for (const sEntry& e : objects_[s]) {
            if (!e.owner.expired() && e.object->changed_) {
                UpdateStaticBuffer();
                break;
            }
        }
    }
    // A frame that changed no dynamic object (docked, in the menus) finds
    // the buffer as it left it: no copy, but the frame starts as after a
    // repacking, with nothing drawn yet, so that an object changed later in
    // the frame still uploads without waiting for the draws before it.
    const DWORD d = cBaseVBObject::KIND_DYNAMIC;
    if (!Packed(d)) {
        RebuildBuffer(d);
    } else {
        for (const sEntry& e : objects_[d])
            e.object->drawn_ = 0;   // all live: Packed found no gap
    }
}

bool cVertexBufferManager::Packed(DWORD kind) const
{
    DWORD offset = 0;
    for (const sEntry& e : objects_[kind]) {
        // A gone object leaves a gap to close.
        if (e.owner.expired())
            return false;
        const cBaseVBObject* o = e.object;
        if (o->changed_ || o->offset_ != offset)
            return false;
        offset += o->Bytes();
    }
    if (offset == 0)
        return used_[kind] == 0;
    return buffers_[kind] && offset == used_[kind] && offset <= capacity_[kind];
}

void cVertexBufferManager::ReleaseDynamicBuffer()
{
    const DWORD d = cBaseVBObject::KIND_DYNAMIC;
    capacity_[d] = 0;
    if (buffers_[d])
        buffers_[d]->Release();
    buffers_[d] = nullptr;
}

} // namespace GRAPHICS
