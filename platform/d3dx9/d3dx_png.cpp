#include "platform/d3dx9/d3dx_png.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

#include "platform/d3dx9/d3dx_decodebudget.h"
#include "platform/d3dx9/d3dx_deflateblocks.h"
#include "platform/d3dx9/d3dx_imagebytes.h"

namespace D3DX {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Image data is handed to libpng in slices of at most this, each only while
// the data so far has inflated to about as much as it stores. A deflate
// stream stores at most a little more than it inflates to (stored blocks
// add 5 bytes to 65,535; fixed Huffman codes spend at most 9 bits on a
// byte), so one that goes on storing what inflates to nothing (empty blocks,
// each with code tables of its own to build) is refused after some hundreds
// of KiB, not after seconds of work. (The slack takes the row being
// inflated, at most 32 KiB.)
constexpr size_t kImageDataSlice = 64u << 10;
constexpr uint64_t kImageDataSlack = 256u << 10;

uint64_t ImageDataJustified(uint64_t inflated)
{
    return inflated + inflated / 8 + kImageDataSlack;
}

// The same for the blocks the data comes in: compressible rows can justify
// any number of bytes, but not the blocks. An encoder ends a block after
// some thousands of symbols, at a flush (some flush every row, with an
// empty block besides) and at the end; so a block per KiB inflated and a
// few per row are far more than any encoder makes, and a stream that goes
// on with blocks that hold nothing is refused after some ten thousands of
// them (some milliseconds of work).
uint64_t ImageDataBlocksJustified(uint64_t inflated, uint32_t height)
{
    return inflated / 1024 + 8 * uint64_t(height) + 16384;
}

// libpng takes the first good tRNS it is given: one out of place (before
// PLTE), damaged (a bad CRC) or otherwise invalid it sets aside, and takes a
// later one. So tRNS chunks go to it until it holds one, but no more than
// this many: enough for any file an encoder wrote wrongly, few enough that
// a file of millions of bad ones costs no more than other chunks.
constexpr unsigned kTransparencyChunksGiven = 8;

// Before the image data libpng reads only the critical chunks and tRNS:
// every other chunk it would step over unread (see Decode), at some 60 to
// 80 ns a chunk of its own chunk reading, so that a file of nothing but empty
// chunks before a few pixels would cost a second. Those are stepped over
// here instead and never reach libpng; so is a tRNS once libpng holds one
// (the format allows one), or once kTransparencyChunksGiven have gone to it.
// For a tRNS libpng must have been handed every chunk before it. A type that
// is not four letters goes to libpng, which refuses it.
bool SteppedOver(const unsigned char* type, png_structp png, png_infop info, unsigned* transparencyGiven)
{
    for (int i = 0; i < 4; ++i)
        if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z')))
            return false;
    if (!(type[0] & 0x20))   // critical
        return false;
    if (std::memcmp(type, "tRNS", 4) != 0)
        return true;
    if (*transparencyGiven >= kTransparencyChunksGiven || png_get_valid(png, info, PNG_INFO_tRNS))
        return true;
    ++*transparencyGiven;
    return false;
}

// Everything a decode shares with libpng's callbacks. libpng reports errors
// by longjmp, which skips destructors: nothing in here or in the frames it
// jumps over may have one, so the decode keeps plain pointers and buffers.
struct sPngRead {
    uint32_t width;
    uint32_t height;
    cDecodeBudget* budget;
    unsigned char* pixels;
    bool interlaced;
    bool done;           // every row delivered
    unsigned rawBits;    // bits of a stored pixel
    uint64_t inflated;   // bytes of rows (with their filter byte) inflated so far
    uint64_t stored;     // bytes of image data handed to libpng so far
    cDeflateBlocks* blocks;   // the same data followed block by block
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
    read->rawBits = unsigned(png_get_bit_depth(png, info)) * png_get_channels(png, info);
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
    // A row of a pass is handed on for the rows below it too, until the
    // pass's next: it was inflated for the first of them.
    if (row && (!read->interlaced || PNG_ROW_IN_INTERLACE_PASS(y, pass))) {
        const uint32_t columns = read->interlaced ? PNG_PASS_COLS(read->width, pass) : read->width;
        read->inflated += (uint64_t(read->rawBits) * columns + 7) / 8 + 1;
    }
    if (y + 1 == read->height && (!read->interlaced || pass == 6)) {
        read->done = true;
        png_longjmp(png, 1);
    }
}

// Counts `bytes` of image data about to go to libpng, or refuses the file
// when what has been inflated so far cannot justify them.
void Store(png_structp png, sPngRead* read, size_t bytes)
{
    if (read->stored + bytes > ImageDataJustified(read->inflated))
        png_error(png, "image data that inflates to far less than it stores");
    read->stored += bytes;
}

// The same for a slice of the compressed stream itself, whose blocks are
// counted first.
void StoreData(png_structp png, sPngRead* read, const unsigned char* data, size_t bytes)
{
    Store(png, read, bytes);
    read->blocks->Follow(data, bytes);
    if (read->blocks->Blocks() > ImageDataBlocksJustified(read->blocks->Inflated(), read->height))
        png_error(png, "image data that inflates to far less than it stores");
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
    // text and colour profiles are never inflated. (Those before the image
    // data do not even reach libpng.)
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_cache_max(png, 16);
    png_set_chunk_malloc_max(png, 1u << 20);
    png_set_progressive_read_fn(png, read, InfoReady, RowReady, nullptr);
    // Chunks go to libpng whole (it would gather one split between two
    // calls into a buffer of its own), and it inflates only into the row it
    // is making; the image data goes in slices, each after the check.
    png_bytep bytes = const_cast<png_bytep>(data);
    size_t given = 0;
    bool imageData = false;
    unsigned transparencyGiven = 0;
    for (size_t at = sizeof kSignature; size - at >= 12;) {
        const size_t length = BigEndian32(data + at);
        const bool whole = length <= size - at - 12;
        const size_t end = whole ? at + 12 + length : size;
        if (!imageData && length > PNG_UINT_31_MAX) {
            // libpng refuses it too on reading its header, but as "PNG
            // unsigned integer out of range", which says nothing of a chunk.
            // What comes before goes first, so that a fault there is
            // reported as ever.
            if (given < at)
                png_process_data(png, info, bytes + given, at - given);
            png_error(png, "chunk length over 2^31 - 1 bytes");
        }
        if (!imageData && whole && std::memcmp(data + at + 4, "tRNS", 4) == 0 && given < at) {
            // Whether libpng holds a tRNS yet depends on the chunks before.
            png_process_data(png, info, bytes + given, at - given);
            given = at;
        }
        if (!imageData && whole && SteppedOver(data + at + 4, png, info, &transparencyGiven)) {
            if (given < at)
                png_process_data(png, info, bytes + given, at - given);
            given = end;
        } else if (std::memcmp(data + at + 4, "IDAT", 4) == 0) {
            imageData = true;
            // The chunk's length, type and CRC count as stored too: a run of
            // empty chunks is no cheaper to go through.
            Store(png, read, 12);
            png_process_data(png, info, bytes + given, at + 8 - given);
            given = at + 8;
            const size_t dataEnd = end == size ? size : end - 4;
            while (given < dataEnd) {
                const size_t slice = dataEnd - given < kImageDataSlice ? dataEnd - given : kImageDataSlice;
                StoreData(png, read, data + given, slice);
                png_process_data(png, info, bytes + given, slice);
                given += slice;
            }
        }
        at = end;
    }
    png_process_data(png, info, bytes + given, size - given);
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
    cDeflateBlocks blocks;
    sPngRead read = {width, height, &budget, nullptr, false, false, 0, 0, 0, &blocks, ""};
    if (Decode(&read, data, size))
        return read.pixels;
    budget.Free(read.pixels);
    *error = std::string("PNG: ") + read.error;
    return nullptr;
}

} // namespace D3DX
