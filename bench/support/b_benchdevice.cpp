/*
 * Supplies the graphics benchmarks' shared set-up: the video driver choice, the runtime folder
 * found from the executable's own path, and a device made on a plain window with the renderer's
 * windowed parameters. device_ stays null on any failure, which ok() reports, and the destructor
 * releases what exists in reverse order.
 */
#include "b_benchdevice.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

#include "platform/win32/w32_window.h"

namespace BENCHSUPPORT {

namespace {
// Every message goes to the default handling; the window only has to exist.
LRESULT CALLBACK BenchProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
} // namespace

void UseOffscreenDriver()
{
    // The last argument 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

std::string RunFolder()
{
    char exe[PATH_MAX];
    // One byte is kept for the terminator, which readlink does not write.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return std::string();
    exe[n] = '\0';
    std::string dir(exe);
    // For an executable at /b/bench/x this gives /b/bench/../run.
    return dir.substr(0, dir.rfind('/')) + "/../run";
}

cBenchDevice::cBenchDevice(int width, int height)
{
    WNDCLASS wc = {};
    wc.lpfnWndProc = BenchProc;
    wc.lpszClassName = "KestrelonBench";
    RegisterClass(&wc);   // 0 when an earlier run registered it: fine
    window_ = CreateWindow("KestrelonBench", "bench", WS_OVERLAPPED, 0, 0, width, height, nullptr, nullptr, nullptr,
                           nullptr);
    d3d_ = Direct3DCreate9(0x80000020);
    // Without a window or Direct3D object the device stays null; the destructor still frees what
    // was made.
    if (!window_ || !d3d_)
        return;
    D3DPRESENT_PARAMETERS pp = {};
    pp.BackBufferWidth = UINT(width);
    pp.BackBufferHeight = UINT(height);
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window_;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    pp.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    // Nulled on failure, so ok() reports it and the destructor releases no device.
    if (FAILED(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device_)))
        device_ = nullptr;
}

cBenchDevice::~cBenchDevice()
{
    if (device_)
        device_->Release();
    if (d3d_)
        d3d_->Release();
    if (window_)
        DestroyWindow(window_);
}

} // namespace BENCHSUPPORT
