#include "platform/d3d9/d3dx_png.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

#include "platform/d3d9/d3dx_decodebudget.h"

namespace D3DX {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Everything a decode shares with libpng's callbacks. libpng reports errors
// by longjmp, which skips destructors: nothing in here or in the frames it
// jumps over may have one, so the decode keeps plain pointers and buffers.
struct sPngRead {
    const unsigned char* data;
    size_t size;
    size_t offset;
    cDecodeBudget* budget;
    unsigned char* pixels;
    unsigned char** rows;
    char error[160];
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count)
{
    sPngRead* read = static_cast<sPngRead*>(png_get_io_ptr(png));
    if (count > read->size - read->offset)
        png_error(png, "file ends early");
    std::memcpy(out, read->data + read->offset, count);
    read->offset += count;
}

[[noreturn]] void Error(png_structp png, png_const_charp message)
{
    sPngRead* read = static_cast<sPngRead*>(png_get_error_ptr(png));
    std::snprintf(read->error, sizeof read->error, "%s", message ? message : "damaged PNG file");
    png_longjmp(png, 1);
}

void Warning(png_structp, png_const_charp) {}

png_voidp Allocate(png_structp png, png_alloc_size_t bytes)
{
    return static_cast<sPngRead*>(png_get_mem_ptr(png))->budget->Allocate(bytes);
}

void Free(png_structp png, png_voidp block)
{
    static_cast<sPngRead*>(png_get_mem_ptr(png))->budget->Free(block);
}

// The decode proper; false with read->error set. Its locals are plain
// values that do not change after setjmp.
bool Decode(sPngRead* read, uint32_t width, uint32_t height)
{
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, read, Error, Warning, read, Allocate, Free);
    if (!png) {
        std::snprintf(read->error, sizeof read->error, "no memory for the PNG decoder");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(read->error, sizeof read->error, "no memory for the PNG decoder");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, width, height);
    png_set_read_fn(png, read, ReadBytes);
    png_read_info(png, info);

    // Whatever the file stores, 8-bit R, G, B, A come out.
    const png_byte colour = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height ||
        png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "image header read differently");
    read->pixels = static_cast<unsigned char*>(read->budget->Allocate(size_t(width) * height * 4));
    read->rows = static_cast<unsigned char**>(read->budget->Allocate(sizeof(unsigned char*) * height));
    if (!read->pixels || !read->rows)
        png_error(png, "decoded image over the memory budget");
    for (png_uint_32 y = 0; y < height; ++y)
        read->rows[y] = read->pixels + size_t(y) * width * 4;
    // What follows the image (text, time, the end chunk) is not needed.
    png_read_image(png, read->rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

bool IsPng(const unsigned char* data, size_t size)
{
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool ReadPngSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error)
{
    // Signature, then the IHDR chunk: length 13, type, width, height.
    if (!IsPng(data, size) || size < 24 || BigEndian(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        *error = "PNG file without an image header";
        return false;
    }
    *width = BigEndian(data + 16);
    *height = BigEndian(data + 20);
    return true;
}

unsigned char* DecodePng(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error)
{
    sPngRead read = {data, size, 0, &budget, nullptr, nullptr, ""};
    const bool decoded = Decode(&read, width, height);
    budget.Free(read.rows);
    if (decoded)
        return read.pixels;
    budget.Free(read.pixels);
    *error = std::string("PNG: ") + read.error;
    return nullptr;
}

} // namespace D3DX
