/*
 * Declares the reference-counted resource objects a device hands out. Each forwards AddRef and
 * Release to D3D9::cDeviceChild, so one shared count governs its life. Data moves through lock
 * pairs: Lock or LockRect gives the caller a pointer into the resource, and the matching Unlock or
 * UnlockRect ends that access.
 */
#pragma once
// The resources a device creates: textures, surfaces, vertex and index
// buffers, vertex declarations. Reference counted (AddRef/Release) and
// registered with their device (see d3d9_child.h). Bodies live in
// d3d9_resources.cpp; their GL details are private to that file.
#include "platform/d3d9/d3d9_child.h"
#include "platform/d3d9/d3d9_types.h"

class IDirect3DSurface9 : public D3D9::cDeviceChild
{
public:
    // Forwarded so callers see the Direct3D-style method on this type; the count itself is kept by
    // cDeviceChild, not here.
    ULONG AddRef() { return cDeviceChild::AddRef(); }
    ULONG Release() { return cDeviceChild::Release(); }
    HRESULT GetDesc(D3DSURFACE_DESC* desc);
    HRESULT LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags);
    HRESULT UnlockRect();

protected:
    // Constructor and destructor are protected, so only a derived class can create one and outside
    // code cannot delete it directly, only give up its reference through Release.
    explicit IDirect3DSurface9(IDirect3DDevice9* device) : cDeviceChild(device) {}
    ~IDirect3DSurface9() override = default;
};

class IDirect3DTexture9 : public D3D9::cDeviceChild
{
public:
    ULONG AddRef() { return cDeviceChild::AddRef(); }
    ULONG Release() { return cDeviceChild::Release(); }
    DWORD GetLevelCount();
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc);
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface);
    // level picks the mip level, counted from 0 up to GetLevelCount() - 1; lockedRect receives the
    // Pitch and pBits for that level.
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);
    void GenerateMipSubLevels();

protected:
    explicit IDirect3DTexture9(IDirect3DDevice9* device) : cDeviceChild(device) {}
    ~IDirect3DTexture9() override = default;
};

class IDirect3DVertexBuffer9 : public D3D9::cDeviceChild
{
public:
    ULONG AddRef() { return cDeviceChild::AddRef(); }
    ULONG Release() { return cDeviceChild::Release(); }
    // offsetToLock and sizeToLock are byte counts into the buffer; *data receives the address the
    // caller writes through until Unlock.
    HRESULT Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD flags);
    HRESULT Unlock();
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc);

protected:
    explicit IDirect3DVertexBuffer9(IDirect3DDevice9* device) : cDeviceChild(device) {}
    ~IDirect3DVertexBuffer9() override = default;
};

class IDirect3DIndexBuffer9 : public D3D9::cDeviceChild
{
public:
    ULONG AddRef() { return cDeviceChild::AddRef(); }
    ULONG Release() { return cDeviceChild::Release(); }
    HRESULT Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD flags);
    HRESULT Unlock();
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc);

protected:
    explicit IDirect3DIndexBuffer9(IDirect3DDevice9* device) : cDeviceChild(device) {}
    ~IDirect3DIndexBuffer9() override = default;
};

class IDirect3DVertexDeclaration9 : public D3D9::cDeviceChild
{
public:
    ULONG AddRef() { return cDeviceChild::AddRef(); }
    ULONG Release() { return cDeviceChild::Release(); }
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* numElements);

protected:
    explicit IDirect3DVertexDeclaration9(IDirect3DDevice9* device) : cDeviceChild(device) {}
    ~IDirect3DVertexDeclaration9() override = default;
};
