#include "platform/d3dx9/d3dx_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "platform/d3dx9/d3dx_decodebudget.h"
#include "platform/d3dx9/d3dx_rowsink.h"

namespace D3DX {

namespace {

// Markers without a length: SOI, EOI, RSTn and TEM.
bool Standalone(unsigned char marker)
{
    return marker == 0xD8 || marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

// Start of frame: C0-CF but DHT (C4), JPG (C8) and DAC (CC).
bool StartOfFrame(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Everything a decode shares with libjpeg's callbacks. libjpeg reports errors
// through error_exit, which longjmps back: nothing in here or in the frames
// it jumps over may have a destructor, so the decode keeps plain pointers.
struct sJpegRead {
    jpeg_error_mgr errors;   // first: libjpeg's callbacks find the rest from it
    jpeg_decompress_struct d;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    cDecodeBudget* budget;
    cRowSink* sink;          // null: the whole image into `pixels`
    unsigned char* pixels;   // the image, or the strip given to `sink`
    size_t charged;          // the budget held for libjpeg's own memory
    int scan;                // the scan counted last
    uint64_t blockVisits;    // blocks of the scans so far
    uint64_t visitLimit;     // the most those may be, by the image's blocks
    char error[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    sJpegRead* read = reinterpret_cast<sJpegRead*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, read->error);
    std::longjmp(read->jump, 1);
}

// Warnings (damaged data that libjpeg works around) are not logged: the
// image is taken as libjpeg makes it.
void Message(j_common_ptr, int) {}

[[noreturn]] void Refuse(sJpegRead* read, const char* why)
{
    std::snprintf(read->error, sizeof read->error, "%s", why);
    std::longjmp(read->jump, 1);
}

// Called as the scans are read: a scan costs a pass over the blocks of its
// components, so both the scans and those passes are limited.
void Progress(j_common_ptr cinfo)
{
    j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(cinfo);
    sJpegRead* read = reinterpret_cast<sJpegRead*>(cinfo->err);
    if (d->input_scan_number > kMaxJpegScans)
        Refuse(read, "too many scans");
    if (d->input_scan_number == read->scan)
        return;
    read->scan = d->input_scan_number;
    for (int i = 0; i < d->comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i)
        if (d->cur_comp_info[i])
            read->blockVisits += uint64_t(d->cur_comp_info[i]->width_in_blocks) * d->cur_comp_info[i]->height_in_blocks;
    if (read->blockVisits > read->visitLimit)
        Refuse(read, "scans going over the image too often");
}

// The memory libjpeg may need beyond a few rows: whole-image coefficient
// buffers (2 bytes a coefficient, 64 a block) for progressive and
// multi-scan files.
size_t CoefficientBytes(const jpeg_decompress_struct& d)
{
    size_t bytes = 0;
    for (int c = 0; c < d.num_components; ++c) {
        const jpeg_component_info& comp = d.comp_info[c];
        // Rounded up to whole MCUs, as libjpeg allocates them.
        const size_t wide = (comp.width_in_blocks + comp.h_samp_factor) / comp.h_samp_factor * comp.h_samp_factor;
        const size_t high = (comp.height_in_blocks + comp.v_samp_factor) / comp.v_samp_factor * comp.v_samp_factor;
        bytes += wide * high * DCTSIZE2 * sizeof(JCOEF);
    }
    return bytes;
}

// Rows handed on at a time when the image goes to a sink.
constexpr uint32_t kStripRows = 16;

// The decode proper; false with read->error set. Its locals are plain values
// that do not change after setjmp; the state libjpeg changes is in `read`.
bool Decode(sJpegRead* read, const unsigned char* data, size_t size, uint32_t width, uint32_t height)
{
    jpeg_decompress_struct* d = &read->d;
    d->err = jpeg_std_error(&read->errors);
    read->errors.error_exit = ErrorExit;
    read->errors.emit_message = Message;
    if (setjmp(read->jump)) {
        jpeg_destroy_decompress(d);
        return false;
    }
    jpeg_create_decompress(d);
    read->progress.progress_monitor = Progress;
    d->progress = &read->progress;
    jpeg_mem_src(d, data, static_cast<unsigned long>(size));
    jpeg_read_header(d, TRUE);
    if (d->image_width != width || d->image_height != height)
        Refuse(read, "image header read differently");
    if (d->num_components != 1 && d->num_components != 3)
        Refuse(read, "neither grey nor colour (CMYK is not read)");
    // The loaders games were written against never read arithmetic coding,
    // and its decoder costs seconds on ordinary large files.
    if (d->arith_code)
        Refuse(read, "arithmetic coding is not read");
    // The header has given each component its blocks.
    uint64_t blocks = 0;
    for (int c = 0; c < d->num_components; ++c)
        blocks += uint64_t(d->comp_info[c].width_in_blocks) * d->comp_info[c].height_in_blocks;
    read->visitLimit = blocks * kMaxJpegPassesPerBlock;

    // The pixels first (the image, or a strip of it), then what is left of
    // the budget for libjpeg, up to what this image can need (some rows,
    // and for a file of several scans its coefficients).
    const uint32_t stripRows = read->sink ? kStripRows : height;
    read->pixels = static_cast<unsigned char*>(read->budget->Allocate(size_t(width) * stripRows * 4));
    if (!read->pixels)
        Refuse(read, "decoded image over the memory budget");
    const size_t left = read->budget->Cap() - read->budget->InUse();
    // Progressive and other multi-scan files keep every coefficient until
    // the last scan.
    const bool multiScan = d->progressive_mode || d->comps_in_scan < d->num_components;
    if (multiScan && CoefficientBytes(*d) > left)
        Refuse(read, "progressive image over the memory budget");
    size_t wanted = (multiScan ? CoefficientBytes(*d) : 0) + size_t(width) * 64 * 4 + (1u << 20);
    if (wanted > left)
        wanted = left;
    // No limit at all would be 0.
    if (wanted == 0)
        Refuse(read, "decoder over the memory budget");
    read->budget->Charge(wanted);
    read->charged = wanted;
    d->mem->max_memory_to_use = long(wanted);

    d->out_color_space = JCS_EXT_RGBA;
    // Blocks whose finer coefficients never came (a progressive file cut
    // short, or made of empty scans) are shown as they are, not smoothed at
    // extra cost: a whole file has none.
    d->do_block_smoothing = FALSE;
    jpeg_start_decompress(d);
    if (d->output_width != width || d->output_height != height || d->output_components != 4)
        Refuse(read, "image read differently from its header");
    // A file of several scans has been read whole by now, into its
    // coefficients.
    if (read->sink && jpeg_input_complete(d))
        read->sink->InputRead();
    JSAMPROW rows[kStripRows];
    while (d->output_scanline < height) {
        const JDIMENSION first = d->output_scanline;
        const JDIMENSION count = read->sink ? (height - first < stripRows ? height - first : stripRows) : 1;
        unsigned char* at = read->sink ? read->pixels : read->pixels + size_t(first) * width * 4;
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = at + size_t(i) * width * 4;
        while (d->output_scanline < first + count)
            jpeg_read_scanlines(d, rows + (d->output_scanline - first), first + count - d->output_scanline);
        if (read->sink && !read->sink->Rows(width, height, first, count, read->pixels))
            Refuse(read, "rows not taken");
    }
    // Whatever follows the last row (trailing markers, data after the end of
    // the image) is not read.
    jpeg_destroy_decompress(d);
    return true;
}

} // namespace

bool IsJpeg(const unsigned char* data, size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool ReadJpegSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error)
{
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            break;
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF) {   // fill byte
            ++at;
            continue;
        }
        if (Standalone(marker)) {
            at += 2;
            continue;
        }
        const size_t length = size_t(data[at + 2]) << 8 | data[at + 3];
        if (StartOfFrame(marker)) {
            // Length, precision, height, width.
            if (length < 8 || at + 9 > size)
                break;
            *height = uint32_t(data[at + 5]) << 8 | data[at + 6];
            *width = uint32_t(data[at + 7]) << 8 | data[at + 8];
            return true;
        }
        if (marker == 0xDA || length < 2)   // a scan before any frame
            break;
        at += 2 + length;
    }
    *error = "JPEG: no frame header before the image data";
    return false;
}

unsigned char* DecodeJpeg(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                          cDecodeBudget& budget, std::string* error)
{
    sJpegRead read;
    std::memset(&read, 0, sizeof read);
    read.budget = &budget;
    const bool decoded = Decode(&read, data, size, width, height);
    budget.Refund(read.charged);
    if (decoded)
        return read.pixels;
    budget.Free(read.pixels);
    *error = std::string("JPEG: ") + read.error;
    return nullptr;
}

bool DecodeJpegRows(const unsigned char* data, size_t size, uint32_t width, uint32_t height, cDecodeBudget& budget,
                    std::string* error, cRowSink& rows)
{
    sJpegRead read;
    std::memset(&read, 0, sizeof read);
    read.budget = &budget;
    read.sink = &rows;
    const bool decoded = Decode(&read, data, size, width, height);
    budget.Refund(read.charged);
    budget.Free(read.pixels);
    if (!decoded)
        *error = std::string("JPEG: ") + read.error;
    return decoded;
}

} // namespace D3DX
