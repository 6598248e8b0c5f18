/*
 * Turns a JPEG Huffman table into the look-up arrays of the progressive scan decoder.
 * BuildJpegHuffman fills `fast` and `longer` and must run first: BuildJpegAcFirst and
 * BuildJpegAcRefine read each `fast` entry to precompute the code together with the bits that
 * follow it.
 */
#include "platform/d3d9/d3dx_jpeghuffman.h"

#include <cstring>

namespace D3DX {

void BuildJpegHuffman(const JHUFF_TBL& source, sJpegHuffman* table)
{
    for (uint16_t& entry : table->fast)
        entry = kJpegNoCode;
    std::memset(table->acFirst, 0, sizeof table->acFirst);
    int blocks = 0;
    // Codes are given out in order: each length's first code is one past
    // the last of the length before, doubled.
    uint32_t code = 0;
    int index = 0;
    for (int length = 1; length <= 16; ++length, code <<= 1) {
        const int count = source.bits[length];
        // libjpeg refuses a table that overflows; stop short of one all the
        // same rather than write outside these.
        if (index + count > 256 || code + uint32_t(count) > (1u << length))
            break;
        for (int i = 0; i < count; ++i, ++index, ++code) {
            const uint16_t entry = uint16_t(length << 8 | source.huffval[index]);
            // A short code fills every fast slot that begins with it: a 3-bit code covers 2^(12-3)
            // = 512 slots.
            if (length <= kJpegLookBits) {
                const int shift = kJpegLookBits - length;
                for (uint32_t fill = 0; fill < (1u << shift); ++fill)
                    table->fast[(code << shift) | fill] = entry;
                continue;
            }
            const int extra = length - kJpegLookBits;
            // Longer codes sharing their first 12 bits share this slot, which points to a block
            // indexed by the next 4 bits.
            uint16_t& first = table->fast[code >> extra];
            if (first == kJpegNoCode) {
                if (blocks == 256)
                    continue;
                first = uint16_t(kJpegLonger | blocks);
                for (int j = 0; j < 16; ++j)
                    table->longer[blocks * 16 + j] = kJpegNoCode;
                ++blocks;
            }
            uint16_t* block = &table->longer[(first & 0xFF) * 16];
            const int shift = 16 - length;
            // The code's bits past the first 12, at the top of the 4-bit index: a 14-bit code
            // gives 2 bits shifted by 2, filling 4 entries.
            const uint32_t after = (code & ((1u << extra) - 1)) << shift;
            for (uint32_t fill = 0; fill < (1u << shift); ++fill)
                block[after | fill] = entry;
        }
    }
}

void BuildJpegAcFirst(int al, sJpegHuffman* table)
{
    for (uint32_t look = 0; look < (1u << kJpegLookBits); ++look) {
        const int length = table->fast[look] >> 8;
        const int symbol = table->fast[look] & 0xFF;
        const int size = symbol & 15;
        table->acFirst[look] = 0;
        // Skips codes longer than one look-up, symbols of size 0, and values running past the 12
        // bits.
        if (length > kJpegLookBits || size == 0 || length + size > kJpegLookBits)
            continue;
        const int raw = int(look >> (kJpegLookBits - length - size)) & ((1 << size) - 1);
        // Values below half the size's range are the negative ones.
        const int value = raw < (1 << (size - 1)) ? raw - (1 << size) + 1 : raw;
        const uint16_t coefficient = uint16_t(JCOEF(unsigned(value) << al));
        table->acFirst[look] = uint32_t(coefficient) << 16 | uint32_t(symbol >> 4) << 8 | uint32_t(length + size);
    }
}

void BuildJpegAcRefine(sJpegHuffman* table)
{
    for (uint32_t look = 0; look < (1u << kJpegLookBits); ++look) {
        const int length = table->fast[look] >> 8;
        const int symbol = table->fast[look] & 0xFF;
        table->acRefine[look] = 0;
        // Only size-1 symbols whose sign bit also falls within the 12 bits; the stored count
        // includes that bit.
        if (length >= kJpegLookBits || (symbol & 15) != 1)
            continue;
        const int sign = int(look >> (kJpegLookBits - length - 1)) & 1;
        table->acRefine[look] = uint16_t(sign << 8 | (symbol >> 4) << 4 | (length + 1));
    }
}

} // namespace D3DX
