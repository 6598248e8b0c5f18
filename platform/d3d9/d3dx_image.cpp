/*
 * Decodes a PNG or TGA file held in memory into RGBA pixels; anything not recognised as PNG is
 * read as TGA. Decode first gives back any earlier pixels and clears the size and error. It then
 * reads the declared size, refuses a zero or oversized side, and has the format's decoder allocate
 * the pixels from the object's budget, which the destructor repays.
 */
#include "platform/d3d9/d3dx_image.h"

#include "platform/d3d9/d3dx_png.h"
#include "platform/d3d9/d3dx_tga.h"

namespace D3DX {

cImage::cImage() : budget_(kMaxDecodeBytes) {}

cImage::~cImage()
{
    budget_.Free(rgba_);
}

bool cImage::Decode(const std::string& file)
{
    budget_.Free(rgba_);
    rgba_ = nullptr;
    width_ = height_ = 0;
    error_.clear();

    const unsigned char* data = reinterpret_cast<const unsigned char*>(file.data());
    const bool png = IsPng(data, file.size());
    uint32_t width = 0, height = 0;
    if (png ? !ReadPngSize(data, file.size(), &width, &height, &error_)
            : !ReadTgaSize(data, file.size(), &width, &height, &error_))
        return false;
    // Checked before any pixels are allocated, so a header claiming huge sides fails here.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        error_ = "declares " + std::to_string(width) + " x " + std::to_string(height) + " pixels (at most " +
                 std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) + " are loaded)";
        return false;
    }
    rgba_ = png ? DecodePng(data, file.size(), width, height, budget_, &error_)
                : DecodeTga(data, file.size(), budget_, &error_);
    if (!rgba_)
        return false;
    width_ = width;
    height_ = height;
    return true;
}

} // namespace D3DX
