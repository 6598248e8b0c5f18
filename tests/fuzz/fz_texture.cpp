// Texture files, through the texture-from-file call the texture cache makes,
// on a real device (offscreen driver). The decoder goes by the contents, not
// the name.
#include <cstdio>
#include <cstdlib>

#include "fz_support.h"
#include "platform/d3dx9/d3dx9.h"
#include "support/t_testdevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TESTSUPPORT::cTestDevice* device = nullptr;
    if (!device) {
        FUZZ::EnterScratch("texture");
        device = new TESTSUPPORT::cTestDevice(64, 48);
        if (!device->ok())
            std::abort();
    }
    const char* path = "data/texture/fuzz.png";
    if (!FUZZ::WriteInput(path, data, size))
        return 0;
    IDirect3DTexture9* texture = nullptr;
    if (SUCCEEDED(D3DXCreateTextureFromFileA(device->device(), path, &texture)) && texture)
        texture->Release();
    std::remove(path);
    return 0;
}
