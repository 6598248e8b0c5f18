#pragma once
// Follows a zlib stream beside the decoder that really inflates it, only to
// count its deflate blocks and the bytes they inflate to. Each block with
// code tables of its own costs the inflater a table build however little it
// holds, so a stream of many blocks that hold next to nothing costs seconds
// while its bytes look like any other data's; counted, it is refused early.
#include <cstddef>
#include <cstdint>

namespace D3DX {

class cDeflateBlocks
{
public:
    cDeflateBlocks();
    ~cDeflateBlocks();
    cDeflateBlocks(const cDeflateBlocks&) = delete;
    cDeflateBlocks& operator=(const cDeflateBlocks&) = delete;

    // Takes the next `bytes` of the stream (its zlib header first). Once the
    // stream has ended, or turned out damaged (the real decoder says so),
    // nothing more is looked at.
    void Follow(const unsigned char* data, size_t bytes);

    // Blocks begun so far, and the bytes inflated.
    uint64_t Blocks() const { return blocks_; }
    uint64_t Inflated() const { return inflated_; }

private:
    void* stream_ = nullptr;     // z_stream, null when it cannot be had
    unsigned char* window_ = nullptr;
    bool following_ = false;
    uint64_t blocks_ = 0;
    uint64_t inflated_ = 0;
};

} // namespace D3DX
