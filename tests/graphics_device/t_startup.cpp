// The start-up steps of the graphics device: capability checks with their
// messages, and the display mode chosen from the settings.
#include <gtest/gtest.h>

#include "Client/fileio/f_config.h"
#include "Client/graphics/g_enumeration.h"
#include "Client/graphics/g_render.h"
#include "Client/processing/p_resource.h"
#include "platform/d3d9/d3d9_fault.h"

namespace {

// Every mode gets the X8R8G8B8 format. The test compares only Width, Height and RefreshRate.
D3DDISPLAYMODE Mode(UINT w, UINT h, UINT hz)
{
    return D3DDISPLAYMODE{ w, h, hz, D3DFMT_X8R8G8B8 };
}

} // namespace

TEST(cStartupDevice, MissingCapabilitiesStopStartUpWithTheirMessage)
{
    // These values pass every check. Each case below takes away one or more of them.
    const DWORD ps2 = D3DPS_VERSION(2, 0);
    const DWORD tnl = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    const DWORD offsets = D3DDEVCAPS2_STREAMOFFSET;
    // The second case lacks all three capabilities yet expects the pixel shader message, so the PS
    // 2.0 check is reported before the others.
    struct sCase
    {
        DWORD ps, devcaps, devcaps2;
        const char* message;
    } cases[] = {
        { D3DPS_VERSION(1, 4), tnl, offsets, "Video card does not support PS2.0, Check min specs" },
        { D3DPS_VERSION(1, 4), 0, 0, "Video card does not support PS2.0, Check min specs" },
        { ps2, 0, offsets,
          "Video card does not support Hardware transformation and lighting, Check min specs" },
        { ps2, tnl, 0,
          "Video card does not support Stream offsets, Contact author on forum and list video card model" },
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.message);
        // Makes the faked device report these capabilities during the following Init.
        D3D9::FAULT::SetCaps(c.ps, c.devcaps, c.devcaps2);
        PROCESSING::cResource* resource = new PROCESSING::cResource();
        PROCESSING::g_resource = resource;
        // Init returns false at the failed check and leaves that check's text in errortext_.
        EXPECT_FALSE(resource->Init(nullptr));
        EXPECT_EQ(c.message, resource->errortext_);
        // enumeration_ is still unset, so the checks run before the enumeration is made.
        EXPECT_FALSE(resource->enumeration_);   // nothing after the checks was made
        resource->config_.reset();              // no settings.cfg from a test
        delete resource;
        // Clearing the faked capabilities lets the next case, or the next test, start from the
        // default ones.
        D3D9::FAULT::Clear();
    }
}

TEST(cStartupDevice, DisplayModeFromTheSettings)
{
    IDirect3D9* d3d = Direct3DCreate9(0x80000020);
    ASSERT_NE(nullptr, d3d);
    // Adapter 0 lists 800x600 at 60 and 1024x768 at 85. Adapter 1 lists only 1600x1200 at 75.
    D3D9::FAULT::SetAdapters({ { "first", Mode(1280, 1024, 60), { Mode(800, 600, 60), Mode(1024, 768, 85) } },
                               { "second", Mode(1600, 1200, 60), { Mode(1600, 1200, 75) } } });
    GRAPHICS::cEnumeration enumeration;
    // Enumerated once; every case below reads the same result.
    enumeration.Enumerate(d3d);

    // Mode 0 keeps a window. Mode 1 goes full screen at the desktop mode, or at the width, height
    // and refresh keys when given. Mode n from 2 upward takes list entry n - 2, so mode 3 on
    // adapter 0 gives 1024x768 at 85. A bad adapter or mode, or no enumeration, keeps the window
    // and its mode.
    struct sCase
    {
        const char* name;
        int adapter, mode;   // -100: key missing
        int width, height, refresh;
        bool useenumeration;
        BYTE windowed;
        D3DDISPLAYMODE expected;
    } cases[] = {
        { "mode 0 is a window", 0, 0, -100, -100, -100, true, 1, Mode(1280, 1024, 60) },
        { "no keys at all", -100, -100, -100, -100, -100, true, 1, Mode(1280, 1024, 60) },
        { "mode 1 without sizes keeps the desktop", 0, 1, -100, -100, -100, true, 0, Mode(1280, 1024, 60) },
        { "mode 1 with sizes", 0, 1, 1024, 768, 75, true, 0, Mode(1024, 768, 75) },
        { "mode 1 with a size of 0 is left to device creation", 0, 1, 0, 0, 75, true, 0, Mode(0, 0, 75) },
        { "mode 2 is the first listed", 0, 2, -100, -100, -100, true, 0, Mode(800, 600, 60) },
        { "mode 3 on adapter 0", 0, 3, -100, -100, -100, true, 0, Mode(1024, 768, 85) },
        { "mode 2 on adapter 1", 1, 2, -100, -100, -100, true, 0, Mode(1600, 1200, 75) },
        { "a mode past the list", 0, 4, -100, -100, -100, true, 1, Mode(1280, 1024, 60) },
        { "a negative mode", 0, -1, -100, -100, -100, true, 1, Mode(1280, 1024, 60) },
        { "an adapter that does not exist", 2, 2, -100, -100, -100, true, 1, Mode(1280, 1024, 60) },
        { "a negative adapter", -1, 2, -100, -100, -100, true, 1, Mode(1280, 1024, 60) },
        { "no enumeration", 0, 2, -100, -100, -100, false, 1, Mode(1280, 1024, 60) },
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        FILEIO::cConfig settings;
        auto set = [&settings](const char* key, int value) {
            // Only values other than -100 are written, so a missing key stays distinct from a key
            // set to 0.
            if (value != -100)
                settings.SetInt(key, value);
        };
        set("fullscreen adapter", c.adapter);
        set("fullscreen mode", c.mode);
        set("fullscreen width", c.width);
        set("fullscreen height", c.height);
        set("fullscreen refresh rate", c.refresh);
        GRAPHICS::cRender render;
        // Each case starts windowed at 1280x1024 at 60, so a fallback shows as these values left
        // unchanged.
        render.windowed_ = 1;
        render.displaymode_ = Mode(1280, 1024, 60);
        render.ChooseDisplayMode(settings, c.useenumeration ? &enumeration : nullptr);
        EXPECT_EQ(c.windowed, render.windowed_);
        EXPECT_EQ(c.expected.Width, render.displaymode_.Width);
        EXPECT_EQ(c.expected.Height, render.displaymode_.Height);
        EXPECT_EQ(c.expected.RefreshRate, render.displaymode_.RefreshRate);
    }
    // The faked adapters are cleared before the interface is released.
    D3D9::FAULT::Clear();
    d3d->Release();
}
