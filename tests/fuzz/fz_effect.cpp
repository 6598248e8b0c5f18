// The effect file: parsed and compiled on a real device (offscreen driver),
// through the same call the shader manager makes.
#include <cstdlib>

#include "fz_support.h"
#include "platform/d3dx9/d3dx9.h"
#include "support/t_testdevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TESTSUPPORT::cTestDevice* device = nullptr;
    static ID3DXEffectPool* pool = nullptr;
    if (!device) {
        FUZZ::EnterScratch("effect");
        device = new TESTSUPPORT::cTestDevice(64, 48);
        if (!device->ok() || D3DXCreateEffectPool(&pool) != D3D_OK)
            std::abort();
    }
    if (!FUZZ::WriteInput("data/shader/fuzz.fx", data, size))
        return 0;
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    if (SUCCEEDED(D3DXCreateEffectFromFileA(device->device(), "data\\shader\\fuzz.fx", nullptr, nullptr, 0, pool,
                                            &effect, &errors)) &&
        effect)
        effect->Release();
    if (errors)
        errors->Release();
    return 0;
}
