/*
 * Counts decode memory against cap_. Allocate mallocs a block with a size header and charges it,
 * Free reads that header back and uncharges it, and peak_ keeps the high-water mark.
 */
#include "platform/d3d9/d3dx_decodebudget.h"

#include <cstdlib>

namespace D3DX {

namespace {

// Each block starts with its size, padded to keep the caller's part aligned.
constexpr size_t kHeader = alignof(std::max_align_t);

} // namespace

void* cDecodeBudget::Allocate(size_t bytes)
{
    // Compared as cap_ - inuse_ rather than inuse_ + bytes, so a huge request cannot wrap the sum.
    if (bytes > cap_ - inuse_)
        return nullptr;
    unsigned char* block = static_cast<unsigned char*>(std::malloc(kHeader + bytes));
    if (!block)
        return nullptr;
    *reinterpret_cast<size_t*>(block) = bytes;
    Charge(bytes);
    return block + kHeader;
}

bool cDecodeBudget::Charge(size_t bytes)
{
    if (bytes > cap_ - inuse_)
        return false;
    inuse_ += bytes;
    if (inuse_ > peak_)
        peak_ = inuse_;
    return true;
}

void cDecodeBudget::Refund(size_t bytes)
{
    inuse_ -= bytes;
}

void cDecodeBudget::Free(void* block)
{
    if (!block)
        return;
    // Steps back over the header that Allocate wrote, to recover the charged size.
    unsigned char* start = static_cast<unsigned char*>(block) - kHeader;
    inuse_ -= *reinterpret_cast<size_t*>(start);
    std::free(start);
}

} // namespace D3DX
