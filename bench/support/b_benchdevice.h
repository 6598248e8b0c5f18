#pragma once
// What the graphics benchmarks share: the offscreen video driver, the
// runtime folder beside the bench folder, and a device on a window of the
// game's kind, made as the renderer makes a windowed device.
#include <string>

#include "platform/d3d9/d3d9.h"

namespace BENCHSUPPORT {

// SDL_VIDEODRIVER=offscreen unless the caller chose a driver.
void UseOffscreenDriver();

// <build>/run, where the build puts the generated data/ folder.
std::string RunFolder();

class cBenchDevice
{
public:
    // Window first, then the Direct3D object and the device.
    cBenchDevice(int width, int height);
    ~cBenchDevice();
    cBenchDevice(const cBenchDevice&) = delete;
    cBenchDevice& operator=(const cBenchDevice&) = delete;

    bool ok() const { return device_ != nullptr; }
    IDirect3DDevice9* device() const { return device_; }
    // Hands the device to the caller, who releases it.
    IDirect3DDevice9* Detach()
    {
        IDirect3DDevice9* d = device_;
        device_ = nullptr;
        return d;
    }

private:
    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

} // namespace BENCHSUPPORT
