#include "platform/d3dx9/d3dx_decodebudget.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace D3DX {

namespace {

// Each block starts with its size and, for a block mapped on its own, the
// mapping; padded to keep the caller's part aligned.
struct sBlockHeader {
    size_t bytes;
    void* map;
};
constexpr size_t kAlign = alignof(std::max_align_t);
constexpr size_t kHeader = (sizeof(sBlockHeader) + kAlign - 1) / kAlign * kAlign;

// Large blocks (the pixels of a large image) are mapped on their own, from a
// huge-page boundary, with a hint for huge pages: writing a 64 MiB image
// then costs a few dozen page faults instead of some sixteen thousand, which
// on some machines is most of the decode's time. Under AddressSanitizer
// every block stays on the heap, where overruns are caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLarge = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapLarge = false;
#else
constexpr bool kMapLarge = true;
#endif
#else
constexpr bool kMapLarge = true;
#endif
constexpr size_t kLargeBlock = 4u << 20;
constexpr size_t kHugePage = 2u << 20;

size_t MapLength(size_t bytes)
{
    return kHeader + bytes + kHugePage;
}

unsigned char* MapLarge(size_t bytes)
{
    void* map = mmap(nullptr, MapLength(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        return nullptr;
    const uintptr_t first = (uintptr_t(map) + kHeader + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    madvise(reinterpret_cast<void*>(first), bytes & ~(kHugePage - 1), MADV_HUGEPAGE);
    unsigned char* block = reinterpret_cast<unsigned char*>(first) - kHeader;
    reinterpret_cast<sBlockHeader*>(block)->map = map;
    return block;
}

} // namespace

void* cDecodeBudget::Allocate(size_t bytes)
{
    return Take(bytes, false);
}

void* cDecodeBudget::AllocateZeroed(size_t bytes)
{
    return Take(bytes, true);
}

void* cDecodeBudget::Take(size_t bytes, bool zeroed)
{
    if (bytes > cap_ - inuse_)
        return nullptr;
    unsigned char* block;
    const bool mapped = kMapLarge && bytes >= kLargeBlock;
    if (mapped) {
        // Fresh pages: zero already, and not touched until written.
        block = MapLarge(bytes);
    } else {
        block = static_cast<unsigned char*>(std::malloc(kHeader + bytes));
        if (block) {
            reinterpret_cast<sBlockHeader*>(block)->map = nullptr;
            if (zeroed)
                std::memset(block + kHeader, 0, bytes);
        }
    }
    if (!block)
        return nullptr;
    reinterpret_cast<sBlockHeader*>(block)->bytes = bytes;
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
    unsigned char* start = static_cast<unsigned char*>(block) - kHeader;
    const sBlockHeader header = *reinterpret_cast<sBlockHeader*>(start);
    inuse_ -= header.bytes;
    if (header.map)
        munmap(header.map, MapLength(header.bytes));
    else
        std::free(start);
}

} // namespace D3DX
