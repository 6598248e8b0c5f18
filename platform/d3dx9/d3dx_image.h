#pragma once
// A texture file decoded to RGBA. The type is found from the contents, not
// the name: PNG, JPEG, BMP, DDS, binary PGM/PPM, PFM, Radiance HDR, and TGA
// (which has no signature; a file of none of the others is read as TGA when
// its header is consistent). The header is read first: a file larger than
// its type may be (d3dx_file.h) or an image over the size limit is refused
// before anything is decoded, the decode as a whole never holds more memory
// than its budget, and its work is bounded by the file and image sizes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/d3dx9/d3dx_decodebudget.h"
#include "platform/d3dx9/d3dx_rowsink.h"

namespace D3DX {

class cImage
{
public:
    static constexpr uint32_t kMaxSide = 4096;
    // The RGBA pixels of the largest image, and for everything one decode
    // holds at once: those pixels and the decoder's working memory. That is
    // a few MiB, but for a progressive JPEG, which keeps every coefficient
    // until its last scan: for the largest image, three components of
    // 512 x 512 blocks (rounded up to whole units of up to 4 x 4 blocks) of
    // 64 two-byte coefficients, some 97 MiB; and for a Radiance HDR file,
    // which stb_image decodes whole to three floats a pixel (192 MiB for the
    // largest image, and a row of its bytes), turned into the pixels where
    // they lie.
    static constexpr size_t kMaxPixelBytes = size_t(kMaxSide) * kMaxSide * 4;
    static constexpr size_t kMaxCoefficientBytes = 3 * size_t(kMaxSide / 8 + 4) * (kMaxSide / 8 + 4) * 64 * 2;
    static constexpr size_t kMaxFloatBytes = size_t(kMaxSide) * kMaxSide * 3 * sizeof(float) + kMaxSide * 4;
    static constexpr size_t kMaxDecodeBytes =
        (kMaxPixelBytes + kMaxCoefficientBytes > kMaxFloatBytes ? kMaxPixelBytes + kMaxCoefficientBytes
                                                                : kMaxFloatBytes) +
        (8u << 20);

    cImage();
    ~cImage();
    cImage(const cImage&) = delete;
    cImage& operator=(const cImage&) = delete;

    // Decodes the bytes of a file; false, with Error() saying why, when the
    // file is of another format, damaged or too large.
    bool Decode(const unsigned char* data, size_t size);
    bool Decode(const std::string& file)
    {
        return Decode(reinterpret_cast<const unsigned char*>(file.data()), file.size());
    }
    // The same, but where the decoder can hand on its rows as they are made
    // (JPEG) they go to `rows` a strip at a time and Rgba() stays null;
    // false also when `rows` refused a strip. Other images are decoded
    // whole, into Rgba().
    bool Decode(const unsigned char* data, size_t size, cRowSink* rows);

    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }
    // Width × height texels of R, G, B, A bytes, rows top first; null until
    // a decode succeeded.
    const unsigned char* Rgba() const { return rgba_; }
    // The same block, for a caller that turns the pixels into something
    // else where they lie (then Rgba() no longer holds RGBA).
    unsigned char* Pixels() { return rgba_; }
    const std::string& Error() const { return error_; }
    // The most memory the decode held at once, at most kMaxDecodeBytes.
    size_t PeakBytes() const { return budget_.Peak(); }

private:
    cDecodeBudget budget_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    unsigned char* rgba_ = nullptr;
    std::string error_;
};

} // namespace D3DX
