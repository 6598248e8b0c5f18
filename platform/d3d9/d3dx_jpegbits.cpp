#include "platform/d3d9/d3dx_jpegbits.h"

#include <jerror.h>

namespace D3DX {

namespace {

// The next byte of the input, asking the source for more when it runs out
// (the memory source then gives a made-up end-of-image marker, with a
// warning); -1 when a suspending source has nothing yet.
int NextByte(sJpegBits& bits)
{
    if (bits.left == 0) {
        bits.Save();
        if (!(*bits.cinfo->src->fill_input_buffer)(bits.cinfo))
            return -1;
        bits.next = bits.cinfo->src->next_input_byte;
        bits.left = bits.cinfo->src->bytes_in_buffer;
        if (bits.left == 0)
            return -1;
    }
    --bits.left;
    return *bits.next++;
}

} // namespace

sJpegBits sJpegBits::FilledCarefully(sJpegBits bits)
{
    bits.FillBytes();
    return bits;
}

void sJpegBits::FillBytes()
{
    while (count <= 56 && !stopped) {
        int c = NextByte(*this);
        if (c < 0) {
            stopped = true;
            break;
        }
        if (c == 0xFF) {
            // Any number of 0xFF may pad a marker; 0xFF then zero is a data
            // byte of 0xFF.
            do
                c = NextByte(*this);
            while (c == 0xFF);
            if (c < 0) {
                stopped = true;
                break;
            }
            if (c != 0) {
                cinfo->unread_marker = c;
                stopped = true;
                break;
            }
            c = 0xFF;
        }
        buffer |= uint64_t(c) << (56 - count);
        count += 8;
    }
}

void sJpegBits::RanDry(j_decompress_ptr cinfo)
{
    if (!cinfo->entropy->insufficient_data) {
        WARNMS(cinfo, JWRN_HIT_MARKER);
        cinfo->entropy->insufficient_data = TRUE;
    }
}

} // namespace D3DX
