#pragma once
// A Huffman table of a JPEG file made ready for the progressive scan
// decoder: codes of up to kJpegLookBits bits are found with one look-up,
// longer ones by their length, one length after another, as the codes are
// assigned in order. A run of bits that is no code of the table (the table
// need not use every code) is taken, after 17 bits, as symbol 0 with a
// warning, as libjpeg does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace D3DX {

// 12 bits hold nearly every code of the tables encoders write, and with
// the code most values of a first AC scan, so that one look-up does.
constexpr int kJpegLookBits = 12;

struct sJpegHuffman {
    // (length << 8) | symbol by the next kJpegLookBits bits; length 0 when
    // the code is longer.
    uint16_t fast[1 << kJpegLookBits];
    // For first AC scans: (coefficient << 16) | (run << 8) | bits, when the
    // code and the value after it fit in kJpegLookBits together (the
    // coefficient already shifted to its place); 0 otherwise.
    uint32_t acFirst[1 << kJpegLookBits];
    int32_t maxCode[18];     // the largest code of each length; -1: none
    int32_t valueOffset[18]; // code + valueOffset: its index in `values`
    uint8_t values[256];
};

// Makes `table` from the file's table `source`, which libjpeg has checked.
void BuildJpegHuffman(const JHUFF_TBL& source, sJpegHuffman* table);
// Adds the first-AC-scan look-ups for coefficients shifted by `al`.
void BuildJpegAcFirst(int al, sJpegHuffman* table);

// A code read by its length from the next 16 bits `peek` (at the top of the
// word), for codes longer than the look-up holds. Gives the length in bits
// (17 for a run of bits that is no code) and the symbol.
inline int SlowJpegCode(const sJpegHuffman& table, uint32_t peek16, int* symbol)
{
    for (int length = kJpegLookBits + 1; length <= 16; ++length) {
        const int32_t code = int32_t(peek16 >> (16 - length));
        if (code <= table.maxCode[length]) {
            *symbol = table.values[(code + table.valueOffset[length]) & 0xFF];
            return length;
        }
    }
    *symbol = 0;
    return 17;
}

} // namespace D3DX
