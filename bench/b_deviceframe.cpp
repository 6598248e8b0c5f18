// Frames per second of an empty frame (clear colour and depth, present)
// through the Direct3D-shaped device, beside a bare SDL + OpenGL loop doing
// the same on the same driver. Run with SDL_VIDEODRIVER=offscreen (the
// default here) and compare the two "fps" counters: the device should reach
// at least 95% of the bare loop.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <epoxy/gl.h>
#include <cstdlib>

#include "platform/d3d9/d3d9.h"
#include "platform/win32/w32_window.h"

namespace {

const int kWidth = 800;
const int kHeight = 600;

void UseOffscreenDriver()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

LRESULT CALLBACK BenchProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProc(w, m, wp, lp);
}

void BM_DeviceEmptyFrame(benchmark::State& state)
{
    UseOffscreenDriver();
    IDirect3D9* d3d = Direct3DCreate9(0x80000020);
    WNDCLASS wc = {};
    wc.lpfnWndProc = BenchProc;
    wc.lpszClassName = "BenchFrame";
    RegisterClass(&wc);
    HWND window = CreateWindow("BenchFrame", "bench", WS_OVERLAPPED, 0, 0, kWidth, kHeight, nullptr, nullptr,
                               nullptr, nullptr);
    D3DPRESENT_PARAMETERS pp = {};
    pp.BackBufferWidth = kWidth;
    pp.BackBufferHeight = kHeight;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    IDirect3DDevice9* device = nullptr;
    if (!d3d || !window ||
        FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device))) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        // The frame of the renderer: test, scene, clear, present.
        device->TestCooperativeLevel();
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
        device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    glFinish();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    device->Release();
    d3d->Release();
    DestroyWindow(window);
}

void BM_BareGLEmptyFrame(benchmark::State& state)
{
    UseOffscreenDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        state.SkipWithError("no context");
        return;
    }
    SDL_GL_SetSwapInterval(0);
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_DEPTH_TEST);
    for (auto _ : state) {
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClear(GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
    glFinish();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

// Alternating order evens out warm-up effects of the driver.
BENCHMARK(BM_BareGLEmptyFrame)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_DeviceEmptyFrame)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_BareGLEmptyFrame)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_DeviceEmptyFrame)->MinTime(2.0)->UseRealTime();
