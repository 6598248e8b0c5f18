#include "platform/d3dx9/d3dx_image.h"

#include "platform/d3dx9/d3dx_bmp.h"
#include "platform/d3dx9/d3dx_dds.h"
#include "platform/d3dx9/d3dx_file.h"
#include "platform/d3dx9/d3dx_hdr.h"
#include "platform/d3dx9/d3dx_jpeg.h"
#include "platform/d3dx9/d3dx_pfm.h"
#include "platform/d3dx9/d3dx_png.h"
#include "platform/d3dx9/d3dx_pnm.h"
#include "platform/d3dx9/d3dx_tga.h"

namespace D3DX {

namespace {

// One image type: how its files start, how large they may be, how their
// header is read, and the decode proper.
struct sImageType {
    const char* name;
    size_t maxFileBytes;
    bool (*is)(const unsigned char* data, size_t size);
    bool (*readSize)(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error);
    unsigned char* (*decode)(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                             cDecodeBudget& budget, std::string* error);
    // A strip at a time; null where the type is decoded whole.
    bool (*decodeRows)(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                       cDecodeBudget& budget, std::string* error, cRowSink& rows);
};

bool Any(const unsigned char*, size_t)
{
    return true;
}

// TGA last: it has no signature of its own.
const sImageType kTypes[] = {
    {"PNG", kMaxPngFileBytes, IsPng, ReadPngSize, DecodePng, nullptr},
    {"JPEG", kMaxJpegFileBytes, IsJpeg, ReadJpegSize, DecodeJpeg, DecodeJpegRows},
    {"BMP", kMaxBmpFileBytes, IsBmp, ReadBmpSize, DecodeBmp, nullptr},
    {"DDS", kMaxDdsFileBytes, IsDds, ReadDdsSize, DecodeDds, nullptr},
    {"PNM", kMaxPnmFileBytes, IsPnm, ReadPnmSize, DecodePnm, nullptr},
    {"PFM", kMaxPfmFileBytes, IsPfm, ReadPfmSize, DecodePfm, nullptr},
    {"HDR", kMaxHdrFileBytes, IsHdr, ReadHdrSize, DecodeHdr, nullptr},
    {"TGA", kMaxTgaFileBytes, Any, ReadTgaSize, DecodeTga, nullptr},
};

bool OverCap(const sImageType& type, size_t size, std::string* error)
{
    if (size <= type.maxFileBytes)
        return false;
    *error = std::string(type.name) + " file larger than " + std::to_string(type.maxFileBytes / kMiB) + " MiB";
    return true;
}

} // namespace

cImage::cImage() : budget_(kMaxDecodeBytes) {}

cImage::~cImage()
{
    budget_.Free(rgba_);
}

bool cImage::Decode(const unsigned char* data, size_t size)
{
    return Decode(data, size, nullptr);
}

bool cImage::Decode(const unsigned char* data, size_t size, cRowSink* rows)
{
    budget_.Free(rgba_);
    rgba_ = nullptr;
    width_ = height_ = 0;
    error_.clear();

    const sImageType* type = kTypes;
    while (!type->is(data, size))
        ++type;
    // A file over its type's cap is refused with nothing past its
    // signature read: a JPEG's header is walked marker by marker, and a file
    // that large could hold nothing but markers. A TGA has no signature, so
    // only its header shows a file to be one: those 18 bytes are read first.
    const bool signature = type->is != Any;
    if (signature && OverCap(*type, size, &error_))
        return false;
    uint32_t width = 0, height = 0;
    if (!type->readSize(data, size, &width, &height, &error_))
        return false;
    if (!signature && OverCap(*type, size, &error_))
        return false;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        error_ = "declares " + std::to_string(width) + " x " + std::to_string(height) + " pixels (at most " +
                 std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) + " are loaded)";
        return false;
    }
    if (rows && type->decodeRows) {
        if (!type->decodeRows(data, size, width, height, budget_, &error_, *rows))
            return false;
    } else {
        rgba_ = type->decode(data, size, width, height, budget_, &error_);
        if (!rgba_)
            return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

} // namespace D3DX
