// The frame cutter alone: the stream is fed in pieces whose sizes the first
// byte chooses, and every packet cut must be the next frame of a plain model
// of the framing (a length byte, that many bytes; empty frames dropped).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Shared/network/n_tcpioconnection.h"
#include "fz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = 1 + data[0] * 9;   // 1 .. 2296 bytes
    const uint8_t* stream = data + 1;
    const size_t length = size - 1;

    std::vector<std::vector<uint8_t>> expected;
    size_t complete = 0;   // bytes of the stream in whole frames
    for (size_t at = 0; at < length && length - at > stream[at]; at += stream[at] + 1u) {
        if (stream[at] != 0)
            expected.emplace_back(stream + at + 1, stream + at + 1 + stream[at]);
        complete = at + stream[at] + 1u;
    }

    NETWORK::cTcpioConnection connection;
    size_t cut = 0;
    for (size_t at = 0; at < length;) {
        const DWORD fed = connection.Feed(stream + at, DWORD(std::min(piece, length - at)));
        at += fed;
        connection.Split();
        for (const NETWORK::cPacket& p : connection.incoming_) {
            if (cut >= expected.size() || p.length_ != expected[cut].size() ||
                std::memcmp(p.data_, expected[cut].data(), p.length_) != 0)
                std::abort();
            ++cut;
        }
        connection.incoming_.clear();
        // A full buffer always holds a whole frame, so feeding never stalls.
        if (fed == 0)
            std::abort();
    }
    if (cut != expected.size() || connection.ReceiveFill() != length - complete)
        std::abort();
    return 0;
}
