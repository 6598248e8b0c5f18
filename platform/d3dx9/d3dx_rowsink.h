#pragma once
// Where a decoder that can hand on its image as the rows are made sends
// them, a strip at a time, instead of holding the whole image.
#include <cstdint>

namespace D3DX {

class cRowSink
{
public:
    virtual ~cRowSink() = default;
    // Rows [first, first + count) of a width x height image, R, G, B, A
    // bytes, top first, in order; the sink may change them where they lie.
    // False stops the decode.
    virtual bool Rows(uint32_t width, uint32_t height, uint32_t first, uint32_t count, unsigned char* rgba) = 0;
    // The decoder has read all it will of the file's bytes (a progressive
    // JPEG, before its first rows): they may go.
    virtual void InputRead() {}
};

} // namespace D3DX
