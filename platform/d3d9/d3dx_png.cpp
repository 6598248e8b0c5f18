#include "platform/d3d9/d3dx_png.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

#include "platform/d3d9/d3dx_decodebudget.h"
#include "platform/d3d9/d3dx_imagebytes.h"

namespace D3DX {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Everything a decode shares with libpng's callbacks. libpng reports errors
// by longjmp, which skips destructors: nothing in here or in the frames it
// jumps over may have one, so the decode keeps plain pointers and buffers.
struct sPngRead {
    uint32_t width;
    uint32_t height;
    cDecodeBudget* budget;
    unsigned char* pixels;
    bool interlaced;
    bool done;   // every row delivered
    char error[160];
};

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

// The chunks before the image are read: whatever the file stores, 8-bit
// R, G, B, A come out, into pixels of the size the header was checked for.
void InfoReady(png_structp png, png_infop info)
{
    sPngRead* read = static_cast<sPngRead*>(png_get_progressive_ptr(png));
    const png_byte colour = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    read->interlaced = png_set_interlace_handling(png) > 1;
    png_read_update_info(png, info);
    if (png_get_image_width(png, info) != read->width || png_get_image_height(png, info) != read->height ||
        png_get_rowbytes(png, info) != size_t(read->width) * 4)
        png_error(png, "image header read differently");
    read->pixels = AllocatePixels(*read->budget, read->width, read->height, "PNG", nullptr);
    if (!read->pixels)
        png_error(png, "decoded image over the memory budget");
}

// One row of one pass (null: the row has nothing in this pass). Each pass
// goes over every row, so the last row of the last pass ends the image, and
// the reading stops there, by the same jump out of libpng an error takes:
// nothing after it is inflated or even looked at.
void RowReady(png_structp png, png_bytep row, png_uint_32 y, int pass)
{
    sPngRead* read = static_cast<sPngRead*>(png_get_progressive_ptr(png));
    if (y >= read->height)
        return;
    if (row)
        png_progressive_combine_row(png, read->pixels + size_t(y) * read->width * 4, row);
    if (y + 1 == read->height && (!read->interlaced || pass == 6)) {
        read->done = true;
        png_longjmp(png, 1);
    }
}

// The decode proper; false with read->error set. Its locals are plain
// values that do not change after setjmp.
bool Decode(sPngRead* read, const unsigned char* data, size_t size)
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
        return read->done;
    }
    png_set_user_limits(png, read->width, read->height);
    // Only the chunks the image needs are read (header, palette,
    // transparency, data); all others, known or not, are skipped unread:
    // text and colour profiles are never inflated.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_cache_max(png, 16);
    png_set_chunk_malloc_max(png, 1u << 20);
    png_set_progressive_read_fn(png, read, InfoReady, RowReady, nullptr);
    // The whole file in one go: libpng then never copies a chunk into a
    // buffer of its own, and it inflates only into the row it is making.
    png_process_data(png, info, const_cast<png_bytep>(data), size);
    // Here only when the data ran out before the last row.
    png_error(png, "file ends before the image does");
}

} // namespace

bool IsPng(const unsigned char* data, size_t size)
{
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool ReadPngSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error)
{
    // Signature, then the IHDR chunk: length 13, type, width, height.
    if (!IsPng(data, size) || size < 24 || BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        *error = "PNG file without an image header";
        return false;
    }
    *width = BigEndian32(data + 16);
    *height = BigEndian32(data + 20);
    return true;
}

unsigned char* DecodePng(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                         cDecodeBudget& budget, std::string* error)
{
    sPngRead read = {width, height, &budget, nullptr, false, false, ""};
    if (Decode(&read, data, size))
        return read.pixels;
    budget.Free(read.pixels);
    *error = std::string("PNG: ") + read.error;
    return nullptr;
}

} // namespace D3DX
