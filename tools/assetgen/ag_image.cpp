// PNG encoding for the generated textures. stb_image_write compresses with
// its own deflate, so the same pixels always give the same bytes.
#include "tools/assetgen/assetgen.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace ASSETGEN {

namespace {

void Append(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int width, int height)
{
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        return out;
    stbi_write_png_to_func(Append, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

} // namespace ASSETGEN
