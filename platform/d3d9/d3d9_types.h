/*
 * Declares the Direct3D 9 vocabulary shared by the platform layer and the game: pointer typedefs,
 * result codes, colour packing, and the enums and plain records that the device and resource
 * classes take and fill, from vertex declarations and state selectors to capabilities and
 * presentation settings. Only the enumerators listed exist, so a value outside them has no name on
 * this side. Apart from the error-name lookup, everything is declarations and macros with no
 * behaviour.
 */
#pragma once
// Direct3D 9 shaped types, constants and result codes, as the game code uses
// them. Numeric values are the ones the game was written against, so the
// game code reads and behaves as designed. Drawing is done by OpenGL 3.3
// core underneath (see d3d9_device.h).
#include "platform/win32/w32_types.h"

class IDirect3D9;
class IDirect3DDevice9;
class IDirect3DTexture9;
class IDirect3DSurface9;
class IDirect3DVertexBuffer9;
class IDirect3DIndexBuffer9;
class IDirect3DVertexDeclaration9;

// The LP names are plain pointer aliases; copying one does not add a reference.
typedef IDirect3D9* LPDIRECT3D9;
typedef IDirect3DDevice9* LPDIRECT3DDEVICE9;
typedef IDirect3DTexture9* LPDIRECT3DTEXTURE9;
typedef IDirect3DSurface9* LPDIRECT3DSURFACE9;
typedef IDirect3DVertexBuffer9* LPDIRECT3DVERTEXBUFFER9;
typedef IDirect3DIndexBuffer9* LPDIRECT3DINDEXBUFFER9;
typedef IDirect3DVertexDeclaration9* LPDIRECT3DVERTEXDECLARATION9;

// The value the game passes to Direct3DCreate9 (a debug bit over 32).
#define D3D_SDK_VERSION 32

// ---- Result codes ---------------------------------------------------------
#define D3D_OK ((HRESULT)0)
#define D3DERR_WRONGTEXTUREFORMAT   ((HRESULT)0x88760818)
#define D3DERR_DRIVERINTERNALERROR  ((HRESULT)0x88760827)
#define D3DERR_NOTFOUND             ((HRESULT)0x88760866)
#define D3DERR_MOREDATA             ((HRESULT)0x88760867)
#define D3DERR_DEVICELOST           ((HRESULT)0x88760868)
#define D3DERR_DEVICENOTRESET       ((HRESULT)0x88760869)
#define D3DERR_NOTAVAILABLE         ((HRESULT)0x8876086A)
#define D3DERR_OUTOFVIDEOMEMORY     ((HRESULT)0x8876017C)
#define D3DERR_INVALIDDEVICE        ((HRESULT)0x8876086B)
#define D3DERR_INVALIDCALL          ((HRESULT)0x8876086C)
#define D3DERR_WASSTILLDRAWING      ((HRESULT)0x8876021C)

// Name of a result code ("D3DERR_DEVICELOST"), or the code as eight upper-case
// hex digits when it is not one the layer knows. Never null.
const char* DXGetErrorString9A(HRESULT result);

// ---- Colours --------------------------------------------------------------
// 32-bit ARGB, alpha in the top byte. In memory (little endian) the bytes are
// B, G, R, A: vertex colours and A8R8G8B8 texels are read as BGRA.
typedef DWORD D3DCOLOR;
// Each channel is masked to 8 bits before shifting, so D3DCOLOR_ARGB(0x80, 0xFF, 0x10, 0x00) is
// 0x80FF1000, and an out-of-range 0x1FF for r becomes 0xFF instead of spilling into alpha.
#define D3DCOLOR_ARGB(a, r, g, b) \
    ((D3DCOLOR)((((a) & 0xFF) << 24) | (((r) & 0xFF) << 16) | (((g) & 0xFF) << 8) | ((b) & 0xFF)))
// Alpha is fixed at 0xFF, so D3DCOLOR_XRGB(0, 0, 0) is opaque black, 0xFF000000.
#define D3DCOLOR_XRGB(r, g, b) D3DCOLOR_ARGB(0xFF, r, g, b)

// ---- Formats, pools, usages, locks ---------------------------------------
enum D3DFORMAT : DWORD {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_A8 = 28,
    D3DFMT_L8 = 50,
    D3DFMT_Q8W8V8U8 = 63,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D16 = 80,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    D3DFMT_FORCE_DWORD = 0x7FFFFFFF
};

enum D3DPOOL : DWORD {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
    D3DPOOL_FORCE_DWORD = 0x7FFFFFFF
};

// Usage bits combine with OR; for example, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY is 0x208.
#define D3DUSAGE_RENDERTARGET  0x00000001L
#define D3DUSAGE_DEPTHSTENCIL  0x00000002L
#define D3DUSAGE_WRITEONLY     0x00000008L
#define D3DUSAGE_DYNAMIC       0x00000200L
#define D3DUSAGE_AUTOGENMIPMAP 0x00000400L

// Lock flags likewise combine with OR and go in the flags argument of Lock and LockRect.
#define D3DLOCK_READONLY    0x00000010L
#define D3DLOCK_NOOVERWRITE 0x00001000L
#define D3DLOCK_DISCARD     0x00002000L

enum D3DRESOURCETYPE : DWORD {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
    D3DRTYPE_FORCE_DWORD = 0x7FFFFFFF
};

enum D3DMULTISAMPLE_TYPE : DWORD {
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_FORCE_DWORD = 0x7FFFFFFF
};

struct D3DLOCKED_RECT {
    // Pitch is the byte distance from one row to the next and can exceed width times texel size;
    // row y starts at (BYTE*)pBits + y * Pitch, so with Pitch 256, row 3 starts 768 bytes in.
    INT Pitch;
    void* pBits;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    UINT Width;
    UINT Height;
};

struct D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
    DWORD FVF;
};

struct D3DINDEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
};

// ---- Vertex declarations --------------------------------------------------
struct D3DVERTEXELEMENT9 {
    // One vertex attribute: Stream selects the vertex buffer and Offset is the byte position
    // inside one vertex, so a FLOAT3 position at 0 followed by a D3DCOLOR at 12 spans 16 bytes.
    WORD Stream;
    WORD Offset;
    // Type, Method and Usage hold the D3DDECLTYPE, D3DDECLMETHOD and D3DDECLUSAGE values below,
    // each stored as one byte.
    BYTE Type;
    BYTE Method;
    BYTE Usage;
    BYTE UsageIndex;
};

enum D3DDECLTYPE : BYTE {
    D3DDECLTYPE_FLOAT1 = 0,
    D3DDECLTYPE_FLOAT2 = 1,
    D3DDECLTYPE_FLOAT3 = 2,
    D3DDECLTYPE_FLOAT4 = 3,
    D3DDECLTYPE_D3DCOLOR = 4,
    D3DDECLTYPE_UBYTE4 = 5,
    D3DDECLTYPE_UNUSED = 17
};

enum D3DDECLMETHOD : BYTE {
    D3DDECLMETHOD_DEFAULT = 0
};

enum D3DDECLUSAGE : BYTE {
    D3DDECLUSAGE_POSITION = 0,
    D3DDECLUSAGE_BLENDWEIGHT = 1,
    D3DDECLUSAGE_BLENDINDICES = 2,
    D3DDECLUSAGE_NORMAL = 3,
    D3DDECLUSAGE_PSIZE = 4,
    D3DDECLUSAGE_TEXCOORD = 5,
    D3DDECLUSAGE_TANGENT = 6,
    D3DDECLUSAGE_BINORMAL = 7,
    D3DDECLUSAGE_COLOR = 10
};

// The terminating element of a declaration.
#define D3DDECL_END() { 0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0 }

// ---- Drawing ---------------------------------------------------------------
enum D3DPRIMITIVETYPE : DWORD {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
    D3DPT_FORCE_DWORD = 0x7FFFFFFF
};

// Clear flags combine with OR to choose which of colour, depth and stencil a clear touches.
#define D3DCLEAR_TARGET  0x00000001L
#define D3DCLEAR_ZBUFFER 0x00000002L
#define D3DCLEAR_STENCIL 0x00000004L

struct D3DRECT {
    // Holds two corners rather than a width and height; a rect from (10,20) to (110,70) spans 100
    // by 50.
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};

struct D3DVIEWPORT9 {
    DWORD X;
    DWORD Y;
    DWORD Width;
    DWORD Height;
    float MinZ;
    float MaxZ;
};

// A 4x4 matrix of floats, row-major with row vectors (v' = v x M), the
// translation in row 3 - the layout of MATH::cMatrix.
struct D3DMATRIX {
    float m[4][4];
};

enum D3DTRANSFORMSTATETYPE : DWORD {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_WORLD = 256,
    D3DTS_FORCE_DWORD = 0x7FFFFFFF
};

enum D3DRENDERSTATETYPE : DWORD {
    // The numbers are sparse, up to 174, so they cannot index a small dense table without
    // remapping.
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_COLORWRITEENABLE = 168,
    D3DRS_BLENDOP = 171,
    D3DRS_SCISSORTESTENABLE = 174,
    D3DRS_FORCE_DWORD = 0x7FFFFFFF
};

// D3DFILLMODE, D3DCULL, D3DCMPFUNC, D3DBLEND and D3DBLENDOP all start at 1, so a zero-filled field
// matches none of their names.
enum D3DFILLMODE : DWORD { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum D3DCMPFUNC : DWORD {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8
};
enum D3DBLEND : DWORD {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10
};
enum D3DBLENDOP : DWORD {
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5
};
enum D3DZBUFFERTYPE : DWORD { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };

// Together the four write bits make 0xF, meaning every channel is written; dropping
// D3DCOLORWRITEENABLE_ALPHA leaves 0x7.
#define D3DCOLORWRITEENABLE_RED   (1L << 0)
#define D3DCOLORWRITEENABLE_GREEN (1L << 1)
#define D3DCOLORWRITEENABLE_BLUE  (1L << 2)
#define D3DCOLORWRITEENABLE_ALPHA (1L << 3)

enum D3DSAMPLERSTATETYPE : DWORD {
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_ADDRESSW = 3,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    D3DSAMP_MIPFILTER = 7,
    D3DSAMP_FORCE_DWORD = 0x7FFFFFFF
};
enum D3DTEXTUREFILTERTYPE : DWORD {
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3
};
enum D3DTEXTUREADDRESS : DWORD {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4
};

enum D3DBACKBUFFER_TYPE : DWORD {
    D3DBACKBUFFER_TYPE_MONO = 0,
    D3DBACKBUFFER_TYPE_FORCE_DWORD = 0x7FFFFFFF
};

// ---- Adapters, modes, capabilities ---------------------------------------
#define D3DADAPTER_DEFAULT 0

enum D3DDEVTYPE : DWORD {
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW = 3,
    D3DDEVTYPE_FORCE_DWORD = 0x7FFFFFFF
};

struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

// Driver and Description are fixed 512-byte char arrays and DeviceName is 32 bytes, so any text
// written there must fit along with its terminator.
#define MAX_DEVICE_IDENTIFIER_STRING 512

struct D3DADAPTER_IDENTIFIER9 {
    char Driver[MAX_DEVICE_IDENTIFIER_STRING];
    char Description[MAX_DEVICE_IDENTIFIER_STRING];
    char DeviceName[32];
    LARGE_INTEGER DriverVersion;
    DWORD VendorId;
    DWORD DeviceId;
    DWORD SubSysId;
    DWORD Revision;
    DWORD WHQLLevel;
};

#define D3DDEVCAPS_HWTRANSFORMANDLIGHT 0x00010000L
#define D3DDEVCAPS2_STREAMOFFSET       0x00000001L

// The high half tags the kind, 0xFFFF for pixel and 0xFFFE for vertex, and the low half holds
// major then minor: D3DPS_VERSION(2, 0) is 0xFFFF0200, so versions of one kind compare with >=.
#define D3DPS_VERSION(major, minor) (0xFFFF0000 | ((major) << 8) | (minor))
#define D3DVS_VERSION(major, minor) (0xFFFE0000 | ((major) << 8) | (minor))

// The capability fields the game reads; the rest of Direct3D's record is not
// offered.
struct D3DCAPS9 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD Caps;
    DWORD Caps2;
    DWORD DevCaps;
    DWORD DevCaps2;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    DWORD MaxPrimitiveCount;
    DWORD MaxVertexIndex;
    DWORD MaxStreams;
    DWORD NumSimultaneousRTs;
    DWORD VertexShaderVersion;
    DWORD PixelShaderVersion;
};

// ---- Device creation -----------------------------------------------------
#define D3DCREATE_SOFTWARE_VERTEXPROCESSING 0x00000020L
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040L
#define D3DCREATE_MIXED_VERTEXPROCESSING    0x00000080L

enum D3DSWAPEFFECT : DWORD {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
    D3DSWAPEFFECT_FORCE_DWORD = 0x7FFFFFFF
};

#define D3DPRESENTFLAG_LOCKABLE_BACKBUFFER  0x00000001
#define D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL 0x00000002

// Values for PresentationInterval: ONE waits for one vertical blank per present, while IMMEDIATE,
// only the top bit, does not wait.
#define D3DPRESENT_INTERVAL_DEFAULT   0x00000000L
#define D3DPRESENT_INTERVAL_ONE       0x00000001L
#define D3DPRESENT_INTERVAL_IMMEDIATE 0x80000000L

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};
