// Names of the result codes, for error messages.
#include "platform/d3d9/d3d9_types.h"

#include <cstdio>

namespace {

struct sName
{
    HRESULT code;
    const char* name;
};

const sName kNames[] = {
    { D3D_OK, "S_OK" },
    { S_FALSE, "S_FALSE" },
    { E_FAIL, "E_FAIL" },
    { E_OUTOFMEMORY, "E_OUTOFMEMORY" },
    { E_INVALIDARG, "E_INVALIDARG" },
    { E_NOTIMPL, "E_NOTIMPL" },
    { D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT" },
    { D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR" },
    { D3DERR_NOTFOUND, "D3DERR_NOTFOUND" },
    { D3DERR_MOREDATA, "D3DERR_MOREDATA" },
    { D3DERR_DEVICELOST, "D3DERR_DEVICELOST" },
    { D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET" },
    { D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE" },
    { D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY" },
    { D3DERR_INVALIDDEVICE, "D3DERR_INVALIDDEVICE" },
    { D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL" },
    { D3DERR_WASSTILLDRAWING, "D3DERR_WASSTILLDRAWING" },
    { (HRESULT)0x88760B59, "D3DXERR_INVALIDDATA" },
};

} // namespace

const char* DXGetErrorString9A(HRESULT result)
{
    for (const sName& n : kNames)
        if (n.code == result)
            return n.name;
    // Unknown codes: their hex digits, in a small ring so that a few texts
    // can be alive at once.
    static char ring[4][12];
    static int next = 0;
    char* text = ring[next];
    next = (next + 1) % 4;
    std::snprintf(text, sizeof ring[0], "%08X", static_cast<unsigned>(result));
    return text;
}
