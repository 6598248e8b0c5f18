// Frames cut from a full receive buffer of small packets and dispatched to
// a processor, against a plain copy of the same bytes as the physical
// reference. Both report bytes per second; the framing also frames per
// second.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Client/network/n_clientconnection.h"
#include "Shared/network/n_packet.h"
#include "Shared/network/n_packetparser.h"

namespace {

class cCounter : public NETWORK::cPacketParselet
{
public:
    void Process(BYTE, NETWORK::cClientConnection*, NETWORK::cPacket* packet) override
    {
        sum_ += packet->ReadInt();
    }
    DWORD sum_ = 0;
};

// Keep-alive sized packets: [4][3][u32], 7 bytes with the length byte.
std::vector<BYTE> SmallFrames()
{
    std::vector<BYTE> bytes;
    while (bytes.size() + 7 <= NETWORK::cTcpioConnection::kBufferSize) {
        const BYTE frame[7] = {6, 4, 3, BYTE(bytes.size()), 0, 0, 0};
        bytes.insert(bytes.end(), frame, frame + 7);
    }
    return bytes;
}

void BM_CutAndDispatch(benchmark::State& state)
{
    const std::vector<BYTE> bytes = SmallFrames();
    NETWORK::cPacketParser parser(nullptr);
    cCounter* counter = new cCounter();
    parser.AddParselet(counter, 4);
    NETWORK::cClientConnection conn(&parser);
    for (auto _ : state) {
        conn.Feed(bytes.data(), static_cast<DWORD>(bytes.size()));
        conn.Split();
        parser.Parse(&conn);
    }
    benchmark::DoNotOptimize(counter->sum_);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size() / 7));
}
BENCHMARK(BM_CutAndDispatch);

void BM_CopyReference(benchmark::State& state)
{
    const std::vector<BYTE> bytes = SmallFrames();
    std::vector<BYTE> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CopyReference);

} // namespace
