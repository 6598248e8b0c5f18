#pragma once
// The memory one image decode may hold at once. The blocks our readers,
// libpng and stb_image take (the pixels and their working memory) come from
// here; a library that takes its memory itself (libjpeg) is held to a limit
// that is counted here first. So no file can make a decode hold more than
// the cap: a block beyond it is refused and the decode fails.
#include <cstddef>

namespace D3DX {

class cDecodeBudget
{
public:
    explicit cDecodeBudget(size_t cap) : cap_(cap) {}
    cDecodeBudget(const cDecodeBudget&) = delete;
    cDecodeBudget& operator=(const cDecodeBudget&) = delete;

    // A block of `bytes`, or null when it would take the decode over the cap
    // (or the system has no memory).
    void* Allocate(size_t bytes);
    // The same, all zero; a large block comes from fresh pages, which are,
    // so none of them is touched before the decoder writes it.
    void* AllocateZeroed(size_t bytes);
    // Gives back a block of Allocate; null is ignored.
    void Free(void* block);
    // Counts `bytes` a library takes by itself, under a limit set to them,
    // as held; false (nothing counted) when they would exceed the cap.
    bool Charge(size_t bytes);
    // Gives back what Charge counted.
    void Refund(size_t bytes);

    size_t Cap() const { return cap_; }
    size_t InUse() const { return inuse_; }
    // The most this budget has held at once.
    size_t Peak() const { return peak_; }

private:
    void* Take(size_t bytes, bool zeroed);

    size_t cap_;
    size_t inuse_ = 0;
    size_t peak_ = 0;
};

} // namespace D3DX
