#include "Client/graphics/g_enumeration.h"

#include <cstring>

namespace GRAPHICS {

cEnumeration::sAdapter::sAdapter() : modecount_(0)
{
    std::memset(&identifier_, 0, sizeof identifier_);
    std::memset(&currentmode_, 0, sizeof currentmode_);
}

cEnumeration::cEnumeration() : adaptercount_(0) {}

cEnumeration::~cEnumeration() {}

bool cEnumeration::IsSupportedSize(UINT width, UINT height)
{
    return (width == 800 && height == 600) || (width == 1024 && height == 768) ||
           (width == 1280 && height == 1024) || (width == 1600 && height == 1200);
}

int cEnumeration::FindMode(UINT adapter, int i) const
{
    if (adapter >= adaptercount_ || i < 1)
        return -1;
    const sAdapter& a = adapters_[adapter];
    // While enumerating, the mode count is the size of the list; afterwards
    // it is the number of entries kept. Either way nothing past it is read.
    if (DWORD(i) >= a.modecount_ || !a.modes_)
        return -1;
    const D3DDISPLAYMODE& m = a.modes_[i];
    for (int j = i - 1; j >= 0; --j) {
        const D3DDISPLAYMODE& k = a.modes_[j];
        if (k.Width == m.Width && k.Height == m.Height && k.Format == m.Format)
            return j;
    }
    return -1;
}

int cEnumeration::Enumerate(IDirect3D9* d3d)
{
    if (!d3d)
        return 0;
    adaptercount_ = d3d->GetAdapterCount();
    if (adaptercount_ == 0)
        return 0;
    adapters_.reset(new sAdapter[adaptercount_]);
    for (UINT a = 0; a < adaptercount_; ++a) {
        sAdapter& adapter = adapters_[a];
        d3d->GetAdapterIdentifier(a, 0, &adapter.identifier_);
        d3d->GetAdapterDisplayMode(a, &adapter.currentmode_);
        UINT n = d3d->GetAdapterModeCount(a, D3DFMT_X8R8G8B8);
        adapter.modecount_ = n;
        if (n == 0)
            continue;
        // Zeroed, and a failed report is skipped: a record Direct3D did not
        // fill must never be kept.
        adapter.modes_.reset(new D3DDISPLAYMODE[n]());
        UINT kept = 0;
        for (UINT i = 0; i < n; ++i) {
            D3DDISPLAYMODE& record = adapter.modes_[kept];
            if (FAILED(d3d->EnumAdapterModes(a, D3DFMT_X8R8G8B8, i, &record)))
                continue;
            if (!IsSupportedSize(record.Width, record.Height))
                continue;
            int j = FindMode(a, int(kept));
            if (j < 0) {
                ++kept;
                continue;
            }
            if (record.RefreshRate > adapter.modes_[j].RefreshRate)
                adapter.modes_[j].RefreshRate = record.RefreshRate;
        }
        // The dropped tail record may hold a half-written mode; clear it.
        if (kept < n)
            std::memset(&adapter.modes_[kept], 0, sizeof(D3DDISPLAYMODE) * (n - kept));
        adapter.modecount_ = kept;
    }
    return 0;
}

} // namespace GRAPHICS
