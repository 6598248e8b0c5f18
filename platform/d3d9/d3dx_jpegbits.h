#pragma once
// The bit reader of the progressive scan decoder: the entropy-coded bytes of
// one scan, most significant bit first, with the stuffed zero after each
// 0xFF data byte removed. It reads exactly as libjpeg's own reader does, so
// that a damaged file decodes to the same coefficients either way:
// - it never reads past a marker: on meeting one it leaves it in
//   `cinfo->unread_marker` for libjpeg's marker reader, and reads nothing
//   more of the segment;
// - a request for more bits than the segment still holds is given zeros,
//   and the first such request warns (JWRN_HIT_MARKER) and sets the
//   entropy decoder's `insufficient_data`, which makes the scan decoders
//   skip the rest of the segment.
// Held in a local while an MCU is decoded, and handed to the rare slow
// paths by value, never by address, so that the compiler can keep it in
// registers; nothing in it has a destructor (libjpeg errors longjmp out).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <jpegint.h>

namespace D3DX {

struct sJpegBits {
    uint64_t buffer;      // the bits not yet used, from the top; zeros below
    int count;            // how many of buffer's top bits are data
    bool stopped;         // a marker (or the end of the input) was met
    const unsigned char* next;
    size_t left;
    j_decompress_ptr cinfo;

    // Bits for any step of up to 31 bits are kept: a code of up to 16 bits
    // and its value of up to 15.
    static constexpr int kStep = 32;

    void Load(j_decompress_ptr d, uint64_t bits, int bitCount)
    {
        cinfo = d;
        buffer = bits;
        count = bitCount;
        stopped = d->unread_marker != 0;
        next = d->src->next_input_byte;
        left = d->src->bytes_in_buffer;
    }
    void Save() const
    {
        cinfo->src->next_input_byte = next;
        cinfo->src->bytes_in_buffer = left;
    }

    // Tops the buffer up to at least 56 bits unless a marker comes first.
    // Eight bytes without a 0xFF among them go in at once; anything else a
    // byte at a time.
    void Fill()
    {
        if (count > 56)
            return;
        if (!stopped && left >= 8) {
            uint64_t word;
            std::memcpy(&word, next, 8);
            // A byte of 0xFF is a zero byte of ~word.
            const uint64_t inverse = ~word;
            if (((inverse - 0x0101010101010101ull) & word & 0x8080808080808080ull) == 0) {
                word = __builtin_bswap64(word);
                const int bytes = (63 - count) >> 3;
                const int after = count + bytes * 8;
                buffer |= (word >> count) & ~(~0ull >> after);
                count = after;
                next += bytes;
                left -= size_t(bytes);
                return;
            }
        }
        *this = FilledCarefully(*this);
    }

    // The next `n` (1 to 31) bits may be read: zeros past the end of the
    // segment, with the warning.
    void Need(int n)
    {
        if (count < n) {
            Fill();
            if (count < n)
                RunDry();
        }
    }
    // Before a step of `n` bits that Fill has had the chance to provide.
    void Check(int n)
    {
        if (count < n)
            RunDry();
    }

    uint32_t Peek(int n) const { return uint32_t(buffer >> (64 - n)); }
    void Drop(int n)
    {
        buffer <<= n;
        count -= n;
    }
    uint32_t Take(int n)
    {
        const uint32_t v = Peek(n);
        Drop(n);
        return v;
    }
    uint32_t Bit()
    {
        if (count < 1) {
            Fill();
            if (count < 1)
                RunDry();
        }
        return Take(1);
    }

    // Whenever a step would use more bits than the segment holds.
    void RunDry()
    {
        RanDry(cinfo);
        // The bits below the data are zero already: these are the zeros
        // given.
        count = 64;
    }

    static sJpegBits FilledCarefully(sJpegBits bits);
    void FillBytes();
    static void RanDry(j_decompress_ptr cinfo);
};

} // namespace D3DX
