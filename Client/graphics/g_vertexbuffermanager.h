#pragma once
// The two shared vertex buffers (0 static, 1 dynamic), the six vertex
// declarations, and the objects packed into the buffers. The manager only
// observes its objects; their owners hold the one shared pointer.
#include <vector>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_vertexformats.h"

namespace GRAPHICS {

class cVertexBufferManager
{
public:
    // Growth margin over the need, so a few more objects fit without a new
    // buffer; a buffer that grows again grows by half its size at least.
    static constexpr DWORD kMargin = 512;

    cVertexBufferManager();
    ~cVertexBufferManager();
    cVertexBufferManager(const cVertexBufferManager&) = delete;
    cVertexBufferManager& operator=(const cVertexBufferManager&) = delete;

    // Formats 0-4 only (5 is the models' own); anything else is logged and
    // yields null.
    boost::shared_ptr<cStandardVBObject> AddObject(bool dynamic, DWORD format, DWORD count);
    void SetVertexDeclaration(DWORD format);
    IDirect3DVertexBuffer9* GetVertexBuffer(DWORD kind) const { return kind < 2 ? buffers_[kind] : nullptr; }
    // Every frame: the static buffer rebuilt when it has grown, else its
    // changed objects copied; the dynamic one repacked, unless it already
    // holds every live object unchanged where the last packing put it.
    // Either way every dynamic object starts the frame undrawn.
    void BeginFrame();
    void RebuildBuffer(DWORD kind);
    void UpdateStaticBuffer();
    void PurgeExpired(DWORD kind);
    // Whether the buffer holds every live object of the kind, unchanged,
    // where the last packing put it.
    bool Packed(DWORD kind) const;
    void ReleaseDynamicBuffer();

    // One object of a kind's list: the manager's weak pointer, and the
    // object itself, to be used only while the weak pointer has not expired
    // (everything here runs on the main thread, so nothing can release the
    // object between the look and the use).
    struct sEntry
    {
        boost::weak_ptr<cBaseVBObject> owner;
        cBaseVBObject* object;
    };

    IDirect3DVertexDeclaration9* declarations_[VERTEX_FORMATS];
    IDirect3DVertexBuffer9* buffers_[2];
    DWORD capacity_[2];
    DWORD used_[2];
    // In the order the objects were added.
    std::vector<sEntry> objects_[2];

private:
    // Purges the kind's list and returns the live objects' total bytes.
    DWORD PurgeAndTotal(DWORD kind);
};

} // namespace GRAPHICS
