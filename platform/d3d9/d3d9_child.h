#pragma once
// Base of every object a device hands out (textures, surfaces, buffers,
// declarations, effects, and the drawing half's own device state).
//
// Direct3D objects are reference counted; ours also register with their
// device so that
//  - Reset can rebuild the GL objects of D3DPOOL_DEFAULT resources (their
//    contents are undefined afterwards, as in Direct3D), and
//  - releasing the device frees every GL name while its context is still
//    current. Objects released later only free their memory ("orphans").
#include "platform/d3d9/d3d9_types.h"

namespace D3D9 {

class cDeviceChild
{
public:
    ULONG AddRef() { return ++refs_; }
    // Deletes the object when the last reference goes.
    ULONG Release();

    // The device's GL context is current when these are called.
    // After a successful Reset: rebuild GL objects of the default pool.
    virtual void OnDeviceReset() {}
    // The device goes away: delete GL names now, keep the C++ object usable
    // for its owner's final Release (device() is null afterwards).
    virtual void OnDeviceRelease() {}

    IDirect3DDevice9* device() const { return device_; }
    ULONG refs() const { return refs_; }

protected:
    // Registers with the device (null: an orphan from the start). One
    // reference is held by the creator.
    explicit cDeviceChild(IDirect3DDevice9* device);
    virtual ~cDeviceChild();

private:
    friend class ::IDirect3DDevice9;
    cDeviceChild(const cDeviceChild&) = delete;
    cDeviceChild& operator=(const cDeviceChild&) = delete;

    ULONG refs_;
    IDirect3DDevice9* device_;
    cDeviceChild* prev_;
    cDeviceChild* next_;
};

} // namespace D3D9
