#pragma once
// JPEG files through the system's libjpeg-turbo: baseline, extended and
// progressive, grey and colour (YCbCr or RGB), Huffman-coded, decoded to
// 8-bit RGBA. Arithmetic coding, 12-bit samples and lossless files are
// refused.
// libjpeg's own memory is held to what is left of the decode budget, and a
// progressive file to a number of scans no encoder comes near.
#include <cstddef>
#include <cstdint>
#include <string>

namespace D3DX {

class cDecodeBudget;
class cRowSink;

// True when `data` starts with a JPEG start-of-image marker.
bool IsJpeg(const unsigned char* data, size_t size);

// The size the first frame header declares, found by walking the markers
// before it; false (with the reason) when there is none.
bool ReadJpegSize(const unsigned char* data, size_t size, uint32_t* width, uint32_t* height, std::string* error);

// The image of the size ReadJpegSize read as RGBA bytes, rows top first, in
// a block of `budget`; null (with libjpeg's reason) for a damaged file or
// memory the budget refuses.
unsigned char* DecodeJpeg(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                          cDecodeBudget& budget, std::string* error);
// The same image handed to `rows` a strip at a time as libjpeg makes it, so
// that only a strip of it is held; false (with the reason) as above, or
// when `rows` refused a strip.
bool DecodeJpegRows(const unsigned char* data, size_t size, uint32_t width, uint32_t height, cDecodeBudget& budget,
                    std::string* error, cRowSink& rows);

// Progressive files with more scans than this are refused: each scan may go
// over the whole image once more.
constexpr int kMaxJpegScans = 100;
// Nor may the scans together go over the image's 8 x 8 blocks (those of
// every component) more than this many times on average, each visit costing
// libjpeg up to about half a microsecond (a refinement that reads a bit for
// each of a block's 63 coefficients, page faults of the coefficients
// included). libjpeg's usual progressive scripts go over each block four to
// six times: YCbCr 4.67 times on average without subsampling (luminance six,
// colour four) and at most 5.33 with it, other colour and grey six; so those
// load at every size and sampling, and a file under the limit costs the
// decoder at most what the largest of them does with every pass as dear as
// the dearest.
constexpr uint64_t kMaxJpegPassesPerBlock = 6;

} // namespace D3DX
