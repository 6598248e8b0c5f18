/*
 * Allocates a zeroed width × height RGBA buffer, four bytes a pixel, from a decode budget, naming
 * the format in the error when the budget refuses it.
 */
#include "platform/d3d9/d3dx_imagebytes.h"

#include <cstring>

#include "platform/d3d9/d3dx_decodebudget.h"

namespace D3DX {

unsigned char* AllocatePixels(cDecodeBudget& budget, uint32_t width, uint32_t height, const char* format,
                              std::string* error)
{
    const size_t bytes = size_t(width) * height * 4;
    unsigned char* rgba = static_cast<unsigned char*>(budget.Allocate(bytes));
    if (!rgba) {
        if (error)
            *error = std::string(format) + ": decoded image over the memory budget";
        return nullptr;
    }
    std::memset(rgba, 0, bytes);
    return rgba;
}

} // namespace D3DX
