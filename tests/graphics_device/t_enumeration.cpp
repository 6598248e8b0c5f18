// The adapter list keeps the four offered sizes, one entry per size with the
// highest refresh rate, at the place of the first report.
#include <gtest/gtest.h>
#include <vector>

#include "Client/graphics/g_enumeration.h"
#include "platform/d3d9/d3d9_fault.h"

using GRAPHICS::cEnumeration;

namespace {

// Every scripted mode uses X8R8G8B8, the format the test checks on each kept entry.
D3DDISPLAYMODE Mode(UINT w, UINT h, UINT hz)
{
    return D3DDISPLAYMODE{ w, h, hz, D3DFMT_X8R8G8B8 };
}

struct sCase
{
    const char* name;
    std::vector<D3DDISPLAYMODE> reported;
    std::vector<D3DDISPLAYMODE> kept;
};

// Each test gets a fresh Direct3D object; TearDown drops the scripted adapters and any armed fault
// along with it.
class cScriptedD3D : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d3d = Direct3DCreate9(0x80000020);
        ASSERT_NE(nullptr, d3d);
    }
    void TearDown() override
    {
        D3D9::FAULT::Clear();
        if (d3d)
            d3d->Release();
    }
    // One scripted adapter per inner list, named "Adapter i", with a 1024x768 at 60 current mode,
    // reporting that list as its modes in order.
    void Script(const std::vector<std::vector<D3DDISPLAYMODE>>& adapters)
    {
        std::vector<D3D9::FAULT::sAdapter> list;
        for (size_t i = 0; i < adapters.size(); ++i)
            list.push_back({ "Adapter " + std::to_string(i), Mode(1024, 768, 60), adapters[i] });
        D3D9::FAULT::SetAdapters(list);
    }
    IDirect3D9* d3d = nullptr;
};

} // namespace

TEST_F(cScriptedD3D, KeepsOfferedSizesOncePerSizeWithTheHighestRate)
{
    // In the third case 1280x1024 at 60 takes slot 0, 800x600 at 75 slot 1, 640x480 is dropped,
    // the later 1280x1024 at 85 raises slot 0's rate, 1600x1200 takes slot 2, and 800x600 at 60
    // leaves slot 1 at 75.
    const sCase cases[] = {
        { "one size at three rates", { Mode(1024, 768, 60), Mode(1024, 768, 75), Mode(1024, 768, 85) },
          { Mode(1024, 768, 85) } },
        { "only sizes not offered", { Mode(640, 480, 60), Mode(1280, 960, 60) }, {} },
        { "first report keeps its place, later higher rate wins",
          { Mode(1280, 1024, 60), Mode(800, 600, 75), Mode(640, 480, 60), Mode(1280, 1024, 85),
            Mode(1600, 1200, 60), Mode(800, 600, 60) },
          { Mode(1280, 1024, 85), Mode(800, 600, 75), Mode(1600, 1200, 60) } },
        { "a lower rate later does not lower it", { Mode(800, 600, 85), Mode(800, 600, 60) },
          { Mode(800, 600, 85) } },
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The script is replaced per case and a fresh cEnumeration built, so no kept modes carry
        // over.
        Script({ c.reported });
        cEnumeration e;
        EXPECT_EQ(0, e.Enumerate(d3d));
        ASSERT_EQ(1u, e.adaptercount_);
        const cEnumeration::sAdapter& a = e.adapters_[0];
        EXPECT_STREQ("Adapter 0", a.identifier_.Description);
        EXPECT_EQ(1024u, a.currentmode_.Width);
        ASSERT_EQ(c.kept.size(), a.modecount_);
        for (size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(c.kept[i].Width, a.modes_[i].Width);
            EXPECT_EQ(c.kept[i].Height, a.modes_[i].Height);
            EXPECT_EQ(c.kept[i].RefreshRate, a.modes_[i].RefreshRate);
            EXPECT_EQ(D3DFMT_X8R8G8B8, a.modes_[i].Format);
        }
    }
}

TEST_F(cScriptedD3D, NoAdaptersLeaveTheListEmpty)
{
    Script({});
    cEnumeration e;
    EXPECT_EQ(0, e.Enumerate(d3d));
    EXPECT_EQ(0u, e.adaptercount_);
    // A null Direct3D object is also answered with 0.
    EXPECT_EQ(0, e.Enumerate(nullptr));
}

TEST_F(cScriptedD3D, AFailedModeReportIsSkippedNotKept)
{
    Script({ { Mode(800, 600, 60), Mode(1024, 768, 60) } });
    // The failure hits the first EnumAdapterModes call, so 800x600 is lost and only 1024x768 is
    // kept.
    D3D9::FAULT::FailNext("EnumAdapterModes", D3DERR_INVALIDCALL);
    cEnumeration e;
    e.Enumerate(d3d);
    ASSERT_EQ(1u, e.adapters_[0].modecount_);
    EXPECT_EQ(1024u, e.adapters_[0].modes_[0].Width);
}

TEST_F(cScriptedD3D, FindModeSearchesBackwardsWithinBounds)
{
    // The second adapter reports no modes at all.
    Script({ { Mode(800, 600, 60), Mode(1024, 768, 60) }, {} });
    cEnumeration e;
    e.Enumerate(d3d);
    // Index 0 has nothing before it and a negative index is out of range, so both give -1.
    EXPECT_EQ(-1, e.FindMode(0, 0));
    EXPECT_EQ(-1, e.FindMode(0, -3));
    EXPECT_EQ(-1, e.FindMode(0, 1));    // 1024x768 has no earlier twin
    EXPECT_EQ(-1, e.FindMode(7, 1));    // no such adapter
    EXPECT_EQ(-1, e.FindMode(1, 1));    // adapter without modes
    // Entry 1 turned into a twin of entry 0.
    e.adapters_[0].modes_[1] = Mode(800, 600, 85);
    // Once entry 1 matches entry 0 in size, at a different rate, the backward search finds index
    // 0.
    EXPECT_EQ(0, e.FindMode(0, 1));
}

TEST(cEnumerationSizes, OnlyTheFourOfferedSizes)
{
    EXPECT_TRUE(cEnumeration::IsSupportedSize(800, 600));
    EXPECT_TRUE(cEnumeration::IsSupportedSize(1024, 768));
    EXPECT_TRUE(cEnumeration::IsSupportedSize(1280, 1024));
    EXPECT_TRUE(cEnumeration::IsSupportedSize(1600, 1200));
    EXPECT_FALSE(cEnumeration::IsSupportedSize(1280, 960));
    // The swapped 600x800 is refused, so width and height are matched as a pair.
    EXPECT_FALSE(cEnumeration::IsSupportedSize(600, 800));
    EXPECT_FALSE(cEnumeration::IsSupportedSize(1920, 1080));
}

TEST(cEnumerationSdl, TheOffscreenDisplayIsListed)
{
    // No script is set here, so the offscreen display's own modes are enumerated, and every one
    // kept must be among the four sizes.
    IDirect3D9* d3d = Direct3DCreate9(0x80000020);
    ASSERT_NE(nullptr, d3d);
    cEnumeration e;
    e.Enumerate(d3d);
    ASSERT_GE(e.adaptercount_, 1u);
    EXPECT_NE('\0', e.adapters_[0].identifier_.Description[0]);
    EXPECT_GT(e.adapters_[0].currentmode_.Width, 0u);
    EXPECT_EQ(D3DFMT_X8R8G8B8, e.adapters_[0].currentmode_.Format);
    for (DWORD i = 0; i < e.adapters_[0].modecount_; ++i)
        EXPECT_TRUE(cEnumeration::IsSupportedSize(e.adapters_[0].modes_[i].Width, e.adapters_[0].modes_[i].Height));
    d3d->Release();
}
