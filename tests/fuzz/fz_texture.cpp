// Texture files, through the texture-from-file call the texture cache makes,
// on a real device (offscreen driver). The file is named by its first bytes
// as a texture of the game would be.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fz_support.h"
#include "platform/d3d9/d3dx9.h"
#include "support/t_testdevice.h"

namespace {

const char* Extension(const uint8_t* data, size_t size)
{
    struct sMagic { const char* bytes; size_t length; const char* extension; };
    static const sMagic kMagic[] = {
        {"\x89PNG", 4, ".png"}, {"\xFF\xD8", 2, ".jpg"}, {"BM", 2, ".bmp"}, {"GIF8", 4, ".gif"},
        {"8BPS", 4, ".psd"},    {"#?", 2, ".hdr"},       {"P", 1, ".pnm"}};
    for (const sMagic& m : kMagic)
        if (size >= m.length && std::memcmp(data, m.bytes, m.length) == 0)
            return m.extension;
    return ".tga";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TESTSUPPORT::cTestDevice* device = nullptr;
    if (!device) {
        FUZZ::EnterScratch("texture");
        device = new TESTSUPPORT::cTestDevice(64, 48);
        if (!device->ok())
            std::abort();
    }
    const std::string path = std::string("data/texture/fuzz") + Extension(data, size);
    if (!FUZZ::WriteInput(path, data, size))
        return 0;
    IDirect3DTexture9* texture = nullptr;
    if (SUCCEEDED(D3DXCreateTextureFromFileA(device->device(), path.c_str(), &texture)) && texture)
        texture->Release();
    std::remove(path.c_str());
    return 0;
}
