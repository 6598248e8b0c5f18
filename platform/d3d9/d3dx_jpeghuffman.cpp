#include "platform/d3d9/d3dx_jpeghuffman.h"

#include <cstring>

namespace D3DX {

void BuildJpegHuffman(const JHUFF_TBL& source, sJpegHuffman* table)
{
    std::memset(table->fast, 0, sizeof table->fast);
    std::memset(table->acFirst, 0, sizeof table->acFirst);
    std::memcpy(table->values, source.huffval, sizeof table->values);
    // Codes are given out in order: each length's first code is one past
    // the last of the length before, doubled.
    int32_t code = 0;
    int index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = source.bits[length];
        table->maxCode[length] = -1;
        table->valueOffset[length] = 0;
        if (count > 0 && index + count <= 256 && code + count <= (int32_t(1) << length)) {
            table->valueOffset[length] = index - code;
            for (int i = 0; i < count; ++i, ++index, ++code) {
                if (length > kJpegLookBits)
                    continue;
                const int shift = kJpegLookBits - length;
                const uint16_t entry = uint16_t(length << 8 | source.huffval[index]);
                for (int fill = 0; fill < (1 << shift); ++fill)
                    table->fast[(code << shift) | fill] = entry;
            }
            table->maxCode[length] = code - 1;
        }
        code <<= 1;
    }
    table->maxCode[17] = 0x7FFFFFFF;
    table->valueOffset[17] = 0;
}

void BuildJpegAcFirst(int al, sJpegHuffman* table)
{
    for (uint32_t look = 0; look < (1u << kJpegLookBits); ++look) {
        const int length = table->fast[look] >> 8;
        const int symbol = table->fast[look] & 0xFF;
        const int size = symbol & 15;
        table->acFirst[look] = 0;
        if (length == 0 || size == 0 || length + size > kJpegLookBits)
            continue;
        const int raw = int(look >> (kJpegLookBits - length - size)) & ((1 << size) - 1);
        // Values below half the size's range are the negative ones.
        const int value = raw < (1 << (size - 1)) ? raw - (1 << size) + 1 : raw;
        const uint16_t coefficient = uint16_t(JCOEF(unsigned(value) << al));
        table->acFirst[look] = uint32_t(coefficient) << 16 | uint32_t(symbol >> 4) << 8 | uint32_t(length + size);
    }
}

} // namespace D3DX
