#pragma once
// A game-clock value read from a packet (units of 1/10000 s) and its age.
#include "platform/win32/w32_types.h"

namespace NETWORK {

class cTimeStamp
{
public:
    // Older than this (50 s), or ahead of the clock, counts as no age at all.
    static constexpr DWORD kMaxAge = 500000;

    explicit cTimeStamp(DWORD stamp = 0) : stamp_(stamp) {}

    // Age against the application's game clock (0 when there is none).
    DWORD Elapsed() const;
    // Age against the given clock; the difference is taken modulo 2^32, so a
    // clock that wrapped still gives the right age.
    DWORD Elapsed(DWORD clock) const;

    DWORD stamp_;
};

} // namespace NETWORK
