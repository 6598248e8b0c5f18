#include "t_imagefiles.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace IMAGEFILES {

namespace {

void Append(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

std::string BigEndian(uint32_t v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return std::string(b, 4);
}

// Raw deflate blocks (no zlib header, not final) of `bytes` zeros, ending
// byte-aligned, so that copies of them may follow one another.
std::string ZeroBlocks(size_t bytes)
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> zeros(bytes, 0), out(bytes / 100 + 4096);
    z.next_in = zeros.data();
    z.avail_in = uInt(bytes);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_SYNC_FLUSH);
    std::string blocks(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    deflateEnd(&z);
    return blocks;
}

} // namespace

std::vector<uint8_t> Noise(size_t bytes)
{
    std::vector<uint8_t> out(bytes);
    uint32_t x = 12345;
    for (uint8_t& b : out) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 24);
    }
    return out;
}

std::string Le16(uint32_t v)
{
    return std::string{char(v), char(v >> 8)};
}

std::string Le32(uint32_t v)
{
    return Le16(v) + Le16(v >> 16);
}

// Made of copies of one run of blocks.
std::string ZlibZeros(uint64_t inflated)
{
    const size_t kRun = 1u << 20;
    std::string stream("\x78\xDA", 2);
    const std::string run = ZeroBlocks(kRun);
    for (uint64_t done = 0; done < inflated;) {
        const uint64_t part = inflated - done < kRun ? inflated - done : kRun;
        stream += part == kRun ? run : ZeroBlocks(size_t(part));
        done += part;
    }
    stream += std::string("\x03\x00", 2);   // final, empty block
    // Adler-32 of zeros: the sum stays 1, the sum of sums counts them.
    stream += BigEndian(uint32_t(inflated % 65521) << 16 | 1);
    return stream;
}

namespace {

std::string Compressed(const std::string& bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
              uLong(bytes.size()), 9);
    out.resize(size);
    return out;
}

std::string Ihdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour)
{
    return PngChunk("IHDR", BigEndian(width) + BigEndian(height) + std::string{char(depth), char(colour), 0, 0, 0});
}

const char kSignature[] = "\x89PNG\r\n\x1A\n";

} // namespace

namespace {

// `stored`: level 0 and no filter.
std::string PngWritten(uint32_t width, uint32_t height, int colourType, int bitDepth, bool interlaced,
                       const std::vector<uint8_t>& rows, const std::vector<sPngColour>& palette,
                       const std::vector<uint8_t>& transparency, bool stored)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Append, nullptr);
    if (stored) {
        // The rows, a filter byte each, 5 bytes a deflate block and 12 an
        // IDAT chunk: room for all at once, not grown (and copied) as the
        // file is written.
        out.reserve(rows.size() + height + rows.size() / 512 + 4096);
        png_set_compression_level(png, 0);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_set_IHDR(png, info, width, height, bitDepth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (const sPngColour& c : palette)
        colours.push_back(png_color{c.red, c.green, c.blue});
    if (!colours.empty())
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
    if (!transparency.empty())
        png_set_tRNS(png, info, transparency.data(), int(transparency.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> pointers(height);
    for (uint32_t y = 0; y < height; ++y)
        pointers[y] = const_cast<png_bytep>(rows.data()) + y * (rows.size() / height);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

std::string Png(uint32_t width, uint32_t height, int colourType, int bitDepth, bool interlaced,
                const std::vector<uint8_t>& rows, const std::vector<sPngColour>& palette,
                const std::vector<uint8_t>& transparency)
{
    return PngWritten(width, height, colourType, bitDepth, interlaced, rows, palette, transparency, false);
}

std::string PngStored(uint32_t width, uint32_t height, int colourType, int bitDepth,
                      const std::vector<uint8_t>& rows)
{
    return PngWritten(width, height, colourType, bitDepth, false, rows, {}, {}, true);
}

std::string PfmFloats(const std::vector<float>& values, bool littleEndian)
{
    std::string out;
    out.reserve(values.size() * 4);
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        out += littleEndian ? Le32(bits) : BigEndian(bits);
    }
    return out;
}

namespace {

std::string JpegWritten(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb, bool grey,
                        const sJpegSettings& settings, bool arithmetic)
{
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, settings.quality, TRUE);
    if (settings.rgbStored && !grey)
        jpeg_set_colorspace(&c, JCS_RGB);
    for (int i = 0; i < c.num_components; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    c.comp_info[0].h_samp_factor = settings.lumaH;
    c.comp_info[0].v_samp_factor = settings.lumaV;
    c.restart_interval = unsigned(settings.restartMcus);
    c.restart_in_rows = settings.restartRows;
    if (settings.progressive)
        jpeg_simple_progression(&c);
    // libjpeg keeps the pointer until the file is written.
    std::vector<jpeg_scan_info> script;
    for (const sJpegScan& s : settings.script) {
        jpeg_scan_info scan{};
        scan.comps_in_scan = s.count;
        for (int i = 0; i < s.count && i < 4; ++i)
            scan.component_index[i] = s.component[i];
        scan.Ss = s.ss, scan.Se = s.se, scan.Ah = s.ah, scan.Al = s.al;
        script.push_back(scan);
    }
    if (!script.empty()) {
        c.scan_info = script.data();
        c.num_scans = int(script.size());
    }
    c.arith_code = arithmetic ? TRUE : FALSE;
    if (settings.longestCodes) {
        // Every symbol a table may hold (DC sizes 0-11; AC end of band, sixteen
        // zeros and every run with a size of 1-10), each with a 16-bit code.
        c.optimize_coding = FALSE;
        for (JHUFF_TBL** tables : {c.dc_huff_tbl_ptrs, c.ac_huff_tbl_ptrs})
            for (int t = 0; t < 2; ++t) {
                if (!tables[t])
                    tables[t] = jpeg_alloc_huff_table(reinterpret_cast<j_common_ptr>(&c));
                JHUFF_TBL* h = tables[t];
                int count = 0;
                for (int v = 0; v < 256; ++v) {
                    const bool dc = tables == c.dc_huff_tbl_ptrs;
                    if (dc ? v <= 11 : ((v & 15) >= 1 && (v & 15) <= 10) || v == 0x00 || v == 0xF0)
                        h->huffval[count++] = UINT8(v);
                }
                std::memset(h->bits, 0, sizeof h->bits);
                h->bits[16] = UINT8(count);
                h->sent_table = FALSE;
            }
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(width) * c.input_components);
    while (c.next_scanline < height) {
        for (uint32_t x = 0; x < width; ++x)
            for (int k = 0; k < c.input_components; ++k)
                row[x * c.input_components + k] = rgb[(size_t(c.next_scanline) * width + x) * 3 + k];
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

} // namespace

std::string Jpeg(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb, bool grey, bool progressive,
                 bool arithmetic)
{
    sJpegSettings settings;
    settings.progressive = progressive;
    return JpegWritten(width, height, rgb, grey, settings, arithmetic);
}

std::string Jpeg(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb, bool grey,
                 const sJpegSettings& settings)
{
    return JpegWritten(width, height, rgb, grey, settings, false);
}

std::string PngChunk(const char* type, const std::string& data)
{
    std::string body = std::string(type, 4) + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return BigEndian(uint32_t(data.size())) + body + BigEndian(uint32_t(crc));
}

std::string PngWithChunksBefore(const std::string& before)
{
    std::string rows;
    for (int y = 0; y < 2; ++y) {
        rows += '\0';   // no filter
        for (int i = 0; i < 8; ++i)
            rows += char(y * 8 + i + 1);
    }
    return std::string(kSignature, 8) + Ihdr(2, 2, 8, 6) + before + PngChunk("IDAT", Compressed(rows)) +
           PngChunk("IEND", "");
}

std::string ZtxtChunk(size_t inflated)
{
    return PngChunk("zTXt", std::string("Comment\0\0", 9) + ZlibZeros(inflated));
}

std::string ItxtChunk(size_t inflated)
{
    // Keyword, compressed, method 0, no language, no translated keyword.
    return PngChunk("iTXt", std::string("Comment\0\1\0\0\0", 12) + ZlibZeros(inflated));
}

std::string PngWithExtraData(uint64_t inflated, const std::string& before)
{
    // The one row is a filter byte and a black texel: zeros, like the rest.
    const std::string stream = ZlibZeros(inflated);
    std::string idat;
    const size_t kChunk = 1u << 20;
    for (size_t at = 0; at < stream.size(); at += kChunk)
        idat += PngChunk("IDAT", stream.substr(at, kChunk));
    return std::string(kSignature, 8) + Ihdr(1, 1, 8, 0) + before + idat + PngChunk("IEND", "");
}

namespace {

// Bits into bytes, lowest bit first, as deflate packs them.
class cBitWriter
{
public:
    void Put(uint32_t value, int bits)
    {
        for (int i = 0; i < bits; ++i, ++used_) {
            if (used_ % 8 == 0)
                out_ += '\0';
            if (value >> i & 1)
                out_.back() = char(out_.back() | 1 << (used_ % 8));
        }
    }
    const std::string& Bytes() const { return out_; }

private:
    std::string out_;
    size_t used_ = 0;
};

// Four dynamic-Huffman blocks, not final, that hold only their end: 90 bits
// each, so four end on a byte. Each declares 257 literal/length codes, one
// distance code and the code-length codes 18 and 1 (the first 18 of the
// order), then lengths 0 x 256 (two runs of code 18), 1 for the end code and
// 1 for the distance code, then the end code.
std::string FourEmptyBlocks()
{
    cBitWriter w;
    for (int block = 0; block < 4; ++block) {
        w.Put(0, 1);    // not final
        w.Put(2, 2);    // dynamic Huffman
        w.Put(0, 5);    // 257 literal/length codes
        w.Put(0, 5);    // one distance code
        w.Put(14, 4);   // 18 code-length codes
        // Order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1: 18 and 1 of
        // length 1 (codes 1 and 0), the rest unused.
        const int lengths[18] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        for (int l : lengths)
            w.Put(uint32_t(l), 3);
        w.Put(1, 1), w.Put(138 - 11, 7);   // 138 zeros
        w.Put(1, 1), w.Put(118 - 11, 7);   // 118 zeros
        w.Put(0, 1), w.Put(0, 1);          // end code and distance code: length 1
        w.Put(0, 1);                       // the end code
    }
    return w.Bytes();
}

// About `bytes` of FourEmptyBlocks, in whole copies.
void AppendEmptyBlocks(std::string& stream, size_t bytes)
{
    const std::string four = FourEmptyBlocks();
    for (size_t done = 0; done < bytes; done += four.size())
        stream += four;
}

// `bytes` of zeros in stored blocks, the last of them final.
void AppendStoredZeros(std::string& stream, size_t bytes)
{
    for (size_t at = 0; at < bytes;) {
        const size_t part = bytes - at < 65535 ? bytes - at : 65535;
        at += part;
        stream += char(at == bytes ? 1 : 0);
        stream += Le16(uint32_t(part)) + Le16(uint32_t(~part & 0xFFFF));
        stream.append(part, '\0');
    }
}

// A side x side black grey PNG around a zlib stream of its rows (without
// the checksum, added here), in IDAT chunks of 1 MiB.
std::string BlackGreyPng(uint32_t side, std::string stream)
{
    const std::string rows(size_t(side + 1) * side, '\0');
    stream += BigEndian(uint32_t(adler32(1, reinterpret_cast<const Bytef*>(rows.data()), uInt(rows.size()))));
    std::string idat;
    const size_t kChunk = 1u << 20;
    for (size_t at = 0; at < stream.size(); at += kChunk)
        idat += PngChunk("IDAT", stream.substr(at, kChunk));
    return std::string(kSignature, 8) + Ihdr(side, side, 8, 0) + idat + PngChunk("IEND", "");
}

} // namespace

std::string PngAfterEmptyBlocks(uint32_t side, size_t emptyBytes)
{
    std::string stream("\x78\x01", 2);
    stream.reserve(emptyBytes + size_t(side + 1) * side + 1024);
    AppendEmptyBlocks(stream, emptyBytes);
    // The rows (a filter byte and black texels each) in stored blocks.
    AppendStoredZeros(stream, size_t(side + 1) * side);
    return BlackGreyPng(side, stream);
}

std::string PngRowsThenEmptyBlocks(uint32_t side, size_t emptyBytes, bool flushEveryRow)
{
    const size_t row = size_t(side) + 1;
    const std::string rows(row * side, '\0');
    z_stream z{};
    deflateInit(&z, 9);
    std::string stream;
    std::vector<unsigned char> out(row * side + 65536);
    for (uint32_t y = 0; y + 1 < side; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rows.data()) + y * row);
        z.avail_in = uInt(row);
        const bool flush = flushEveryRow || y + 2 == side;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush ? Z_SYNC_FLUSH : Z_NO_FLUSH);
            stream.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    AppendEmptyBlocks(stream, emptyBytes);
    // The last row in a final stored block.
    AppendStoredZeros(stream, row);
    return BlackGreyPng(side, stream);
}

} // namespace IMAGEFILES
