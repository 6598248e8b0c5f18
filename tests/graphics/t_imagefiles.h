#pragma once
// Image files made in memory, for the texture-file tests and the decode
// benchmark: well-formed files of each type the loader reads, and crafted
// PNG files that cost a careless decoder much time.
#include <cstdint>
#include <string>
#include <vector>

namespace IMAGEFILES {

// Numbers as little-endian bytes, as most image headers store them.
std::string Le16(uint32_t v);
std::string Le32(uint32_t v);

// Bytes of noise, the same on every call.
std::vector<uint8_t> Noise(size_t bytes);

// A PNG file of `rows` (height rows of equal length, as the format stores
// them) written by libpng.
struct sPngColour {
    uint8_t red, green, blue;
};
std::string Png(uint32_t width, uint32_t height, int colourType, int bitDepth, bool interlaced,
                const std::vector<uint8_t>& rows, const std::vector<sPngColour>& palette = {},
                const std::vector<uint8_t>& transparency = {});
// The same, not interlaced, its rows not filtered and stored without
// compression: the largest a PNG of the image is.
std::string PngStored(uint32_t width, uint32_t height, int colourType, int bitDepth,
                      const std::vector<uint8_t>& rows);

// A JPEG file of `rgb` (width × height × 3 bytes; only the first of each
// three is used for grey) written by libjpeg at quality 100, without
// subsampling; Huffman-coded unless `arithmetic`.
std::string Jpeg(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb, bool grey, bool progressive,
                 bool arithmetic = false);

// One scan of a progressive script: `count` components by index, the band
// Ss..Se and the successive approximation bits Ah, Al.
struct sJpegScan {
    int count;
    int component[4];
    int ss, se, ah, al;
};
// How Jpeg(..., settings) writes a file.
struct sJpegSettings {
    int quality = 100;
    int lumaH = 1, lumaV = 1;        // the first component's sampling factors
    bool rgbStored = false;          // colour stored as R, G, B rather than YCbCr
    bool progressive = false;        // libjpeg's usual progression
    std::vector<sJpegScan> script;   // a progression of one's own instead
    int restartMcus = 0;             // restart interval in MCUs, or
    int restartRows = 0;             // in rows of MCUs
    bool longestCodes = false;       // every Huffman code 16 bits long (not progressive)
};
std::string Jpeg(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb, bool grey,
                 const sJpegSettings& settings);

// 4-byte floats as PFM stores them, little- or big-endian.
std::string PfmFloats(const std::vector<float>& values, bool littleEndian);

// A zlib stream that inflates to `inflated` zero bytes, about a thousandth
// of their size.
std::string ZlibZeros(uint64_t inflated);
// A PNG chunk: length, type, data, CRC.
std::string PngChunk(const char* type, const std::string& data);
// A 2 x 2 RGBA PNG (texels 1, 2, 3, 4 / 5, 6, 7, 8 / ...) with `before`
// (whole chunks) between its header and its image data.
std::string PngWithChunksBefore(const std::string& before);
// A zTXt chunk whose text inflates to `inflated` bytes.
std::string ZtxtChunk(size_t inflated);
// An iTXt chunk, compressed, whose text inflates to `inflated` bytes.
std::string ItxtChunk(size_t inflated);
// A 1 x 1 grey PNG (one black texel) whose image data goes on to inflate to
// `inflated` bytes in all, with `before` between its header and its image
// data. The compressed stream is well formed.
std::string PngWithExtraData(uint64_t inflated, const std::string& before = std::string());
// A side x side grey PNG (all black) whose compressed data starts with
// `emptyBytes` (rounded up to 45) of dynamic-Huffman deflate blocks that
// inflate to nothing, each with code tables of its own, before the rows. Its
// image data is in IDAT chunks of 1 MiB.
std::string PngAfterEmptyBlocks(uint32_t side, size_t emptyBytes);
// A grey side x side PNG of black rows compressed by zlib, flushed after
// the last but one row (and after every row with `flushEveryRow`), then
// about `emptyBytes` of empty deflate blocks, then the last row.
std::string PngRowsThenEmptyBlocks(uint32_t side, size_t emptyBytes, bool flushEveryRow);

} // namespace IMAGEFILES
