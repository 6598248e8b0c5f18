// Device creation, scenes, the lost-device path and the life of the
// objects registered with a device.
#include <gtest/gtest.h>
#include <epoxy/gl.h>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_fault.h"
#include "platform/win32/w32_window.h"
#include "t_devicefixture.h"

using namespace DEVTEST;

namespace {

// A device child that records the hooks it sees.
class cProbe : public D3D9::cDeviceChild
{
public:
    // Constructing a probe hands the device to cDeviceChild, and the tests below see the device's
    // child count rise by one per probe; released may be null, and then deletion is simply not
    // counted.
    explicit cProbe(IDirect3DDevice9* device, int* released = nullptr)
        : cDeviceChild(device), released_(released) {}
    // Counts reset notices; the lost-device test expects one per successful Reset and none for a
    // failed one.
    void OnDeviceReset() override { ++resets; }
    // Counts the notice sent when the device goes away while the probe still lives; after it the
    // probe's device() reads null.
    void OnDeviceRelease() override { ++devicereleases; }
    int resets = 0;
    int devicereleases = 0;

private:
    // The destructor is private, so a probe can only end through Release, and it bumps the shared
    // counter at that moment, which is how the tests see exactly when memory is freed.
    ~cProbe() override
    {
        if (released_)
            ++*released_;
    }
    int* released_;
};

// Clear runs after every test, also after a failed assertion, so an unused injected failure, a
// lost-device script or overridden caps cannot reach the next test.
class cFaults : public ::testing::Test
{
protected:
    void TearDown() override { D3D9::FAULT::Clear(); }
};

} // namespace

TEST_F(cFaults, CreateDeviceChecksItsParameters)
{
    IDirect3D9* d3d = Direct3DCreate9(0x80000020);
    ASSERT_NE(nullptr, d3d);
    HWND window = MakeWindow();
    struct sCase
    {
        const char* name;
        D3DFORMAT depth;
        bool nowindow;
        const char* fault;
        HRESULT expected;
        UINT fullwidth = 0, fullheight = 0;   // full screen of this size, else windowed
    } cases[] = {
        { "16-bit depth", D3DFMT_D16, false, nullptr, D3D_OK },
        { "24-bit depth", D3DFMT_D24X8, false, nullptr, D3D_OK },
        { "no depth format", D3DFMT_UNKNOWN, false, nullptr, D3DERR_INVALIDCALL },
        { "no window", D3DFMT_D16, true, nullptr, D3DERR_INVALIDCALL },
        { "injected failure", D3DFMT_D16, false, "CreateDevice", D3DERR_NOTAVAILABLE },
        { "full screen of width 0", D3DFMT_D16, false, nullptr, D3DERR_INVALIDCALL, 0, 600 },
        { "full screen of height 0", D3DFMT_D16, false, nullptr, D3DERR_INVALIDCALL, 800, 0 },
        { "full screen wider than a window can be", D3DFMT_D16, false, nullptr, D3DERR_INVALIDCALL,
          W32_MAX_WINDOW_SIZE + 1, 600 },
        { "full screen taller than a window can be", D3DFMT_D16, false, nullptr, D3DERR_INVALIDCALL, 800,
          0x80000000u },
    };
    // Each case arms its fault before creating the device, so the armed failure lands on
    // CreateDevice itself.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault)
            D3D9::FAULT::FailNext(c.fault, c.expected);
        D3DPRESENT_PARAMETERS pp = WindowedParameters(c.nowindow ? nullptr : window, c.depth);
        // Setting either size switches the case to full screen; the last case's height 0x80000000
        // is above INT_MAX and is expected to be refused too.
        if (c.fullwidth || c.fullheight) {
            pp.Windowed = FALSE;
            pp.BackBufferWidth = c.fullwidth;
            pp.BackBufferHeight = c.fullheight;
        }
        // A non-null sentinel: on failure the test expects CreateDevice to have written null here,
        // which a null start could not show.
        IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(1);
        // In the no-window case the handle is missing from both the parameters and the focus
        // argument, so neither can make up for the other.
        HRESULT hr = d3d->CreateDevice(0, D3DDEVTYPE_HAL, c.nowindow ? nullptr : window,
                                       D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device);
        EXPECT_EQ(c.expected, hr);
        if (SUCCEEDED(hr)) {
            ASSERT_NE(nullptr, device);
            EXPECT_EQ(kWidth, device->BackBufferWidth());
            // The window was made after the Direct3D object, so its pixel
            // format has room for the depth asked for.
            GLint bits = 0;
            // Queries the depth bits of the default framebuffer; D24X8 must give at least 24, D16
            // at least 16.
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                                  &bits);
            EXPECT_GE(bits, c.depth == D3DFMT_D24X8 ? 24 : 16);
            device->Release();
        } else {
            EXPECT_EQ(nullptr, device);
        }
    }
    DestroyWindow(window);
    d3d->Release();
}

TEST_F(cFaults, WindowedBackBufferOfSizeZeroTakesTheWindowSize)
{
    cDevice dev;
    ASSERT_TRUE(dev.ok());
    HWND window = MakeWindow(40, 30);
    D3DPRESENT_PARAMETERS pp = WindowedParameters(window);
    // With zero sizes in windowed mode the test expects the 40x30 client size of the window
    // written back into the caller's pp.
    pp.BackBufferWidth = pp.BackBufferHeight = 0;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(D3D_OK, dev.d3d()->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &pp, &device));
    EXPECT_EQ(40u, pp.BackBufferWidth);
    EXPECT_EQ(30u, pp.BackBufferHeight);
    device->Release();
    DestroyWindow(window);
}

TEST_F(cFaults, ScenesDoNotNest)
{
    cDevice dev;
    ASSERT_TRUE(dev.ok());
    // EndScene with no open scene fails, a second BeginScene fails instead of nesting, Present is
    // refused inside the scene, and both work once it is closed.
    EXPECT_EQ(D3DERR_INVALIDCALL, dev->EndScene());
    EXPECT_EQ(D3D_OK, dev->BeginScene());
    EXPECT_EQ(D3DERR_INVALIDCALL, dev->BeginScene());
    EXPECT_EQ(D3DERR_INVALIDCALL, dev->Present(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(D3D_OK, dev->EndScene());
    EXPECT_EQ(D3D_OK, dev->Present(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(cFaults, ClearRefusesWhatDirect3DRefuses)
{
    cDevice dev;
    ASSERT_TRUE(dev.ok());
    // Flags of 0 clear nothing and are refused; a count of 2 with a null rectangle array is
    // refused as well.
    EXPECT_EQ(D3DERR_INVALIDCALL, dev->Clear(0, nullptr, 0, 0, 1.0f, 0));
    EXPECT_EQ(D3DERR_INVALIDCALL, dev->Clear(2, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0));
    // D16 has no stencil.
    EXPECT_EQ(D3DERR_INVALIDCALL, dev->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0));
    // Starting at (10, 10) with the full 64x48 size reaches 74x58, past the back buffer, so the
    // viewport is refused.
    D3DVIEWPORT9 outside = { 10, 10, kWidth, kHeight, 0.0f, 1.0f };
    EXPECT_EQ(D3DERR_INVALIDCALL, dev->SetViewport(&outside));
}

TEST_F(cFaults, InjectedFailuresReachTheCaller)
{
    cDevice dev;
    ASSERT_TRUE(dev.ok());
    D3D9::FAULT::FailNext("Clear", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(D3DERR_OUTOFVIDEOMEMORY, dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0));
    EXPECT_EQ(D3D_OK, dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0));   // once only

    D3D9::FAULT::FailNext(nullptr, E_FAIL, 2);   // whichever calls come next
    // The count of 2 covers exactly two calls: the third BeginScene works and its scene is closed,
    // leaving the device with no open scene.
    EXPECT_EQ(E_FAIL, dev->BeginScene());
    EXPECT_EQ(E_FAIL, dev->BeginScene());
    EXPECT_EQ(D3D_OK, dev->BeginScene());
    EXPECT_EQ(D3D_OK, dev->EndScene());
}

TEST_F(cFaults, ALostDeviceWaitsForReset)
{
    cDevice dev;
    ASSERT_TRUE(dev.ok());
    cProbe* probe = new cProbe(dev.get());
    // As the calls below show, the device answers lost to the first two TestCooperativeLevel calls
    // and to the Present between them, then not-reset to every query until a Reset succeeds.
    D3D9::FAULT::LoseDevice(2);
    EXPECT_EQ(D3DERR_DEVICELOST, dev->TestCooperativeLevel());
    EXPECT_EQ(D3DERR_DEVICELOST, dev->Present(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(D3DERR_DEVICELOST, dev->TestCooperativeLevel());
    EXPECT_EQ(D3DERR_DEVICENOTRESET, dev->TestCooperativeLevel());
    EXPECT_EQ(D3DERR_DEVICENOTRESET, dev->TestCooperativeLevel());

    D3DPRESENT_PARAMETERS pp = WindowedParameters(dev.window());
    // A failed Reset leaves the not-reset state in place and sends no reset notice to children.
    D3D9::FAULT::FailNext("Reset", D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DERR_INVALIDCALL, dev->Reset(&pp));
    EXPECT_EQ(0, probe->resets);
    EXPECT_EQ(D3DERR_DEVICENOTRESET, dev->TestCooperativeLevel());

    // A working Reset notifies the probe once and makes Present work again.
    EXPECT_EQ(D3D_OK, dev->Reset(&pp));
    EXPECT_EQ(1, probe->resets);
    EXPECT_EQ(D3D_OK, dev->TestCooperativeLevel());
    EXPECT_EQ(D3D_OK, dev->Present(nullptr, nullptr, nullptr, nullptr));
    probe->Release();
}

TEST_F(cFaults, ResetResizesTheWindowAndRefusesInsideAScene)
{
    cDevice dev;
    ASSERT_TRUE(dev.ok());
    D3DPRESENT_PARAMETERS pp = WindowedParameters(dev.window());
    pp.BackBufferWidth = 80;
    pp.BackBufferHeight = 60;
    dev->BeginScene();
    EXPECT_EQ(D3DERR_INVALIDCALL, dev->Reset(&pp));
    dev->EndScene();
    ASSERT_EQ(D3D_OK, dev->Reset(&pp));
    int w = 0, h = 0;
    RECT r;
    GetClientRect(dev.window(), &r);
    w = r.right - r.left;
    h = r.bottom - r.top;
    EXPECT_EQ(80, w);
    EXPECT_EQ(60, h);
    D3DVIEWPORT9 vp;
    dev->GetViewport(&vp);
    EXPECT_EQ(80u, vp.Width);
    EXPECT_EQ(60u, vp.Height);
}

TEST_F(cFaults, ReleasingTheDeviceOrphansItsChildren)
{
    // One counter is shared by all three probes, so its value tells how many of them have been
    // deleted.
    int deleted = 0;
    cProbe* survivor = nullptr;
    {
        cDevice dev;
        ASSERT_TRUE(dev.ok());
        // survivor is kept past the device's scope, while gone is released with the device alive,
        // leaving one deletion and one tracked child.
        survivor = new cProbe(dev.get(), &deleted);
        cProbe* gone = new cProbe(dev.get(), &deleted);
        EXPECT_EQ(2u, dev->ChildCount());
        gone->Release();
        EXPECT_EQ(1, deleted);
        EXPECT_EQ(1u, dev->ChildCount());
        cProbe* extension = new cProbe(dev.get(), &deleted);
        // The third probe is handed over with SetExtension and never released by the test; the
        // count of 2 after the scope shows the device's destruction deleted it.
        dev->SetExtension(extension);
    }
    // The device went first: the child freed its GL side then, and its own
    // last release only frees memory. The extension went with the device.
    EXPECT_EQ(2, deleted);
    // survivor heard the device go exactly once and lost its device pointer.
    EXPECT_EQ(1, survivor->devicereleases);
    EXPECT_EQ(nullptr, survivor->device());
    survivor->Release();
    EXPECT_EQ(3, deleted);
}

TEST_F(cFaults, ADeviceOutlivingItsWindowStillFreesItsObjects)
{
    // Shut-down destroys the game window before the renderer and the
    // managers holding textures and buffers.
    cDevice dev;
    ASSERT_TRUE(dev.ok());
    cProbe* probe = new cProbe(dev.get());
    IDirect3DTexture9* texture = nullptr;
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(D3D_OK, dev->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    ASSERT_EQ(D3D_OK, dev->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer, nullptr));
    // The window goes before the device, as at shut-down; the GL context must stay usable, while
    // Present is refused without a window.
    DestroyWindow(dev.window());
    EXPECT_FALSE(dev->WindowAlive());
    EXPECT_TRUE(dev->ContextUsable());
    EXPECT_EQ(D3DERR_INVALIDCALL, dev->Present(nullptr, nullptr, nullptr, nullptr));
    texture->Release();   // GL calls without the window: must not abort
    // Detach takes the device from the fixture so it can be released here, before the probe and
    // the buffer, and its effect on them checked.
    IDirect3DDevice9* device = dev.Detach();
    device->Release();
    EXPECT_EQ(1, probe->devicereleases);
    EXPECT_EQ(nullptr, probe->device());
    buffer->Release();    // an orphan now: memory only
    probe->Release();
}

TEST_F(cFaults, CapabilitiesOfAGL33ContextAndTheirOverride)
{
    IDirect3D9* d3d = Direct3DCreate9(0x80000020);
    ASSERT_NE(nullptr, d3d);
    D3DCAPS9 caps;
    // Without an override, the caps of the GL 3.3 context include pixel shader 2.0 or later,
    // hardware transform and lighting, and stream offsets.
    ASSERT_EQ(D3D_OK, d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps));
    EXPECT_GE(caps.PixelShaderVersion, DWORD(D3DPS_VERSION(2, 0)));
    EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_TRUE(caps.DevCaps2 & D3DDEVCAPS2_STREAMOFFSET);

    // SetCaps replaces the reported pixel shader version, and with these arguments DevCaps reads
    // 0; TearDown clears the override.
    D3D9::FAULT::SetCaps(D3DPS_VERSION(1, 4), 0, 0);
    ASSERT_EQ(D3D_OK, d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps));
    EXPECT_EQ(DWORD(D3DPS_VERSION(1, 4)), caps.PixelShaderVersion);
    EXPECT_EQ(0u, caps.DevCaps);
    // Only the HAL device type is answered; REF is refused.
    EXPECT_EQ(D3DERR_INVALIDCALL, d3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps));
    d3d->Release();
    // A version argument other than the one used above yields no object at all.
    EXPECT_EQ(nullptr, Direct3DCreate9(31));
}

TEST(cErrorNames, KnownCodesByNameOthersInHex)
{
    EXPECT_STREQ("D3DERR_DEVICELOST", DXGetErrorString9A(D3DERR_DEVICELOST));
    EXPECT_STREQ("D3DERR_DEVICENOTRESET", DXGetErrorString9A(D3DERR_DEVICENOTRESET));
    EXPECT_STREQ("D3DERR_OUTOFVIDEOMEMORY", DXGetErrorString9A(D3DERR_OUTOFVIDEOMEMORY));
    EXPECT_STREQ("D3DERR_INVALIDCALL", DXGetErrorString9A(D3DERR_INVALIDCALL));
    EXPECT_STREQ("E_FAIL", DXGetErrorString9A(E_FAIL));
    // A code with no name comes back as eight uppercase hex digits without a prefix.
    EXPECT_STREQ("8876ABCD", DXGetErrorString9A(HRESULT(0x8876ABCD)));
}
