#include "platform/d3dx9/d3dx_deflateblocks.h"

#include <zlib.h>

namespace D3DX {

namespace {
// Where the inflated bytes go, to be forgotten at once.
constexpr size_t kScratch = 64u << 10;
} // namespace

cDeflateBlocks::cDeflateBlocks()
{
    z_stream* z = new z_stream();
    if (inflateInit(z) != Z_OK) {
        delete z;
        return;
    }
    stream_ = z;
    window_ = new unsigned char[kScratch];
    following_ = true;
}

cDeflateBlocks::~cDeflateBlocks()
{
    if (z_stream* z = static_cast<z_stream*>(stream_)) {
        inflateEnd(z);
        delete z;
    }
    delete[] window_;
}

void cDeflateBlocks::Follow(const unsigned char* data, size_t bytes)
{
    z_stream* z = static_cast<z_stream*>(stream_);
    while (following_ && bytes > 0) {
        const uInt part = bytes > 0x40000000u ? 0x40000000u : uInt(bytes);
        z->next_in = const_cast<Bytef*>(data);
        z->avail_in = part;
        while (following_ && z->avail_in > 0) {
            z->next_out = window_;
            z->avail_out = uInt(kScratch);
            // Z_BLOCK: back after the stream's header and at the end of
            // every block (bit 7 of data_type says so), so each block is seen.
            const int result = inflate(z, Z_BLOCK);
            inflated_ += kScratch - z->avail_out;
            if (z->data_type & 128)
                ++blocks_;
            // Anything else is the end, or damage the decoder reports.
            if (result != Z_OK)
                following_ = false;
        }
        data += part;
        bytes -= part;
    }
}

} // namespace D3DX
