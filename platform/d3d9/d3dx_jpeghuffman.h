#pragma once
// A Huffman table of a JPEG file made ready for the progressive scan
// decoder: a code is found with one look-up by its first kJpegLookBits
// bits, or, when it is longer (up to 16 bits), with a second by the 4 bits
// after. A run of bits that is no code of the table (the table need not use
// every code) is taken, after 17 bits, as symbol 0 with a warning, as
// libjpeg does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace D3DX {

// 12 bits hold nearly every code of the tables encoders write, and with
// the code most values of a first AC scan, so that one look-up does.
constexpr int kJpegLookBits = 12;

// A look-up entry: (length << 8) | symbol for a code of up to 16 bits, or
// one of these.
constexpr uint16_t kJpegNoCode = 17 << 8;   // no code starts so: 17 bits, symbol 0
constexpr uint16_t kJpegLonger = 0x2000;    // | n: the code goes on, in block n of `longer`

struct sJpegHuffman {
    // By the next kJpegLookBits bits.
    uint16_t fast[1 << kJpegLookBits];
    // For first AC scans: (coefficient << 16) | (run << 8) | bits, when the
    // code and the value after it fit in kJpegLookBits together (the
    // coefficient already shifted to its place); 0 otherwise.
    uint32_t acFirst[1 << kJpegLookBits];
    // For refinement AC scans: (sign << 8) | (run << 4) | bits, when the
    // code is of a new coefficient (size 1) and its sign bit comes within
    // kJpegLookBits; 0 otherwise.
    uint16_t acRefine[1 << kJpegLookBits];
    // Blocks of 16 entries by the 4 bits after the first kJpegLookBits, for
    // codes longer than those; each holds at least one code, so 256 do.
    uint16_t longer[256 * 16];
};

// Makes `table` from the file's table `source`, which libjpeg has checked.
void BuildJpegHuffman(const JHUFF_TBL& source, sJpegHuffman* table);
// Adds the first-AC-scan look-ups for coefficients shifted by `al`.
void BuildJpegAcFirst(int al, sJpegHuffman* table);
// Adds the refinement-AC-scan look-ups.
void BuildJpegAcRefine(sJpegHuffman* table);

} // namespace D3DX
