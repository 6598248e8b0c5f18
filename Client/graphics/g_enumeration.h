#pragma once
// The display adapters with their identification, desktop mode and the
// full-screen modes the game offers: 800x600, 1024x768, 1280x1024 and
// 1600x1200 in X8R8G8B8, one entry per size with the highest refresh rate
// reported for it, in the order the adapter first reported the size.
// Filled at start-up, read by the launcher and the display-mode choice.
#include <boost/scoped_array.hpp>
#include "platform/d3d9/d3d9.h"

namespace GRAPHICS {

class cEnumeration
{
public:
    struct sAdapter
    {
        sAdapter();
        DWORD modecount_;                    // valid entries of modes_
        D3DADAPTER_IDENTIFIER9 identifier_;  // Description is shown to the player
        D3DDISPLAYMODE currentmode_;         // desktop mode at enumeration time
        boost::scoped_array<D3DDISPLAYMODE> modes_;
    };

    cEnumeration();
    ~cEnumeration();
    cEnumeration(const cEnumeration&) = delete;
    cEnumeration& operator=(const cEnumeration&) = delete;

    // Fills the lists; nothing when d3d is null. Always 0.
    int Enumerate(IDirect3D9* d3d);
    static bool IsSupportedSize(UINT width, UINT height);
    // Index of a kept mode j < i of the adapter with the same width, height
    // and format (searching from i - 1 down), or -1 (also for i < 1).
    int FindMode(UINT adapter, int i) const;

    DWORD adaptercount_;
    boost::scoped_array<sAdapter> adapters_;
};

} // namespace GRAPHICS
