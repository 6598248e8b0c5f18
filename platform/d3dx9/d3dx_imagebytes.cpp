/*
 * Gives the image readers a zeroed RGBA block from the decode budget, with a format-tagged error
 * when the budget refuses it.
 */
#include "platform/d3dx9/d3dx_imagebytes.h"

#include "platform/d3dx9/d3dx_decodebudget.h"

namespace D3DX {

unsigned char* AllocatePixels(cDecodeBudget& budget, uint32_t width, uint32_t height, const char* format,
                              std::string* error)
{
    // Multiplied in size_t from the first factor on: 4096 x 4096 gives 67108864 bytes.
    const size_t bytes = size_t(width) * height * 4;
    unsigned char* rgba = static_cast<unsigned char*>(budget.AllocateZeroed(bytes));
    if (!rgba && error)
        *error = std::string(format) + ": decoded image over the memory budget";
    return rgba;
}

} // namespace D3DX
