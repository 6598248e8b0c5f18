#pragma once
// Packets built the way the server sends them, ready to read from the first
// field after the type byte.
#include <cstring>
#include <vector>
#include "Shared/network/n_packet.h"

namespace CATALOGTEST {

// A word on the wire: an integer or a float, written as four bytes.
struct sWord
{
    sWord(DWORD i) : bits(i) {}
    sWord(int i) : bits(static_cast<DWORD>(i)) {}
    sWord(float f) { std::memcpy(&bits, &f, sizeof bits); }
    sWord(double f) : sWord(static_cast<float>(f)) {}
    DWORD bits;
};

inline NETWORK::cPacket Words(const std::vector<sWord>& words)
{
    NETWORK::cPacket p(5);
    for (const sWord& w : words)
        p.AppendInt(w.bits);
    p.position_ = 1;
    return p;
}

} // namespace CATALOGTEST
