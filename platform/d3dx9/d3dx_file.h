#pragma once
// Reading the files D3DX loads (effects, images) by their Windows-style
// names, and how large a file of each kind may be. A bad name should not
// make us read a whole disk image into memory, and past what its contents
// need a file holds only what a reader must step over (chunks, markers,
// run-length codes, comments), so each kind is held to what it needs.
#include <cstddef>
#include <string>

namespace D3DX {

constexpr size_t kMiB = size_t(1) << 20;

// Texture files, by type: the largest file of the type that an image the
// loader accepts (4096 x 4096, see d3dx_image.h) needs, written as plainly
// as the type is ever written, and about 1 MiB beside it for headers,
// colour maps, profiles, comments and other chunks.
// A colour PFM: three 4-byte floats a pixel, 192 MiB.
constexpr size_t kMaxPfmFileBytes = 193 * kMiB;
// A 16-bit RGBA PNG of stored deflate blocks: 128 MiB of samples, a filter
// byte a row, 5 bytes a block of 64 KiB and 12 an IDAT chunk of 8 KiB,
// 128.2 MiB in all.
constexpr size_t kMaxPngFileBytes = 130 * kMiB;
// A 16-bit PPM: 96 MiB.
constexpr size_t kMaxPnmFileBytes = 97 * kMiB;
// A colour JPEG that libjpeg writes with its standard Huffman tables: at
// most 162 MiB, 3 x 512 x 512 blocks of at most 216 bytes, restart markers
// included (tools/jpegbound works it out). A block's samples lie in
// -128..127, so its DCT coefficients square to at most 64 x 128^2; at
// quality 100 (every quantizer 1) libjpeg's accurate DCTs, the integer one
// it uses by default and the float one, land within a unit of each, so
// within 1032^2 in all. Its DC difference is of category 11 at most, each
// AC coefficient of category 10. Over every coefficient sequence within
// that energy, the codes and value bits, a zero stuffed after each 0xFF
// byte they form, and the padding and marker of a restart come to at most
// 213 bytes for a block with a restart after it, and 214 for one amid
// others (its DC difference then free), with 2 more a block for a restart
// every second block. The worst block a search has found makes 117 MiB.
constexpr size_t kMaxJpegFileBytes = 163 * kMiB;
// A 32-bit DDS with its full mip chain: 85.3 MiB.
constexpr size_t kMaxDdsFileBytes = 86 * kMiB;
// A Radiance HDR run-length coded in packets of 128 raw bytes: 64.5 MiB.
constexpr size_t kMaxHdrFileBytes = 66 * kMiB;
// A 32-bit TGA run-length coded in packets of 128 raw pixels: 64.1 MiB.
constexpr size_t kMaxTgaFileBytes = 65 * kMiB;
// A 32-bit BMP: 64 MiB.
constexpr size_t kMaxBmpFileBytes = 65 * kMiB;
// The largest of these: no larger file is even mapped.
constexpr size_t kMaxTextureFileBytes = kMaxPfmFileBytes;

// Effect files: ours weigh under 5 KiB. The parser holds the text and a
// parsed copy of it, compares each technique's name with those before it,
// and every pass becomes a GL program, so a file far beyond what a set of
// shaders is costs far more than it is worth; 256 KiB is some fifty times
// our largest.
constexpr size_t kMaxEffectFileBytes = 256 << 10;

// The whole file; false when it cannot be opened or holds more than
// `maxBytes`.
bool ReadWholeFile(const char* windowsName, size_t maxBytes, std::string& out);

} // namespace D3DX
